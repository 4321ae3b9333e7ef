#pragma once

#include <string>

#include "game/lobby/data/RewardData.h"

namespace duelgate {

/// A player's progress in one stage of an adventure, as the backend sends it.
struct AllAdventureProgressData {
    std::string ID;
    std::string AdventureID;
    std::string StageID;
    std::string RewardCardNo;
    int clearCount = 0;
    RewardData rewardData;

    void Map(JsonFields& fields) {
        fields("ID", ID);
        fields("AdventureID", AdventureID);
        fields("StageID", StageID);
        fields("RewardCardNo", RewardCardNo);
        fields("clearCount", clearCount);
        fields("rewardData", rewardData);
    }
};

}  // namespace duelgate
