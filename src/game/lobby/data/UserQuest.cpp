/*
 * Turns the server's quest list into shared quest objects and answers questions about them. Each
 * new list is loaded after a call to Initialize, and the queries then read the stored entries. An
 * entry can also stand for no quest, which its number shows.
 */
#include "game/lobby/data/UserQuest.h"

#include "platform/collections/Lists.h"
#include "platform/log/Log.h"

namespace duelgate {

void UserQuestInfo::SetS2CData(const S2CData& data) {
    questNo = data.questNo;
    guid = data.guid;
    compValue = data.compValue;
    SetCurValue(data.curValue);
    data1 = data.data1;
    data2 = data.data2;
    data3 = data.data3;
    creationDate = data.creationDate;
    endDate = data.endDate;
    difficulty = data.difficulty;
    rewardData = data.rewardData;
}

void UserQuest::SetUserQuestInfoS2CDatas(const std::vector<UserQuestInfo::S2CData>& datas) {
    Initialize();
    for (const UserQuestInfo::S2CData& data : datas) {
        Log::Info("Quest difficulty : {0}", data.difficulty);
        // Every load makes new objects, so a pointer taken before it does not follow the new data.
        userQuestInfos.emplace_back(std::make_shared<UserQuestInfo>())->SetS2CData(data);
    }
}

std::shared_ptr<UserQuestInfo> UserQuest::GetUserQuestInfo(int slot) const {
    return Lists::ValueOr(userQuestInfos, slot);
}

int UserQuest::UserComplateQuestCount() const {
    return Lists::CountIf(userQuestInfos, [](const auto& quest) {
        // An entry without a quest is not counted, even if it reports itself completed.
        return quest->questNo != UserQuestInfo::kNoQuest && quest->isCompleted();
    });
}

bool UserQuest::isHaveCompletedQuest() const {
    return std::ranges::any_of(userQuestInfos, &UserQuestInfo::isCompleted);
}

bool UserQuest::isHaveQuest() const {
    // The first entry alone decides. The empty check must come first, because front() on an empty
    // vector is undefined.
    return !userQuestInfos.empty() && userQuestInfos.front()->questNo != UserQuestInfo::kNoQuest;
}

}  // namespace duelgate
