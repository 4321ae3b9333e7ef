#pragma once

#include "game/match/NormalGameTurn.h"

namespace duelgate {

/// The turns of the AI test: the normal graph, where each standby starts with the placements that the test asset
/// scripts for both sides, and an end that asks nothing of the backend.
class NormalGameTurn_AITest : public NormalGameTurn {
public:
    /// The level of every scripted character.
    static constexpr int kScriptedLevel = 4;

    void Initialize() override;

    /// Places the current turn's scripted characters, north's then south's, one action a frame.
    Routine StandbyPhaseAIProc();

protected:
    bool ConfirmsRewards(EMatchType /*matchType*/) const override { return false; }
    void QueueEndOfMatch(EMatchType matchType, int turn, FieldType winField, const std::string& northId,
                         const std::string& southId) override;

private:
    Routine EndServerLater();
};

}  // namespace duelgate
