/*
 * Describes a gift with its reward and texts, and keeps gifts in a `RecordList` keyed by `guid`,
 * not `id`.
 */
#pragma once

#include <string>

#include "game/lobby/data/RecordList.h"
#include "game/lobby/data/RewardData.h"

namespace duelgate {

struct GiftData {
    std::string id;
    std::string guid;
    RewardData rewardData;
    std::string title;
    std::string message;
    std::string recvDate;
};

using GiftInventory = RecordList<GiftData, &GiftData::guid>;

}  // namespace duelgate
