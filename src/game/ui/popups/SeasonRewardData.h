#pragma once

#include <string>
#include <vector>

#include "game/lobby/data/CS_Reward.h"

namespace duelgate {

/// Whether a band is a range of places in the ranking or of rank scores.
NAMED_ENUM(ESeasonScoreType, Rank, Score);

/// What a band of players gets at the end of a season.
struct SeasonRewardData {
    ESeasonScoreType scoreType{};
    int lowestScore = 0;   ///< In a band of places, the worst place.
    int highestScore = 0;  ///< In a band of places, the best place.
    std::string guid;      ///< Of a reward that the player has earned.
    std::vector<CS_Reward::RewardData> Reward;
    int RankScore = 0;  ///< With a reward that the player has earned, their score in the new season.

    void Map(JsonFields& fields) {
        fields("scoreType", scoreType);
        fields("lowestScore", lowestScore);
        fields("highestScore", highestScore);
        fields("guid", guid);
        fields("Reward", Reward);
        fields("RankScore", RankScore);
    }
};

}  // namespace duelgate
