/*
 * Turns chat entries into the shapes that the screens and the conversation files need, and answers
 * questions about a whole conversation. Which side is the friend is worked out on demand by
 * comparing the sender with the signed-in player, so an entry stores no direction. The group
 * queries mostly walk chatDatas from the back, which relies on the entries lying oldest first.
 * Removing an invitation changes that list and then broadcasts, so that screens read the new
 * state.
 */
#include "game/lobby/data/FriendChatData.h"

#include <algorithm>

#include "game/core/DateHelper.h"
#include "game/lobby/data/BroadcastManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/TimeManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/ui/community/CommunityUI_ChatUI_New.h"
#include "platform/log/Here.h"
#include "platform/log/Log.h"
#include "platform/text/Parse.h"

namespace duelgate {
namespace {

// Asks UserInfo on each call, so the friend and own-side getters follow whoever is signed in now.
// An entry whose sender is anyone else takes that sender as the friend.
bool IsSentFromMe(const FriendChatData& entry) {
    return entry.senderId == UserInfo::Instance().Id;
}

}  // namespace

FriendChatData::ChattingMessageData FriendChatData::ChattingMessageData::CreateData(const FriendChatData& entry) {
    // The values go in by position and all are strings, so their order must match the fields of
    // ChattingMessageData; a swap would still compile.
    return {entry.sendDate, entry.senderNickname, entry.msgJson, entry.senderMainNo};
}

std::optional<FriendChatData::MatchResultData> FriendChatData::MatchResultData::CreateData(
    const FriendChatData& entry) {
    return TryFromJson<MatchResultData>(entry.msgJson);
}

const std::string& FriendChatData::GetFriendId() const {
    return IsSentFromMe(*this) ? recverId : senderId;
}

const std::string& FriendChatData::GetFriendNickname() const {
    return IsSentFromMe(*this) ? recverNickname : senderNickname;
}

const std::string& FriendChatData::GetMyId() const {
    return IsSentFromMe(*this) ? senderId : recverId;
}

const std::string& FriendChatData::GetMyNickname() const {
    return IsSentFromMe(*this) ? senderNickname : recverNickname;
}

std::string FriendChatData::GetLog() const {
    return Format(
        "FriendChatData sendId({0}) senderNick({1}) recvId({2}) recvNick({3}) dataType({4}) msgJson({5}) sendDate({6})",
        senderId, senderNickname, recverId, recverNickname, dataType, msgJson, sendDate);
}

// The column names must stay the same as those SetDataFromXml reads. The kind is written as its
// number, which is what the reader parses back.
std::vector<XmlData> FriendChatData::CreateXmlDatas() const {
    return {
        {"SendId", senderId},
        {"SendNick", senderNickname},
        {"RecvId", recverId},
        {"RecvNick", recverNickname},
        {"DataType", std::to_string(static_cast<int>(dataType))},
        {"msgJson", msgJson},
        {"SendDate", sendDate},
        {"Guid", guid},
    };
}

void FriendChatData::SetDataFromXml(const XmlDataDic& table, int index) {
    senderId = table.GetData(index, "SendId");
    senderNickname = table.GetData(index, "SendNick");
    recverId = table.GetData(index, "RecvId");
    recverNickname = table.GetData(index, "RecvNick");
    const std::string type = table.GetData(index, "DataType");
    if (const auto number = TryParse<int>(type)) {
        // A number is cast without a range check, so one that no enumerator names comes through
        // unchanged.
        dataType = static_cast<EChatDataType>(*number);
    } else {
        dataType = {};
        Log::Error("{0}, DataType({1}) can't parse to EChatDataType", Here(), type);
    }
    msgJson = table.GetData(index, "msgJson");
    sendDate = table.GetData(index, "SendDate");
    guid = table.GetData(index, "Guid");
}

// Passes over entries of kind None from the newest back: for a separator, a message and a None
// entry it returns the message. AppendData uses the result to decide whether a new day begins.
ChatGroupData::Entry ChatGroupData::TryGetLastChatData() const {
    for (auto entry = chatDatas.rbegin(); entry != chatDatas.rend(); ++entry) {
        if ((*entry)->dataType != EChatDataType::None) return *entry;
    }
    return nullptr;
}

std::string ChatGroupData::GetLastChatDate() const {
    for (auto entry = chatDatas.rbegin(); entry != chatDatas.rend(); ++entry) {
        const EChatDataType type = (*entry)->dataType;
        if (type != EChatDataType::TimeLine && type != EChatDataType::None) return (*entry)->sendDate;
    }
    return {};
}

int ChatGroupData::GetUpdatedCount(std::string_view lastSeenDate) const {
    if (lastSeenDate.empty()) return GetUpdatedCount();
    int count = 0;
    for (auto entry = chatDatas.rbegin(); entry != chatDatas.rend(); ++entry) {
        if ((*entry)->dataType == EChatDataType::TimeLine) {
            Log::Info("Chat Type : {0}", (*entry)->dataType);
            continue;
        }
        // The entries are in time order, so the first one not newer than the date ends the count.
        // With entries of 10:00, 11:00 and 12:00 and a last seen date of 11:00, the 12:00 one
        // counts, the 11:00 one compares equal, and the result is 1.
        if (DateHelper::DateCompare(TimeManager::DateFormat, (*entry)->sendDate, lastSeenDate) <= 0) return count;
        ++count;
    }
    return count;
}

int ChatGroupData::GetUpdatedCount() const {
    return static_cast<int>(std::ranges::count_if(
        chatDatas, [](const Entry& entry) { return entry->dataType != EChatDataType::TimeLine && !entry->isRead; }));
}

bool ChatGroupData::HaveMatchingData() const {
    return std::ranges::any_of(chatDatas,
                               [](const Entry& entry) { return entry->dataType == EChatDataType::MatchRequesting; });
}

ChatGroupData::Entry ChatGroupData::TryGetMatchingData() const {
    for (auto entry = chatDatas.rbegin(); entry != chatDatas.rend(); ++entry) {
        if ((*entry)->dataType == EChatDataType::MatchRequesting) return *entry;
    }
    return nullptr;
}

void ChatGroupData::RemoveMatchingData() {
    // This copy of the pointer keeps the entry alive after the erase, for the log line below.
    const Entry invitation = TryGetMatchingData();
    if (!invitation) return;
    std::erase(chatDatas, invitation);
    Log::Info("Remove mMatching data {0}", invitation->guid);
    BroadcastManager::Instance().Broadcast(BroadcastManager::EKey::UI_SYSTEM_MESSAGE, {"Cmt_RecvChatMsg"});
}

void ChatGroupData::ClearMatchingData() {
    const Entry invitation = TryGetMatchingData();
    const auto store = LobbyDataManager::Instance();
    const Ref<CommunityUI_ChatUI_New> chatUI = store ? store->MyFriendChatDataMg().MyChatUI() : nullptr;
    // A chat window can be found only through the store, so a non-null chatUI also means that
    // store may be used inside this block.
    if (invitation && chatUI && !chatUI->IsActiveInHierarchy() && chatUI->FriendId() != invitation->GetFriendId()) {
        std::erase(chatDatas, invitation);
        // This may release the last pointer to this group, so the code after it must not touch a
        // member.
        if (chatDatas.empty()) store->MyFriendChatDataMg().DeleteChatGroup(friendId);
    }
    BroadcastManager::Instance().Broadcast(BroadcastManager::EKey::UI_SYSTEM_MESSAGE, {"Cmt_RecvChatMsg"});
}

// Any kind of entry will do, because the separators that AppendData makes carry both nicknames
// too.
std::string ChatGroupData::GetRecverNickname() const {
    return chatDatas.empty() ? std::string() : chatDatas.back()->GetFriendNickname();
}

}  // namespace duelgate
