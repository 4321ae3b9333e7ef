#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/lobby/data/CS_Reward.h"

namespace duelgate {

/// A growth quest: a reward for having reached a rank score.
struct AchievementQuestDataItem {
    std::string questNo;
    int score = 0;
    CS_Reward::RewardData rewardData;
    bool isConfirmed = false;  ///< The reward was received.

    void Map(JsonFields& fields) {
        fields("questNo", questNo);
        fields("score", score);
        fields("rewardData", rewardData);
        fields("isConfirmed", isConfirmed);
    }
};

struct AchievementQuestData {
    std::vector<std::shared_ptr<AchievementQuestDataItem>> questList;
    int userMaxRankScore = 0;

    void Map(JsonFields& fields) {
        fields("questList", questList);
        fields("userMaxRankScore", userMaxRankScore);
        if (fields.IsReading()) std::erase(questList, nullptr);
    }
};

}  // namespace duelgate
