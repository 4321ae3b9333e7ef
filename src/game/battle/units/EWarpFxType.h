#pragma once

#include "platform/text/NamedEnum.h"

namespace duelgate {

/// What a warp shows at its destination.
NAMED_ENUM(EWarpFxType, None, LocationFx);

}  // namespace duelgate
