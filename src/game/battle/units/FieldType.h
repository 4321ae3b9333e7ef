#pragma once

#include "platform/text/NamedEnum.h"

namespace duelgate {

/// A side of the field. Neutral monsters have `NONE`.
NAMED_ENUM(FieldType, NORTH = -1, SOUTH, NONE);

}  // namespace duelgate
