#pragma once

#include <string>
#include <vector>

#include "game/match/ai/AIDeck.h"

namespace duelgate {

/// Records a side's play as the computer opponent's data, and holds the recorded play that the opponent replays.
// PENDING: the recorder itself; only the records that the match's side set-up reads are declared.
class NormalGameAIDataRecorder {
public:
    /// A card that came into the hand.
    struct AIHandCardData {
        int handIdx = 0;
        std::string cardKey;
    };

    /// One side's recorded play: the deck, and every card that came into the hand, in order.
    struct PlayerData : AIDeck {
        std::vector<AIHandCardData> handCardDatas;
    };
};

}  // namespace duelgate
