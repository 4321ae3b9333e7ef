#pragma once

#include "platform/text/NamedEnum.h"

namespace duelgate {

/// The phases of a turn, as bits: a monster phase is also a battle. No graph uses the custom values.
NAMED_ENUM(EStateType, None = 0, Start = 128, Allocateable = 1, Battleable = 2, MonsterPhase = 66, EndGame = 3,
           CustomState = 4, CustomState2 = 8, CustomState3 = 12, CustomState4 = 16, CustomState5 = 20,
           CustomState6 = 24);

}  // namespace duelgate
