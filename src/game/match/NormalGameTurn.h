#pragma once

#include "game/match/GameTurnBase.h"

namespace duelgate {

/// The phase graph of ranked, friend and computer-opponent matches: start, standby, monster and battle phases, and the
/// end of the game. Entering a standby clears both sides' standby-ended flags before its entry steps.
// PENDING: bodies
class NormalGameTurn : public GameTurnBase {
public:
    /// The standby start's wait before the first unkept character is removed.
    static constexpr float kUnlockRemovalDelaySeconds = 2.8f;

    EGameTurnType GameTurnType() const override { return EGameTurnType::NormalGameTurn; }
    void Initialize() override;
};

}  // namespace duelgate
