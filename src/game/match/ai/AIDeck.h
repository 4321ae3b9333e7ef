#pragma once

#include <string>
#include <vector>

#include "game/match/DeckData.h"
#include "platform/math/Random.h"

namespace duelgate {

/// The computer opponent's deck, whose levels are fitted to each player that it meets.
/// `NormalGameAIDataRecorder::PlayerData` derives from it.
struct AIDeck {
    /// The deck's average level rises until it is `difference` short of the player's, or at the ceiling.
    struct LevelGoal {
        float playerAverage = 1;
        float difference = 0;
        float ceiling = 0;
    };

    /// Weighted by copies. An unknown card is logged and left out; with no known card the average is not a number.
    float GetDeckAvgLv() const;

    /// At least 1.
    int GetMaxLv() const;
    std::string GetDeckLog() const;

    /// Puts each card at the level that its class starts with.
    void ResetLevels();

    /// Raises the commonest cards first, until they are within `margin` of the deck's highest level.
    void RaiseLevelsByClass(const LevelGoal& goal, int margin);
    void RaiseLevelsAtRandom(const LevelGoal& goal, Random& random);

    std::vector<DeckData> datas;
};

}  // namespace duelgate
