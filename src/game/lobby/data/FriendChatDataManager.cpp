/*
 * Keeps the player's friend conversations in memory as groups and on disk as one table per friend,
 * plus a list table that names them. Initialize has to run first: it sets the user id that goes
 * into the names, loads the tables, drops what is too old or too many and builds the groups. New
 * entries go through AppendData, which fills the group and, for read entries, the table; marked
 * tables reach the disk in SaveXmlDatas. Replies to match invitations share Answer, which queues
 * the request and then a step that tidies the held invitations. UpdateChatUI refreshes the screen
 * that is showing.
 */
#include "game/lobby/data/FriendChatDataManager.h"

#include <algorithm>

#include "game/core/DateHelper.h"
#include "game/core/XmlDataManager.h"
#include "game/lobby/data/BroadcastManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/TimeManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/NetworkManager.h"
#include "game/net/SocketIOManager_Login.h"
#include "game/ui/community/CommunityUI_ChatPage.h"
#include "game/ui/community/CommunityUI_ChatUI_New.h"
#include "game/ui/community/UIManager_Community.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/WaitForRequestDataUI.h"
#include "game/ui/lobby/MainLobbyUI_LayeredUI.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "platform/collections/Lists.h"
#include "platform/log/Here.h"
#include "platform/log/Log.h"
#include "platform/text/Parse.h"
#include "platform/text/Text.h"
#include "platform/time/Clock.h"

namespace duelgate {
namespace {

using enum XmlDataDic::EType;
using enum EChatDataType;

// The column of the list table. Despite its name it holds the name of a conversation, as
// CreateXmlName builds it.
constexpr const char* kSenderId = "SenderId";
// The furthest back, in days, that GetLastDataRecvedTime reaches.
constexpr int kLastReceivedDays = 7;

std::optional<DateTime> ReadDate(std::string_view text) {
    return DateHelper::TryParseToDateTime(TimeManager::DateFormat, text);
}

/// An unreadable date counts as the earliest one.
TimeSpan AgeOf(std::string_view date) {
    return DateHelper::GetRemainDate(TimeManager::DateFormat, TimeManager::Today(), date);
}

// The comparison is strict: an entry exactly MaximumSaveDays old is still kept.
bool IsOutdated(std::string_view date) {
    return AgeOf(date) > TimeSpan::FromDays(FriendChatDataManager::MaximumSaveDays);
}

bool IsSameDay(DateTime a, DateTime b) {
    return a.Month() == b.Month() && a.Day() == b.Day();
}

void EmptyRows(XmlDataDic& table) {
    while (table.Count() > 0) table.RemoveData(table.Count() - 1);
}

// A kind that does not parse reads as None, so BuildGroup judges such a row by its date, like a
// message.
EChatDataType KindOf(const XmlDataDic& table, int index) {
    const auto number = TryParse<int>(table.GetData(index, "DataType"));
    return number ? static_cast<EChatDataType>(*number) : None;
}

/// The banner asks the invited player to answer and names the inviter. The inviter has nothing to answer: its own
/// invitation brings no banner, which would tell it that the friend invites it.
void PostMatchRequest(const FriendChatData& entry, std::string_view ownId) {
    if (entry.senderId == ownId) return;
    MainLobbyLayeredUIHelper::FriendMessage(std::make_shared<FriendChatData>(entry));
}

}  // namespace

// This name is the key in chatGroupXmlDatas, chatGroupDatas and changedXmlDatas, the file's name
// and the value in the list table, so all of them must be built here.
std::string FriendChatDataManager::CreateXmlName(std::string_view userId, std::string_view friendId) {
    return Format("{0}-{1}-{2}", XmlKeys::ChatGroupData, userId, friendId);
}

// Takes the third field, so "K-u1-f1" gives "f1". That is the friend's id as long as neither the
// key nor the ids contain a '-'. Fewer than three fields give an empty text.
std::string FriendChatDataManager::GetFriendIdXmlName(std::string_view xmlName) {
    const std::vector<std::string> fields = Text::Split(xmlName, '-');
    return fields.size() >= 3 ? fields[2] : std::string();
}

std::string FriendChatDataManager::Today() {
    return Clock::UtcNow().ToText(TimeManager::DateFormat);
}

// Reads the list table and then each conversation it names. Rows that are empty, repeated or
// without a file are taken off the list, with the first of two equal rows staying. Returns true if
// the list changed and needs saving.
bool FriendChatDataManager::LoadXmlDatas() {
    chatGroupXmlDatas.Clear();
    chatGroupListXml = XmlDataManager::LoadXmlData(XmlKeys::ChatGroupList + userId, USER_DIRECTORY, true);

    std::vector<int> dropped;
    for (int index = 0; index < chatGroupListXml->Count(); ++index) {
        const std::string name = chatGroupListXml->GetData(index, kSenderId);
        if (name.empty()) {
            Log::Info("{0}, row {1} names no conversation", Here(), index);
        } else if (chatGroupXmlDatas.Contains(name)) {
            Log::Info("{0}, {1} is listed twice", Here(), name);
        } else if (Table table = XmlDataManager::LoadXmlData(name, USER_DIRECTORY)) {
            chatGroupXmlDatas.Set(name, std::move(table));
            continue;
        } else {
            Log::Info("{0}, {1} does not exist", Here(), name);
        }
        dropped.push_back(index);
    }
    // From the last to the first, so that a removal does not shift the indices still to come.
    for (auto index = dropped.rbegin(); index != dropped.rend(); ++index) chatGroupListXml->RemoveData(*index);
    return !dropped.empty();
}

void FriendChatDataManager::Initialize(std::string id) {
    // The id comes before the load, because the list's file name contains it.
    userId = std::move(id);
    bool changed = LoadXmlDatas();
    friendLastDate.Clear();
    changedXmlDatas.Clear();
    chatGroupDatas.Clear();
    mainLobbyMng = UIManagerBase::GetManager<UIManager_MainLobby>();

    struct Candidate {
        std::string name;
        DateTime lastDate;
    };
    // The names are collected here and removed after the loop, since removing them inside it would
    // change the map being walked.
    std::vector<std::string> expired;
    std::vector<Candidate> candidates;
    for (const auto& [name, table] : chatGroupXmlDatas) {
        if (table->Count() > 0) {
            const std::string lastDate = table->GetData(table->Count() - 1, "SendDate");
            if (IsOutdated(lastDate)) {
                Log::Info("{0}, {1} expired : last entry {2}", Here(), name, lastDate);
                // The emptied table is marked as well as dropped from the map, so the save below
                // writes the file without its entries. Eviction further down does the same.
                EmptyRows(*table);
                changedXmlDatas.Set(name, table);
                expired.push_back(name);
                continue;
            }
            candidates.push_back({name, ReadDate(lastDate).value_or(DateTime::Min())});
        }
        if (BuildGroup(name, *table)) {
            changedXmlDatas.Set(name, table);
            changed = true;
        }
    }

    for (const std::string& name : expired) {
        chatGroupXmlDatas.Remove(name);
        Unlist(name);
        changed = true;
    }

    // Counted once the expired ones are gone, so that no live conversation goes for them.
    const int surplus = chatGroupXmlDatas.Count() - kMaximumGroupCount;
    if (surplus > 0) {
        // Oldest last entry first. Conversations without rows count towards the surplus but are no
        // candidates, so the number to evict is capped: with a surplus of 3 and 2 candidates, 2
        // go.
        std::ranges::stable_sort(candidates, {}, &Candidate::lastDate);
        for (int index = 0; index < std::min(surplus, Lists::Count(candidates)); ++index) {
            const std::string& name = candidates[index].name;
            Log::Info("{0}, {1} is evicted", Here(), name);
            const Table table = chatGroupXmlDatas.At(name);
            EmptyRows(*table);
            changedXmlDatas.Set(name, table);
            chatGroupXmlDatas.Remove(name);
            Unlist(name);
            changed = true;
        }
    }

    for (const auto& [name, group] : chatGroupDatas) {
        // A group whose entries are all of kind None has no last entry and gets no date.
        if (const Entry last = group->TryGetLastChatData()) friendLastDate.Set(last->GetFriendId(), last->sendDate);
    }
    // Without a change nothing is written at startup.
    if (changed) SaveXmlDatas();
}

// Decides the fate of each row first, then loads, then removes, so the indices in fates stay valid
// until the end. A group enters chatGroupDatas only if something was loaded into it. Returns true
// if rows were removed, which tells Initialize to mark and save the table.
bool FriendChatDataManager::BuildGroup(const std::string& name, XmlDataDic& table) {
    const auto group = std::make_shared<ChatGroupData>(name, GetFriendIdXmlName(name));
    const std::optional<DateTime> now = ReadDate(TimeManager::Today());

    // First every entry but the separators; a separator stays only before a loaded entry of its day.
    enum class Fate { Load, Remove, Keep };
    std::vector<Fate> fates(table.Count(), Fate::Keep);
    for (int index = 0; index < table.Count(); ++index) {
        const EChatDataType kind = KindOf(table, index);
        const std::string sendDate = table.GetData(index, "SendDate");
        if (kind == TimeLine) continue;
        if (kind == MatchRequesting) {
            const auto sent = ReadDate(sendDate);
            // Without both dates the time left cannot be told; the row stays in the file but is
            // not loaded.
            if (!sent || !now) continue;
            const double remain = (sent->AddSeconds(kMatchRequestSeconds) - *now).TotalSeconds();
            Log::Info("{0}, match request of {1} : {2} s left", Here(), name, remain);
            // An invitation lives by its seconds and not by the days of the other entries. One
            // sent exactly kMatchRequestSeconds ago has 0 left and is removed.
            fates[index] = remain > 0 ? Fate::Load : Fate::Remove;
        } else if (IsOutdated(sendDate)) {
            Log::Info("{0}, the entry {1} of {2} is outdated : {3}", Here(), index, name, sendDate);
            fates[index] = Fate::Remove;
        } else {
            fates[index] = Fate::Load;
        }
    }
    for (int index = 0; index < table.Count(); ++index) {
        if (KindOf(table, index) != TimeLine) continue;
        const auto day = ReadDate(table.GetData(index, "SendDate"));
        // Looks past rows that will not be loaded, up to the next separator or the end. With a
        // separator, an outdated row and a loaded row of the separator's day, next stops at the
        // third row and the separator stays. If the third row were a separator, the first one
        // would head nothing and go.
        int next = index + 1;
        while (next < table.Count() && KindOf(table, next) != TimeLine && fates[next] != Fate::Load) ++next;
        const auto headed = next < table.Count() && KindOf(table, next) != TimeLine
                                ? ReadDate(table.GetData(next, "SendDate"))
                                : std::nullopt;
        const bool heads = day && headed && IsSameDay(*headed, *day);
        fates[index] = heads ? Fate::Load : Fate::Remove;
    }

    for (int index = 0; index < table.Count(); ++index) {
        if (fates[index] != Fate::Load) continue;
        auto entry = std::make_shared<FriendChatData>();
        entry->SetDataFromXml(table, index);
        // An invitation still open after a restart brings its banner up again.
        if (entry->dataType == MatchRequesting) PostMatchRequest(*entry, userId);
        group->chatDatas.push_back(std::move(entry));
    }
    if (!group->chatDatas.empty()) {
        Log::Info("{0}, {1} is loaded", Here(), name);
        chatGroupDatas.Set(name, group);
    }

    bool removed = false;
    // From the back, so that fates and the table's rows keep matching while rows disappear.
    for (int index = table.Count() - 1; index >= 0; --index) {
        if (fates[index] != Fate::Remove) continue;
        Log::Info("{0}, the row {1} of {2} is removed", Here(), index, name);
        table.RemoveData(index);
        removed = true;
    }
    return removed;
}

// Takes away just the list row. The conversation's table and its place in the maps are up to the
// caller.
void FriendChatDataManager::Unlist(const std::string& name) {
    if (chatGroupListXml) chatGroupListXml->RemoveData(kSenderId, name);
}

// Holds one table per name for the next save. A marked table gives way only to the registered one:
// if an unread entry marked an unregistered table and a read entry then registers another, the
// registered one takes its place. A further unregistered table would not.
void FriendChatDataManager::MarkChanged(const std::string& name, const Table& table) {
    const Table* marked = changedXmlDatas.Find(name);
    if (!marked || (*marked != table && chatGroupXmlDatas.ValueOr(name) == table)) changedXmlDatas.Set(name, table);
}

void FriendChatDataManager::AddData(const FriendChatData& entry) {
    // Appended as unread, so the entry goes into the group but adds no row to the table.
    AppendData(entry, false);
    UpdateChatUI();
}

// For a batch that may be unsorted or include people outside friendIds, whose entries are dropped.
// The sort is stable, so entries with equal dates keep the order they came in.
void FriendChatDataManager::AddDatas(const OrderedMap<std::string, std::string>& lastDates,
                                     const std::vector<FriendChatData>& entries,
                                     const std::vector<std::string>& friendIds) {
    Log::Info("{0}, {1} entries", Here(), entries.size());
    std::vector<FriendChatData> merged = Lists::Filter(
        entries, [&](const FriendChatData& entry) { return Lists::Contains(friendIds, entry.GetFriendId()); });
    std::ranges::stable_sort(merged, {}, &FriendChatData::sendDate);
    for (FriendChatData& entry : merged) {
        const std::string lastRead = lastDates.ValueOr(entry.GetFriendId());
        // Replaces the flag the entry came with. If the last read date is 12:00, an entry of 12:00
        // is read and one of 12:01 is not.
        entry.isRead = DateHelper::DateCompare(TimeManager::DateFormat, lastRead, entry.sendDate) >= 0;
        AppendData(entry, entry.isRead);
    }
    UpdateChatUI();
}

// Takes the batch in the order given and leaves the entries' own isRead flag alone; the computed
// value only decides whether AppendData writes rows.
void FriendChatDataManager::AddDatas(const OrderedMap<std::string, std::string>& lastDates,
                                     const std::vector<FriendChatData>& entries) {
    for (size_t index = 0; index < entries.size(); ++index) {
        const FriendChatData& entry = entries[index];
        const std::string lastRead = lastDates.ValueOr(entry.GetFriendId());
        const bool isRead = DateHelper::DateCompare(TimeManager::DateFormat, lastRead, entry.sendDate) >= 0;
        Log::Info("{0}, last read {1} : {2} {3}", Here(), lastRead, entry.msgJson, isRead);
        AppendData(entry, isRead);

        // The friend's info is updated once per run of neighbouring entries: for friends A, A, B
        // that is after the second and the third entry.
        const bool lastOfRun = index + 1 == entries.size() || entries[index + 1].GetFriendId() != entry.GetFriendId();
        const auto store = LobbyDataManager::Instance();
        if (lastOfRun && store && store->UserClientInfos().isLoaded())
            store->UserClientInfos().UpdateOneFriendChatInfo(CreateXmlName(userId, entry.GetFriendId()), true);
    }
    UpdateChatUI();
}

// Puts the entry into its conversation, creating the group and, on a new day, a separator before
// it. Rows are written for read entries only; an unread one lives in memory. The screens are not
// refreshed here, so the callers run UpdateChatUI once after their last entry.
void FriendChatDataManager::AppendData(const FriendChatData& data, bool isRead) {
    const std::string name = CreateXmlName(userId, data.GetFriendId());

    Table table = chatGroupXmlDatas.ValueOr(name);
    if (!table) {
        table = XmlDataManager::CreateXmlData(name, USER_DIRECTORY);
        // A new table is registered and listed only for a read entry. For an unread one it stays
        // unregistered, so the next entry of this friend finds none and asks for a table again.
        if (isRead) {
            if (!table) return Log::Error("{0}, Can't create Xml({1})", Here(), name);
            if (chatGroupListXml) chatGroupListXml->AppendData({{kSenderId, name}});
            chatGroupXmlDatas.Set(name, table);
        }
    }

    Group group = chatGroupDatas.ValueOr(name);
    if (!group) {
        group = chatGroupDatas.Set(name, std::make_shared<ChatGroupData>(name, GetFriendIdXmlName(name)));
        Log::Info("{0}, {1} is created", Here(), name);
    }
    if (!table) return;

    const Entry last = group->TryGetLastChatData();
    const auto lastDate = last ? ReadDate(last->sendDate) : std::nullopt;
    const auto newDate = ReadDate(data.sendDate);
    // The first entry of a conversation always gets a separator, later ones when the day changes:
    // after an entry of 3 May, one of 4 May gets it and a second one of 4 May does not. If either
    // date is unreadable, none is added.
    if (!last || (lastDate && newDate && !IsSameDay(*lastDate, *newDate))) {
        auto separator = std::make_shared<FriendChatData>();
        separator->dataType = TimeLine;
        // Both parties are copied, so that GetFriendId and the nickname getters also work on a
        // separator.
        separator->senderId = data.senderId;
        separator->senderNickname = data.senderNickname;
        separator->recverId = data.recverId;
        separator->recverNickname = data.recverNickname;
        separator->sendDate = data.sendDate;
        if (const Ref<CommunityUI_ChatUI_New> chatUI = MyChatUI()) chatUI->ActiveForceResize();
        if (isRead) table->AppendData(separator->CreateXmlDatas());
        // Must go in before the entry itself, since BuildGroup keeps a separator only when an
        // entry of its day follows.
        group->chatDatas.push_back(std::move(separator));
    }

    const auto entry = std::make_shared<FriendChatData>(data);
    if (isRead) table->AppendData(entry->CreateXmlDatas());
    group->chatDatas.push_back(entry);
    // An invitation's msgJson is its guid, without which it could not be answered, so no banner is
    // shown for an empty one.
    if (entry->dataType == MatchRequesting && !entry->msgJson.empty()) PostMatchRequest(*entry, userId);

    MarkChanged(name, table);
}

// Returns the friend's conversation, making it if needed. Unlike AppendData it registers and lists
// the table at once, even though there is no entry yet. Returns null when the table cannot be
// created.
FriendChatDataManager::Group FriendChatDataManager::TryCreateChatGroup(const std::string& friendId) {
    const std::string name = CreateXmlName(userId, friendId);
    Log::Info("{0}, {1}", Here(), name);
    Table table = chatGroupXmlDatas.ValueOr(name);
    if (!table) {
        table = XmlDataManager::CreateXmlData(name, USER_DIRECTORY);
        if (!table) {
            Log::Error("{0}, Can't create Xml({1})", Here(), name);
            return nullptr;
        }
        if (chatGroupListXml) chatGroupListXml->AppendData({{kSenderId, name}});
        chatGroupXmlDatas.Set(name, table);
    }
    Group group = chatGroupDatas.ValueOr(name);
    if (!group) {
        group = chatGroupDatas.Set(name, std::make_shared<ChatGroupData>(name, friendId));
        Log::Info("{0}, {1} is created", Here(), name);
    }
    if (!changedXmlDatas.Contains(name)) changedXmlDatas.Set(name, table);
    return group;
}

void FriendChatDataManager::DeleteChatGroup(const std::string& friendId) {
    // The name is built first because friendId may refer to a member of the group dropped below,
    // as when ClearMatchingData calls this; it must not be read after that.
    const std::string name = CreateXmlName(userId, friendId);
    chatGroupXmlDatas.Remove(name);
    chatGroupDatas.Remove(name);
    Unlist(name);
    // Without its mark the table is left out of the next save. The shortened list reaches the disk
    // only with that save.
    changedXmlDatas.Remove(name);
}

// The list table is written on every call, the conversations only if marked. Clearing the marks
// keeps the next call from writing them again.
void FriendChatDataManager::SaveXmlDatas() {
    if (chatGroupListXml) XmlDataManager::SaveXmlData(chatGroupListXml);
    for (const auto& [name, table] : changedXmlDatas) XmlDataManager::SaveXmlData(table);
    changedXmlDatas.Clear();
}

// Nothing is written here and the marks are dropped, so pending changes are lost unless
// SaveXmlDatas ran before. The user id is cleared too, so Initialize is needed before further use.
void FriendChatDataManager::Release() {
    changedXmlDatas.Clear();
    chatGroupListXml.reset();
    friendLastDate.Clear();
    for (const auto& [name, table] : chatGroupXmlDatas) EmptyRows(*table);
    chatGroupXmlDatas.Clear();
    userId.clear();
}

// Refreshes one place, the most specific that is showing: the open chat window, else the chat
// list, else the lobby's badge through a broadcast. The badge also serves when the chat page is
// active but has no list panel.
void FriendChatDataManager::UpdateChatUI() {
    const Ref<CommunityUI_ChatUI_New> chatUI = MyChatUI();
    if (chatUI && chatUI->IsActiveInHierarchy()) {
        chatUI->isUpdated = true;
        return chatUI->UpdateUI(true);
    }
    const Ref<UIManager_Community> community = CommunityMng();
    const Ref<CommunityUI_ChatPage_New> chatPage = community ? community->MyChatPage() : nullptr;
    if (chatPage && chatPage->IsActiveInHierarchy()) {
        // The hidden window is flagged as well, because the refresh here reaches only the list.
        if (chatUI) chatUI->isUpdated = true;
        if (const auto list = chatPage->ChatListPanel()) return list->UpdateUI();
    }
    const auto store = LobbyDataManager::Instance();
    if (store && store->UserClientInfos().isLoaded())
        store->UserClientInfos().Broadcast(EUserInfoType::FRIEND_CHAT_INFO);
}

Ref<UIManager_MainLobby> FriendChatDataManager::MainLobbyMng() {
    if (!mainLobbyMng) mainLobbyMng = UIManagerBase::GetManager<UIManager_MainLobby>();
    return mainLobbyMng;
}

// Kept once found and looked up again while it is null, so a call made before the lobby exists
// does no harm to later ones.
Ref<UIManager_Community> FriendChatDataManager::CommunityMng() {
    if (!communityMng) {
        if (const Ref<UIManager_MainLobby> lobby = MainLobbyMng()) {
            communityMng = lobby->CommunityPageInfo().manager().As<UIManager_Community>();
        }
    }
    return communityMng;
}

// Follows the chain from the community manager over the chat page and its list to the window. If
// any link is missing the result is null, which callers have to check.
Ref<CommunityUI_ChatUI_New> FriendChatDataManager::MyChatUI() {
    if (!myChatUI) {
        const Ref<UIManager_Community> community = CommunityMng();
        const Ref<CommunityUI_ChatPage_New> chatPage = community ? community->MyChatPage() : nullptr;
        const Ref<CommunityUI_ChatListPanel> list = chatPage ? chatPage->ChatListPanel() : nullptr;
        if (list) myChatUI = list->ChatUI();
    }
    return myChatUI;
}

// The common path of the four replies. If a request is already running, the guid is empty or there
// is no hub, it returns early, and neither the request nor after is carried out. The method name
// is used for the log and also selects the withdrawal, so the text passed by CancelFriendMatch
// must match the one compared here. The withdrawal does not send status.
void FriendChatDataManager::Answer(std::string_view method, const std::string& friendId, const std::string& guid,
                                   EAcceptStatusType status, std::function<void()> after) {
    if (NetworkManager::IsRequesting()) return Log::Info("NetworkManager is reqeusting..");
    if (guid.empty()) return Log::Error("{0} : {1}, GUID is null reference.", "FriendChatDataManager", method);
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    if (!hub) return;
    hub->EnqueueNA([friendId, guid, status, cancel = method == "CancelFriendMatch"] {
        OpenRequestWait();
        const Ref<NetworkManager> hub = NetworkManager::Instance();
        if (!hub) return;
        // The answers name the player as the hub knows them now; the withdrawal names whom it was given.
        if (cancel) return hub->LoginRequester()->RequestCancelFriendMatch(friendId, guid);
        hub->LoginRequester()->RequestAcceptFriendMatch(UserInfo::Instance().Id, friendId, guid, status);
    });
    // Queued behind the request, so the wait display is closed even if the first step found no
    // hub. The callers' after holds a plain this, so the manager must still exist when the step
    // runs.
    hub->EnqueueNA([after = std::move(after)] {
        CloseRequestWait();
        after();
    });
    hub->InvokeNA();
}

// The accepted invitation stays in its conversation; the follow-up step gives up the invitations
// of the others.
void FriendChatDataManager::AcceptFriendMatch(const std::string& friendId, const std::string& guid) {
    Answer("AcceptFriendMatch", friendId, guid, EAcceptStatusType::ACCEPTED,
           [this, guid] { CancelOtherMatchRequest(guid); });
}

void FriendChatDataManager::DenyFriendMatch(const std::string& friendId, const std::string& guid) {
    Answer("DenyFriendMatch", friendId, guid, EAcceptStatusType::DENIED, [this, guid] { ClearMatchRequest(guid); });
}

void FriendChatDataManager::TimeOutFriendMatch(const std::string& friendId, const std::string& guid) {
    Answer("TimeOutFriendMatch", friendId, guid, EAcceptStatusType::TIMED_OUT,
           [this, guid] { ClearMatchRequest(guid); });
}

void FriendChatDataManager::CancelFriendMatch(const std::string& id, const std::string& guid) {
    Answer("CancelFriendMatch", id, guid, EAcceptStatusType::ABANDONED, [this, guid] { ClearMatchRequest(guid); });
}

// Tells the backend that every other conversation's newest invitation is abandoned and removes it
// here. The one carrying guid is skipped. These requests go out directly, not through Answer and
// its queue.
void FriendChatDataManager::CancelOtherMatchRequest(const std::string& guid) {
    // A snapshot: removing an invitation may drop its conversation.
    const std::vector<Group> groups = chatGroupDatas.Values();
    for (const Group& group : groups) {
        const Entry invitation = group->TryGetMatchingData();
        if (!invitation || invitation->msgJson == guid) continue;
        Log::Info("CancelOtherMatchRequest {0} {1}", guid, invitation->msgJson);
        if (const Ref<NetworkManager> hub = NetworkManager::Instance()) {
            hub->LoginRequester()->RequestAcceptFriendMatch(UserInfo::Instance().Id, invitation->GetFriendId(),
                                                            invitation->msgJson, EAcceptStatusType::ABANDONED);
        }
        group->RemoveMatchingData();
    }
}

// Drops the invitation with this guid if it is the newest of its conversation; older ones in the
// same conversation are not looked at.
void FriendChatDataManager::ClearMatchRequest(const std::string& guid) {
    const std::vector<Group> groups = chatGroupDatas.Values();
    for (const Group& group : groups) {
        const Entry invitation = group->TryGetMatchingData();
        if (invitation && invitation->msgJson == guid) group->RemoveMatchingData();
    }
}

bool FriendChatDataManager::HoldsMatchRequest(const std::string& guid) const {
    for (const auto& [name, group] : chatGroupDatas) {
        const Entry invitation = group->TryGetMatchingData();
        if (invitation && invitation->msgJson == guid) return true;
    }
    return false;
}

// Unlike ClearMatchRequest this goes through ClearMatchingData, which spares the invitation in
// some window states and may delete the conversation. The screens are told once either way: by
// ClearMatchingData on a match, by the broadcast below otherwise.
void FriendChatDataManager::ClearMatchRequestingData(const std::string& guid) {
    for (const auto& [name, group] : chatGroupDatas) {
        const Entry invitation = group->TryGetMatchingData();
        if (invitation && invitation->msgJson == guid) {
            group->ClearMatchingData();
            // Leaving at once is required, because the call above may have removed the group from
            // the map being walked.
            return;
        }
    }
    BroadcastManager::Instance().Broadcast(BroadcastManager::EKey::UI_SYSTEM_MESSAGE, {"Cmt_RecvChatMsg"});
}

// Gives the newest date among the last entries, but never one older than kLastReceivedDays ago. On
// 10 May, last entries of 1 and 8 May give 8 May, while 1 May alone gives 3 May. With no
// conversations the lower limit itself is returned.
std::string FriendChatDataManager::GetLastDataRecvedTime() const {
    const DateTime now = TimeManager::nowUTC();
    DateTime newest = now.AddDays(-kLastReceivedDays);
    for (const auto& [name, group] : chatGroupDatas) {
        const Entry last = group->TryGetLastChatData();
        if (!last) continue;
        const auto date = ReadDate(last->sendDate);
        // One unreadable date ends the search, and the current time is returned whatever the other
        // conversations hold.
        if (!date) return now.ToText(TimeManager::DateFormat);
        newest = std::max(newest, *date);
    }
    return newest.ToText(TimeManager::DateFormat);
}

}  // namespace duelgate
