#pragma once

#include <memory>
#include <vector>

#include "game/lobby/data/CS_Reward.h"

namespace duelgate {

/// A day is not yet reached, has its reward waiting, or has been claimed.
NAMED_ENUM(EAttendCheckState, PROCEEDING, COMPLETE, CONFIRMED);

struct AttendCheckItemData {
    int Day = 0;
    EAttendCheckState Flag{};

    void Map(JsonFields& fields) {
        fields("Day", Day);
        fields("Flag", Flag);
    }
};

/// The attendance calendar.
struct AttendCheckData {
    std::vector<std::shared_ptr<AttendCheckItemData>> AttendList;
    DateTime expireDate;

    void Map(JsonFields& fields) {
        fields("AttendList", AttendList);
        fields("expireDate", expireDate);
        if (fields.IsReading()) std::erase(AttendList, nullptr);
    }
};

struct AttendCheckRewardData {
    int Day = 0;
    CS_Reward::RewardData Reward;

    void Map(JsonFields& fields) {
        fields("Day", Day);
        fields("Reward", Reward);
    }
};

}  // namespace duelgate
