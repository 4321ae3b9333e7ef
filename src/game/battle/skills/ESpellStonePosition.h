#pragma once

#include "platform/text/NamedEnum.h"

namespace duelgate {

/// Which of a side's two spell stones.
NAMED_ENUM(ESpellStonePosition, None = -1, Left, Right);

}  // namespace duelgate
