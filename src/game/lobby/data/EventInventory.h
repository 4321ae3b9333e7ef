/*
 * Carries an event's id, its reward and a flag through one JSON mapping, and names the record list
 * that takes EventID as its key member.
 */
#pragma once

#include <string>

#include "game/lobby/data/CS_Reward.h"
#include "game/lobby/data/RecordList.h"

namespace duelgate {

struct EventData {
    std::string EventID;
    CS_Reward::RewardData rewardData;
    bool isClear = false;

    void Map(JsonFields& fields) {
        fields("EventID", EventID);
        fields("rewardData", rewardData);
        fields("isClear", isClear);
    }
};

using EventInventory = RecordList<EventData, &EventData::EventID>;

}  // namespace duelgate
