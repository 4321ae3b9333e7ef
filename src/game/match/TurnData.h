#pragma once

#include "game/match/EStateType.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

/// `Begin` once a phase's entry steps have ended, `After` when its exit steps start.
NAMED_ENUM(EStateTransitionType, Begin, After);

/// What the match root's turn-changed event carries.
struct TurnData {
    EStateType turnState = EStateType::None;
    int turn = 0;
    EStateTransitionType transitionType = EStateTransitionType::Begin;
};

}  // namespace duelgate
