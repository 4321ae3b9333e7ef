#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/lobby/data/CS_Reward.h"

namespace duelgate {

/// A daily quest. Its progress never passes its goal.
class UserQuestInfo {
public:
    /// The `questNo` of an empty slot.
    static constexpr const char* kNoQuest = "NO_QUEST";

    /// A daily quest as the backend sends it.
    struct S2CData {
        std::string questNo;
        std::string guid;
        std::string data1, data2, data3;
        std::string creationDate;
        std::string endDate;
        float compValue = 0;
        float curValue = 0;
        int difficulty = 0;
        CS_Reward::RewardData rewardData;

        void Map(JsonFields& fields) {
            fields("questNo", questNo);
            fields("guid", guid);
            fields("data1", data1);
            fields("data2", data2);
            fields("data3", data3);
            fields("creationDate", creationDate);
            fields("endDate", endDate);
            fields("compValue", compValue);
            fields("curValue", curValue);
            fields("difficulty", difficulty);
            fields("rewardData", rewardData);
        }
    };

    /// A newcomer's quest as the backend sends it.
    struct NCQData {
        std::string QuestNo;
        bool IsConfirmed = false;  ///< Its reward was received.
        bool Succeed = false;

        void Map(JsonFields& fields) {
            fields("QuestNo", QuestNo);
            fields("IsConfirmed", IsConfirmed);
            fields("Succeed", Succeed);
        }
    };

    void SetS2CData(const S2CData& data);

    float CurValue() const { return curValue; }
    void SetCurValue(float value) { curValue = std::min(value, compValue); }
    bool isCompleted() const { return curValue == compValue; }
    float remainValueToComp() const { return compValue - curValue; }

    std::string questNo;
    std::string guid;
    float compValue = 0;              ///< The goal.
    std::string data1, data2, data3;  ///< For the placeholders of the quest's text.
    std::string creationDate;
    std::string endDate;
    int difficulty = 0;
    CS_Reward::RewardData rewardData;

private:
    float curValue = 0;
};

/// The player's daily quests, by slot.
class UserQuest {
public:
    void Initialize() { userQuestInfos.clear(); }
    void SetUserQuestInfoS2CDatas(const std::vector<UserQuestInfo::S2CData>& datas);

    /// Null if there is no such slot.
    std::shared_ptr<UserQuestInfo> GetUserQuestInfo(int slot) const;
    int UserQuestInfoCount() const { return static_cast<int>(userQuestInfos.size()); }

    /// Empty slots do not count.
    int UserComplateQuestCount() const;

    /// Empty slots count too, so the backend gives them a goal above their progress.
    bool isHaveCompletedQuest() const;

    /// The first slot holds a quest.
    bool isHaveQuest() const;

private:
    std::vector<std::shared_ptr<UserQuestInfo>> userQuestInfos;
};

}  // namespace duelgate
