// The match's static turn reads for tests that run rules without a turn driver.
#pragma once

#include "game/match/GameTurnBase.h"
#include "game/match/NetworkGameTurnNotifier.h"
#include "platform/object/Object.h"

namespace duelgate::test {

/// Assign true to put the match in turn 1's battle, false in its standby. The reads follow a notifier of the test's
/// own, made in the current scene on the first assignment there.
class TestTurn {
public:
    TestTurn& operator=(bool isBattle) {
        Ref<NetworkGameTurnNotifier> notifier = GameTurnBase::Notifier();
        if (!notifier) {
            notifier = Object::Create("TestTurn")->AddComponent<NetworkGameTurnNotifier>();
            GameTurnBase::SetNotifier(notifier);
        }
        notifier->nowTurn = 1;
        notifier->turnType = isBattle ? EStateType::Battleable : EStateType::Allocateable;
        return *this;
    }
};

}  // namespace duelgate::test
