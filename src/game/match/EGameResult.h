#pragma once

#include "platform/text/NamedEnum.h"

namespace duelgate {

/// How a match ended for one side.
NAMED_ENUM(EGameResult, NONE, WIN, LOSE, DRAW);

}  // namespace duelgate
