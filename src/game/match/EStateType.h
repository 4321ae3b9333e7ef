#pragma once

#include "platform/text/NamedEnum.h"

namespace duelgate {

/// The phases of a turn, as bits: a monster phase is also a battle.
NAMED_ENUM(EStateType, None = 0, Start = 128, Allocateable = 1, Battleable = 2, MonsterPhase = 66, EndGame = 3);

}  // namespace duelgate
