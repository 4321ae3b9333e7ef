/*
 * Remembers, in one XML document per user, what the player has already seen, and compares it with
 * the live data to decide which badges to show. Each type of information has at most one row,
 * found by its `DataType` column. An update builds a new row, swaps it for the old one, saves if
 * asked and then tells the listeners; the queries only read. `LoadUserClientInfo` has to run
 * first: without a document, updates do nothing and lookups come back empty.
 */
#include "game/lobby/data/UserClientInfo.h"

#include <cstdio>

#include "game/core/DateHelper.h"
#include "game/core/XmlDataManager.h"
#include "game/lobby/data/FriendChatDataManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/lobby/data/ZirChatDataManager.h"
#include "platform/collections/Lists.h"
#include "platform/log/Here.h"
#include "platform/log/Log.h"
#include "platform/text/Regex.h"
#include "platform/text/Text.h"
#include "platform/text/Utf8.h"

namespace duelgate {
namespace {

using enum EUserInfoType;
using enum XmlDataDic::EType;
using Columns = std::vector<XmlData>;

constexpr const char* kDataType = "DataType";
constexpr const char* kConfirmedDate = "ConfirmedDate";
constexpr const char* kFirstFillDate = "1994-05-17T13:05:06.754Z";
constexpr const char* kUndefinedType = "{0}타입에 대한 처리가 정의되어있지 않습니다.";

/// Both dates in the badges' format; a text that is none counts as the earliest.
bool IsEarlier(std::string_view date, std::string_view than) {
    return DateHelper::DateCompare(UserClientInfo::DateFormat, date, than) < 0;
}

Ref<LobbyDataManager> Store() {
    return LobbyDataManager::Instance();
}

template <class T>
void Tell(const std::vector<Ref<IListener<T>>>& listeners, T message) {
    // Walks a copy, so that a listener may register or unregister from within `Listen` without
    // upsetting the loop.
    for (const auto& listener : std::vector(listeners)) {
        if (listener) listener->Listen(message);
    }
}

}  // namespace

// Turns any text into a valid attribute name by writing forbidden characters as their hexadecimal
// code. "12 a" becomes "_x0031_2_x0020_a": a digit may not come first, and a space may not appear
// at all.
std::string UserClientInfo::ToXmlName(std::string_view name) {
    static const Regex kForbidden(R"([^\w:.\-])");
    static const Regex kForbiddenFirst(R"(\A[^\p{L}_:])");
    const auto escape = [](const RegexMatch& match) {
        char code[16];
        std::snprintf(code, sizeof code, "_x%04X_", static_cast<unsigned>(Utf8::Decode(match.text).front()));
        return std::string(code);
    };
    if (name.empty()) return "_";
    // The first character is treated first. Its escape holds only word characters, so the second
    // pass leaves it alone, and a name that is already escaped passes through unchanged.
    return kForbidden.Replace(kForbiddenFirst.Replace(name, escape), escape);
}

// The leading letter spares ids that begin with a digit the escape: "3f-a1" becomes "G3fa1".
// Quests and friends use it too, and a lookup must build the name in the same way as the update
// did.
std::string UserClientInfo::CreateGiftXmlAttributeName(std::string_view guid) {
    return Format("G{0}", Text::Replace(guid, "-", ""));
}

// These texts are stored in the users' files. After a change to one, the row saved under the old
// text is no longer found, and what it recorded counts as unseen.
std::string UserClientInfo::GetDataTypeKey(EUserInfoType type) {
    switch (type) {
        case SHOP_INFO: return "ShopInfo";
        case CARD_INFO: return "CardInfo";
        case EMOTICON_INFO: return "EmoticonInfo";
        case QUEST_INFO: return "QuestInfo";
        case FRIEND_CHAT_INFO: return "FriendChatInfo";
        case FRIEND_COUNT_CHANGE: return "FriendCountChange";
        case FRIEND_REQUESTED_INFO: return "FriendRequestedInfo";
        case ZIR_NOTICE_INFO: return "ZirNoticeInfo";
        case ATTEND_CHECK_INFO: return "AttendCheckInfo";
    }
    Log::Error(kUndefinedType, static_cast<int>(type));
    // The empty key makes `UpdateUserInfo` stop before it touches the document.
    return {};
}

// These keys share the `DataType` column with those of the other overload, so no text may occur in
// both.
std::string UserClientInfo::GetDataTypeKey(EConfirmDateType type) {
    switch (type) {
        case EConfirmDateType::SHOP_PAGE: return "ShopPage";
        case EConfirmDateType::ADVENTURE_PAGE: return "AdventurePage";
    }
    Log::Error(kUndefinedType, static_cast<int>(type));
    return {};
}

void UserClientInfo::LoadUserClientInfo() {
    const std::string& userId = UserInfo::Instance().Id;
    if (userId.empty()) return Log::Error("UserClientInfo : UserID를 찾을 수 없습니다.");
    // The user's id is part of the name, so accounts on the same device keep separate records.
    const std::string name = XmlKeys::UserClientInfo + userId;
    userClientInfoXml = XmlDataManager::LoadXmlData(name, USER_DIRECTORY);
    if (userClientInfoXml) return;
    userClientInfoXml = XmlDataManager::CreateXmlData(name, USER_DIRECTORY);
    // Only a document that has just been created is filled; a loaded one keeps its rows.
    InitializeClientInfo();
}

void UserClientInfo::InitializeClientInfo() {
    if (!userClientInfoXml) return Log::Error("UserClientInfo : Load된 XmlData를 찾을 수 없습니다.");
    UpdateUserInfo(SHOP_INFO, false, true);
    // Cards and emoticons owned at this point are recorded as seen. `CreateRow` gives the other
    // types no row while `save` is false. Saving once after the loop spares a write for each type.
    for (const EUserInfoType type : {CARD_INFO, EMOTICON_INFO, QUEST_INFO, FRIEND_CHAT_INFO, FRIEND_REQUESTED_INFO,
                                     ZIR_NOTICE_INFO, FRIEND_COUNT_CHANGE, ATTEND_CHECK_INFO})
        UpdateUserInfo(type, false);
    SaveUserClientInfo();
}

void UserClientInfo::SaveUserClientInfo() const {
    // A failed save is only logged; the changes stay in the document in memory.
    if (!XmlDataManager::SaveXmlData(userClientInfoXml)) Log::Info("UserClientInfo : XmlData를 저장할 수 없습니다.");
}

// Does not save, so changes made with `save` false must be saved before this call or they are
// lost.
void UserClientInfo::UnloadUserClientInfo() {
    if (userClientInfoXml) userClientInfoXml->Clear();
    userClientInfoXml.reset();
}

// Builds the row that marks the present state as seen. No value means that the type is to have no
// row, which differs from a row that holds just its type.
std::optional<Columns> UserClientInfo::CreateRow(EUserInfoType type, bool save, bool create) const {
    const UserInfo& user = UserInfo::Instance();
    const auto store = Store();
    Columns row = {{kDataType, GetDataTypeKey(type)}};
    const auto add = [&](std::string_view name, std::string value) {
        // Names are escaped here and again in `Value`, so callers pass them raw to both.
        row.push_back({ToXmlName(name), std::move(value)});
    };

    switch (type) {
        case CARD_INFO:
            for (const auto& [cardNo, card] : user.inventory.cards) {
                // The count is stored, but the queries only ask whether there is a value, so
                // further copies do not make a card new again.
                if (card && card->haveCardCount >= 1) add(cardNo, std::to_string(card->haveCardCount));
            }
            return row;
        case EMOTICON_INFO:
            for (int index = 0; index < user.emoticonInventory.hasEmoticonCount(); ++index) {
                const auto emoticon = user.emoticonInventory.TryGetEmoticonInfo(index);
                if (!emoticon) {
                    Log::Error("Update Userinfo({0}), EmoticonInfo(id : {1}) not found.", type, index);
                    // One missing emoticon gives up the whole row. `ReplaceRow` then removes the
                    // old one as well, and the emoticons count as new.
                    return std::nullopt;
                }
                add(emoticon->itemNo, "1");
            }
            return row;
        // The calendar's own flags decide this badge, so nothing is recorded for it.
        case ATTEND_CHECK_INFO: return std::nullopt;
        default: break;
    }
    // The types below need the store and are recorded only when saving. Otherwise an existing row
    // is dropped without a successor.
    if (!save || !store) return std::nullopt;

    switch (type) {
        case SHOP_INFO:
            if (create) {
                add("NextTodayUpdateTime", kFirstFillDate);
                add("PackageExpiredTime", "");
                add(kConfirmedDate, kFirstFillDate);
            } else {
                add("NextTodayUpdateTime", store->nextTodayItemUpdateTime);
                // Without a package the text is empty, which counts as the earliest date, so the
                // next package shows as new.
                add("PackageExpiredTime", store->hasPackageItem() ? store->ShopPackageData()->expiredDate : "");
                add(kConfirmedDate, Today());
            }
            break;
        case QUEST_INFO:
            for (int slot = 0; slot < store->myQuest.UserQuestInfoCount(); ++slot) {
                const auto quest = store->myQuest.GetUserQuestInfo(slot);
                // Completed quests are left out; they raise the badge by themselves, whatever is
                // recorded.
                if (quest && !quest->isCompleted()) add(CreateGiftXmlAttributeName(quest->guid), quest->questNo);
            }
            break;
        case FRIEND_CHAT_INFO:
            for (const auto& [name, group] : store->MyFriendChatDataMg().GetGroupDataEtor()) {
                // The date of the last message is kept for each chat, so only a later one counts
                // as unread. A chat without messages gets no entry.
                if (const auto last = group->TryGetLastChatData()) add(group->xmlName, last->sendDate);
            }
            break;
        case FRIEND_COUNT_CHANGE:
            for (const auto& friendData : store->friendListDatas) {
                if (friendData) add(CreateGiftXmlAttributeName(friendData->id), friendData->nickname);
            }
            break;
        case FRIEND_REQUESTED_INFO:
            for (const RequestedFriendData& request : store->requestedDatas) {
                Log::Info("FRIEND_REQUESTED_INFO refresh : {0} {1}", request.id, request.nickName);
                add(CreateGiftXmlAttributeName(request.id), request.nickName);
            }
            break;
        case ZIR_NOTICE_INFO:
            if (const auto& inbox = store->ZirChatDataMg().ZirChatGroup()) {
                if (const auto newest = inbox->TryGetLastData()) add(inbox->xmlName, newest->sendDate);
            }
            break;
        default: break;
    }
    return row;
}

// Removing before appending keeps a type to one row, and drops names that no longer exist, such as
// former friends. The document must be there.
void UserClientInfo::ReplaceRow(const std::string& key, const std::optional<Columns>& row) {
    userClientInfoXml->RemoveData(kDataType, key);
    if (row) userClientInfoXml->AppendData(*row);
}

void UserClientInfo::UpdateUserInfo(EUserInfoType type, bool save, bool create) {
    const std::string key = GetDataTypeKey(type);
    if (key.empty() || !userClientInfoXml) return;
    // Without quests the saved row stays as it is, rather than being replaced by one without any
    // quest.
    if (type == QUEST_INFO && save) {
        const auto store = Store();
        if (!store || !store->myQuest.isHaveQuest()) return;
    }
    ReplaceRow(key, CreateRow(type, save, create));
    if (save) SaveUserClientInfo();
    // Listeners are told last, so that a query from `Listen` already sees the new row. The early
    // returns above tell nobody.
    Broadcast(type);
}

// Marks a single chat as read. `UpdateUserInfo` would rewrite the whole row and so mark all of
// them.
void UserClientInfo::UpdateOneFriendChatInfo(const std::string& xmlName, bool save) {
    const auto store = Store();
    const auto group = store ? store->MyFriendChatDataMg().TryGetGroupData(xmlName) : nullptr;
    if (!group) return Log::Error("{0} : {1}, ChatGroupdData({2}) not found.", ThisClass(), ThisMethod(), xmlName);
    const auto last = group->TryGetLastChatData();
    if (!last) return Log::Error("{0} : {1}, LastChatData({2}) not found.", ThisClass(), ThisMethod(), xmlName);
    if (!userClientInfoXml) return;

    const std::string key = GetDataTypeKey(FRIEND_CHAT_INFO);
    // The row may not exist yet, so one with only its type is added for `ChangeData` to write
    // into.
    if (userClientInfoXml->FindDataIndex(kDataType, key) < 0) userClientInfoXml->AppendData({{kDataType, key}});
    userClientInfoXml->ChangeData(kDataType, key, ToXmlName(xmlName), last->sendDate);
    if (save) SaveUserClientInfo();
    Broadcast(FRIEND_CHAT_INFO);
}

void UserClientInfo::UpdateConfirmDate(EConfirmDateType type, const std::string& date, bool save) {
    const std::string key = GetDataTypeKey(type);
    if (key.empty() || !userClientInfoXml) return;
    std::string confirmed = date;
    if (confirmed.empty()) {
        const XmlElement* row = Row(key);
        // An empty `date` keeps the date already recorded, or takes today's if there is no row. It
        // is copied here because `ReplaceRow` removes the row it comes from.
        confirmed = row ? row->Attribute(kConfirmedDate) : Today();
    }
    ReplaceRow(key, Columns{{kDataType, key}, {kConfirmedDate, confirmed}});
    if (save) SaveUserClientInfo();
    Broadcast(type);
}

// Null without a document or a matching row. The pointer leads into the document, so it must not
// be kept across an update.
const XmlElement* UserClientInfo::Row(const std::string& key) const {
    if (!userClientInfoXml) return nullptr;
    const int index = userClientInfoXml->FindDataIndex(kDataType, key);
    return index < 0 ? nullptr : &userClientInfoXml->Rows()[index];
}

std::string UserClientInfo::Value(EUserInfoType type, std::string_view name) const {
    const XmlElement* row = Row(GetDataTypeKey(type));
    return row ? row->Attribute(ToXmlName(name)) : std::string();
}

// True means that nothing is recorded, so the item is new. An empty value reads like a missing
// one, so whatever marks an item as seen needs a text.
bool UserClientInfo::GetUpdateInfoByKey(EUserInfoType type, std::string_view name) const {
    return Value(type, name).empty();
}

// True when nothing is recorded, in which case `value` is empty; a recorded value comes with
// false.
bool UserClientInfo::TryUpdateInfoByKey(EUserInfoType type, std::string_view name, std::string& value) const {
    value = Value(type, name);
    return value.empty();
}

// True once the card is recorded as seen, the reverse of `GetUpdateInfoByKey`.
bool UserClientInfo::isCardUpdated(std::string_view cardKey) const {
    return !GetUpdateInfoByKey(CARD_INFO, cardKey);
}

std::vector<std::string> UserClientInfo::GetAllNewCardNos() const {
    std::vector<std::string> cardNos;
    for (const auto& [cardNo, card] : UserInfo::Instance().inventory.cards) {
        // The same limit of one copy as in `CreateRow`; a card without copies is never recorded,
        // and would otherwise be reported as new forever.
        if (card && card->haveCardCount >= 1 && GetUpdateInfoByKey(CARD_INFO, cardNo)) cardNos.push_back(cardNo);
    }
    return cardNos;
}

std::string UserClientInfo::GetFriendChatUpdatedDate(std::string_view xmlName) const {
    return Value(FRIEND_CHAT_INFO, xmlName);
}

std::string UserClientInfo::GetZirChatUpdatedDate(std::string_view xmlName) const {
    return Value(ZIR_NOTICE_INFO, xmlName);
}

// Answers whether a type has something unseen. The number before it is 0 for every type but
// `ZIR_NOTICE_INFO`. Nothing is marked as seen here; that takes an update.
UpdateInfo UserClientInfo::GetAllUpdateInfo(EUserInfoType type) const {
    const UserInfo& user = UserInfo::Instance();
    const auto store = Store();
    const auto isNew = [&](std::string_view name) { return GetUpdateInfoByKey(type, name); };

    switch (type) {
        case CARD_INFO: {
            bool hasNew = false;
            for (const auto& [cardNo, card] : user.inventory.cards) {
                if (card && card->haveCardCount >= 1 && isNew(cardNo)) hasNew = true;
            }
            return {0, hasNew};
        }
        case EMOTICON_INFO: {
            bool hasNew = false;
            for (int index = 0; index < user.emoticonInventory.hasEmoticonCount(); ++index) {
                const auto emoticon = user.emoticonInventory.TryGetEmoticonInfo(index);
                if (emoticon && isNew(emoticon->itemNo)) hasNew = true;
            }
            return {0, hasNew};
        }
        default: break;
    }
    // Cards and emoticons were answered above from `UserInfo` alone. Without a store the rest have
    // nothing new.
    if (!store) return {};

    switch (type) {
        case SHOP_INFO: {
            const std::string seenUpdate = Value(type, "NextTodayUpdateTime");
            // With 09:00 recorded and 10:00 in the store, the shop is new. After a save both are
            // 10:00, and the package alone decides.
            if (seenUpdate.empty() || IsEarlier(seenUpdate, store->nextTodayItemUpdateTime)) return {0, true};
            return {0, store->hasPackageItem() &&
                           IsEarlier(Value(type, "PackageExpiredTime"), store->ShopPackageData()->expiredDate)};
        }
        case QUEST_INFO: {
            // From five completions on, or with a completed quest waiting, the badge shows
            // regardless of the row.
            if (store->questCompleteCount > 4 || store->myQuest.isHaveCompletedQuest()) return {0, true};
            for (int slot = 0; slot < store->myQuest.UserQuestInfoCount(); ++slot) {
                const auto quest = store->myQuest.GetUserQuestInfo(slot);
                if (quest && quest->questNo != UserQuestInfo::kNoQuest && !quest->isCompleted() &&
                    isNew(CreateGiftXmlAttributeName(quest->guid)))
                    return {0, true};
            }
            return {};
        }
        case FRIEND_CHAT_INFO:
            for (const auto& [name, group] : store->MyFriendChatDataMg().GetGroupDataEtor()) {
                const auto last = group->TryGetLastChatData();
                if (!last) continue;
                const std::string seen = Value(type, group->xmlName);
                // A chat with no recorded date goes by its own count of updates; one with a date
                // is new if its last message is later.
                if (seen.empty() ? group->GetUpdatedCount() > 0 : IsEarlier(seen, last->sendDate)) return {0, true};
            }
            return {};
        case FRIEND_COUNT_CHANGE:
            for (const auto& friendData : store->friendListDatas) {
                // Only present friends are checked, so losing one raises no badge.
                if (friendData && isNew(CreateGiftXmlAttributeName(friendData->id))) return {0, true};
            }
            return {};
        case FRIEND_REQUESTED_INFO:
            for (const RequestedFriendData& request : store->requestedDatas) {
                if (isNew(CreateGiftXmlAttributeName(request.id))) return {0, true};
            }
            return {};
        case ZIR_NOTICE_INFO: {
            const auto& inbox = store->ZirChatDataMg().ZirChatGroup();
            const auto newest = inbox ? inbox->TryGetLastData() : nullptr;
            if (!newest) return {};
            const std::string seen = Value(type, inbox->xmlName);
            // With nothing recorded, `seen` is empty and counts as the earliest date, so a first
            // notice is new. The count then covers what came after `seen`.
            if (!IsEarlier(seen, newest->sendDate)) return {};
            return {inbox->GetUpdatedCount(seen), true};
        }
        case ATTEND_CHECK_INFO: {
            const auto calendar = store->GetAttendCheckData();
            return {0, calendar && std::ranges::any_of(calendar->AttendList, [](const auto& day) {
                           return day->Flag == EAttendCheckState::COMPLETE;
                       })};
        }
        default: break;
    }
    // Reached only by a value without a case above; the call is made for the error that it logs.
    GetDataTypeKey(type);
    return {};
}

// Tells whether the date in the shop's row falls on today's month and day. The time plays no part:
// a visit at 00:10 still counts at 23:50.
bool UserClientInfo::IsConfirmedShop() const {
    const XmlElement* row = Row(GetDataTypeKey(SHOP_INFO));
    const auto confirmed =
        DateHelper::TryParseToDateTime(DateFormat, row ? row->Attribute(kConfirmedDate) : std::string());
    const auto now = DateHelper::TryParseToDateTime(DateFormat, Today());
    // A missing row or an unreadable date counts as not confirmed.
    if (!confirmed || !now) {
        Log::Info("Is Confirmed Shop empty");
        return false;
    }
    Log::Info("Confirmed Date {0} {1} , Now Date {2} {3}", confirmed->Month(), confirmed->Day(), now->Month(),
              now->Day());
    const bool same = confirmed->Month() == now->Month() && confirmed->Day() == now->Day();
    Log::Info(same ? "Is Confirmed Shop true" : "Is Confirmed Shop false");
    return same;
}

// Duplicates are not filtered, so a listener that registers twice is told twice.
void UserClientInfo::RegistListener(Ref<IListener<EConfirmDateType>> listener) {
    confirmaDateListeners.push_back(std::move(listener));
}

void UserClientInfo::UnregistListener(Ref<IListener<EConfirmDateType>> listener) {
    Lists::Remove(confirmaDateListeners, listener);
}

void UserClientInfo::Broadcast(EConfirmDateType message) {
    Tell(confirmaDateListeners, message);
}

// Kept in a list of its own, so these listeners do not hear of confirmed pages, nor the others of
// badge updates.
void UserClientInfo::RegistListener(Ref<IListener<EUserInfoType>> listener) {
    userInfoListeners.push_back(std::move(listener));
}

void UserClientInfo::UnregistListener(Ref<IListener<EUserInfoType>> listener) {
    Lists::Remove(userInfoListeners, listener);
}

void UserClientInfo::Broadcast(EUserInfoType message) {
    Tell(userInfoListeners, message);
}

}  // namespace duelgate
