#pragma once

#include <string>

#include "platform/text/Json.h"

namespace duelgate {

/// The box that the player gets for waiting.
struct TimeQuestData {
    std::string QuestNo;
    std::string Reward;  ///< The box's item number; may be empty.
    DateTime StartTime;
    DateTime EndTime;
    int DecreaseTime = 0;  ///< Seconds.
    int Interval = 0;      ///< Minutes.

    void Map(JsonFields& fields) {
        fields("QuestNo", QuestNo);
        fields("Reward", Reward);
        fields("StartTime", StartTime);
        fields("EndTime", EndTime);
        fields("DecreaseTime", DecreaseTime);
        fields("Interval", Interval);
    }
};

}  // namespace duelgate
