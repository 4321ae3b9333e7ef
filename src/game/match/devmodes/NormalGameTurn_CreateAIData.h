#pragma once

#include "game/match/NormalGameTurn.h"
#include "game/match/ai/NormalGameAIDataRecorder.h"

namespace duelgate {

/// The turns of the AI-data creation: the normal graph, which the deck builder's save button ends from the start,
/// and an end that stamps the recorded data, rebuilds north's hand list from its placements and logs the recording.
class NormalGameTurn_CreateAIData : public NormalGameTurn {
public:
    void Initialize() override;

    /// Refills the hand list with one entry for each placement, turn by turn: so the computer opponent that replays
    /// the document draws the cards in the order in which they were placed.
    static void RebuildHandCardDatas(NormalGameAIDataRecorder::PlayerData& data);

protected:
    bool ConfirmsRewards(EMatchType /*matchType*/) const override { return false; }
    void QueueEndOfMatch(EMatchType matchType, int turn, FieldType winField, const std::string& northId,
                         const std::string& southId) override;
};

}  // namespace duelgate
