// Friends: requests, removal, bookmarks, the search, invitation codes, and the conversations kept by the backend.
#include "game/backend/NodeJSRestfulManager.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/ui/community/CommunityUI_AddFriendPage.h"
#include "game/ui/community/CommunityUI_ChatPage.h"
#include "game/ui/community/UIManager_Community.h"
#include "platform/device/ShareSheet.h"
#include "platform/log/Log.h"
#include "platform/storage/Preferences.h"
#include "platform/text/Format.h"

namespace duelgate {
namespace {

// The common reading step of the friend handlers. An empty result means the reply held no lists,
// and the callers then leave store, pages and rows alone.
std::optional<FriendListResponse> Lists(const BackendReply& reply) {
    return reply.Read<FriendListResponse>();
}

// Reaches the community screen through the store's chat data, whereas some handlers here look it
// up with UIManager_Community::Find. Null without a store, so callers must check.
Ref<UIManager_Community> Community() {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    return store ? store->MyFriendChatDataMg().CommunityMng() : nullptr;
}

/// The add-friend page of the scene gets the new lists, and redraws both request panels.
void RefreshAddFriendPage(const FriendListResponse& lists) {
    const Ref<UIManager_Community> community = UIManager_Community::Find();
    const Ref<CommunityUI_AddFriendPage> page = community ? community->AddFriendPage() : nullptr;
    if (!page) return;
    // The data goes in before the panels are updated, since they are to redraw from the new lists.
    // Either panel may be absent without holding up the other.
    page->SetData(lists);
    if (const auto panel = page->RequestPanel()) panel->UpdateUI();
    if (const auto panel = page->RequestedPanel()) panel->UpdateUI();
}

// Tells the row registered under this name that its request succeeded. False means that no row was
// found or that the entry was null; OnRemoveFriend relies on this to try a second kind of row.
template <class Row>
bool Confirm(std::string_view name) {
    const auto row = FindRegistered<Ref<Row>>(name);
    if (!row || !*row) return false;
    (*row)->RequestFriendResult(true);
    return true;
}

void OnAddFriendReq(NodeJSRestfulManager&, const BackendReply& reply) {
    // These refusals end the handler quietly, and the page keeps the lists it has.
    if (reply.IsAnyOf({"ERR_EXCEED_FRIENDCOUNT", "ERR_MISMATCH_KEY", "ERR_ALREADY_EXIST", "ERR_ALREADY_REQUESTING",
                       "ERR_ALREADY_REQUESTED"})) {
        return;
    }
    if (const auto lists = Lists(reply)) RefreshAddFriendPage(*lists);
}

// The row that asked is confirmed only after the new lists were read; an unreadable reply leaves
// it unconfirmed and the page unchanged.
void OnCancelFriendReq(NodeJSRestfulManager&, const BackendReply& reply) {
    if (reply.Is("ERR_NOT_EXIST")) return;
    const auto lists = Lists(reply);
    if (!lists) return;
    Confirm<CommunityUI_FriendRequestingInfoItem>("CommunityUI_FriendRequestingInfoItem");
    RefreshAddFriendPage(*lists);
}

// Serves both accepting and denying, told apart by reply.command.
void OnAnswerFriendReq(NodeJSRestfulManager&, const BackendReply& reply) {
    // This test must precede the next one: ERR_NOT_EXIST is noted for a denial here, but for an
    // acceptance it falls through to the line below and ends without a note. ERR_ALREADY_EXIST is
    // noted for both.
    if (reply.Is("ERR_ALREADY_EXIST") || (reply.command == "RequestDenyFriendReq" && reply.Is("ERR_NOT_EXIST"))) {
        return reply.Note();
    }
    if (reply.IsAnyOf({"ERR_EXCEED_FRIENDCOUNT", "ERR_NOT_EXIST"})) return;
    const auto lists = Lists(reply);
    if (!lists) return;
    // The new friend is a friend at once, with their main card, so that their chat opens unlocked and shows them
    // without waiting for the next friend list.
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    // A denial adds no friend, so it skips the store and only refreshes the row and the page.
    if (store && reply.command == "RequestAcceptFriendReq") {
        store->SetFriendData(lists->friendList);
        store->SetMainCardList(lists->friendList);
    }
    Confirm<CommunityUI_FriendRequestedInfoItem>("CommunityUI_FriendRequestedInfoItem");
    RefreshAddFriendPage(*lists);
}

Ref<CommunityUI_ListPage> ListPage() {
    const Ref<UIManager_Community> community = Community();
    return community ? community->ListPage() : nullptr;
}

// The store is updated first and does not depend on any screen; the page and the row follow if
// they exist.
void OnRemoveFriend(NodeJSRestfulManager&, const BackendReply& reply) {
    if (reply.Is("ERR_NOT_EXIST")) return;
    const auto lists = Lists(reply);
    if (!lists) return;
    if (const Ref<LobbyDataManager> store = LobbyDataManager::Instance()) store->SetFriendData(lists->friendList);
    if (const Ref<CommunityUI_ListPage> page = ListPage()) page->SetData(lists->friendList);
    // The removal may have started from a best-friend row or an ordinary one. The best-friend row
    // is tried first, and the ordinary one is told only if that fails, so a single row is
    // confirmed.
    if (!Confirm<CommunityUI_BestFriendListInfoItem>("CommunityUI_BestFriendListInfoItem")) {
        Confirm<CommunityUI_FriendListInfoItem>("CommunityUI_FriendListInfoItem");
    }
}

// Shared by setting and unsetting a bookmark. The three refusals end it before any row is
// confirmed.
void OnBookmark(NodeJSRestfulManager&, const BackendReply& reply) {
    if (reply.IsAnyOf({"ERR_NOT_EXIST", "ERR_ALREADY_SET", "ERR_ALREADY_UNSET"})) return;
    const auto lists = Lists(reply);
    if (!lists) return;
    // A bookmark is set from a row of the ordinary list and unset from a row of the best-friend
    // list, so the command decides which kind of row is waiting.
    if (reply.command == "RequestSetFriendBookmark") {
        Confirm<CommunityUI_FriendListInfoItem>("CommunityUI_FriendListInfoItem");
    } else {
        Confirm<CommunityUI_BestFriendListInfoItem>("CommunityUI_BestFriendListInfoItem");
    }
    const Ref<CommunityUI_ListPage> page = ListPage();
    if (!page) return;
    // Both panels redraw, and only after the page has the new list, because a changed bookmark
    // concerns the two of them.
    page->SetData(lists->friendList);
    if (page->BestFriendPanel()) page->BestFriendPanel()->UpdateUI();
    if (page->FriendListPanel()) page->FriendListPanel()->UpdateUI();
}

// Fills the store before looking for a screen, so the lists are kept even when no community screen
// exists. Without a store nothing is passed on, not even to the pages.
void OnFriendsList(NodeJSRestfulManager&, const BackendReply& reply) {
    const auto lists = Lists(reply);
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    if (!lists || !store) return;
    store->SetRequestedFriendData(lists->requestedFriendList);
    store->SetFriendData(lists->friendList);
    store->SetMainCardList(lists->friendList);
    const Ref<UIManager_Community> community = Community();
    if (!community) return;
    // The two pages are served independently: the add-friend page takes the whole response, the
    // list page only the friends.
    if (community->AddFriendPage()) community->AddFriendPage()->SetData(*lists);
    if (community->ListPage()) community->ListPage()->SetData(lists->friendList);
}

// Follows the chain from screen to page to panel and gives null as soon as one link is missing.
Ref<CommunityUI_FriendSearchPanel_New> SearchPanel() {
    const Ref<UIManager_Community> community = UIManager_Community::Find();
    const Ref<CommunityUI_AddFriendPage> page = community ? community->AddFriendPage() : nullptr;
    return page ? page->FriendSearchPanel() : nullptr;
}

// The panel may be gone when the answer comes; replies are then still logged or read, but nothing
// is drawn.
void OnSearchFriends(NodeJSRestfulManager&, const BackendReply& reply) {
    const Ref<CommunityUI_FriendSearchPanel_New> panel = SearchPanel();
    // General failure words arrive here because the command sets EEndWords::None. They share one
    // message with an invalid field, shown over an empty result so that earlier hits do not stay
    // on screen.
    if (reply.IsGeneric() || reply.Is("ERR_INVALID_FIELD")) {
        Log::Info("RequestSearchFriends Response : {0}", reply.text);
        if (panel) panel->SetData({}, UIText("00294"));
        return;
    }
    // A user who is hidden gets a separate text, again with an empty result.
    if (reply.Is("ERR_HIDE_USER")) {
        Log::Info("RequestSearchFriends Response : {0}", reply.text);
        if (panel) panel->SetData({}, UIText("24801"));
        return;
    }
    const auto found = reply.Read<FriendSearchData>();
    if (found && panel) panel->SetData(*found, "");
}

// Both a reply that does not parse and a read that throws leave the code empty, so the one check
// after the try block covers them and nothing is shared.
void OnGenerateFriendInviteCode(NodeJSRestfulManager&, const BackendReply& reply) {
    if (reply.Is("ERR_EXCEED_FRIENDCOUNT")) return;
    std::string code;
    try {
        if (const auto answer = reply.Document()) code = answer->GetOr<std::string>("inviteCode", "");
    } catch (const std::exception& error) {
        Log::Warning("RequestGenerateFriendInviteCode : {0}", error.what());
    }
    if (code.empty()) return Log::Info("Invite Code Generate Failed.");
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    // With the code K7 the text ends in "invite?InviteCode=K7". Format puts no separator before
    // "invite", so the address has to bring its own closing slash.
    const std::string text =
        UIText("00483") + Format(" - {0}invite?InviteCode={1}", hub ? hub->InviteWebIPAddr() : std::string(), code);
    Log::Info(text);
    ShareSheet::Share(text);
}

// Runs for the general failure words as well, as its command ends on none of them; the deletion
// below depends on that.
void OnAcceptFriendInviteCode(NodeJSRestfulManager&, const BackendReply& reply) {
    // Whatever came of it, the code is not asked for again.
    Preferences::Delete("InviteCode");
    // Writes the deletion out at once, so the code does not come back at the next start.
    Preferences::Save();
    reply.Note();
}

/// The backend's entries, as the receiver reads them, for friends that all have a last-read date.
void OnMyFriendChatData(NodeJSRestfulManager&, const BackendReply& reply) {
    const auto answer = reply.Document();
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    if (!answer || !store) return;
    const auto lastDates = reply.Need<OrderedMap<std::string, std::string>>(*answer, "lastReadDateDic");
    // Not const, unlike the dates, because the loop below rewrites the types in place.
    auto entries = reply.Need<std::vector<FriendChatData>>(*answer, "chatList");
    const std::string& me = UserInfo::Instance().Id;
    std::vector<std::string> friendIds;
    for (FriendChatData& entry : entries) {
        // The entries carry the type as the sender sees it. With A signed in, a message from B to
        // A arrives as MyChattingMsg and becomes OtherChattingMsg; one from A to B keeps its type.
        if (entry.recverId == me) {
            if (entry.dataType == EChatDataType::MyChattingMsg) entry.dataType = EChatDataType::OtherChattingMsg;
            if (entry.dataType == EChatDataType::MyEmoticonMsg) entry.dataType = EChatDataType::OtherEmoticonMsg;
        }
        // The friend is whichever side is not the signed-in player: for A, both A to B and B to A
        // give B.
        const std::string& friendId = entry.senderId != me ? entry.senderId : entry.recverId;
        // One friend without a date drops the whole batch. The return comes before AddDatas, so
        // the store receives either all entries or none.
        if (!lastDates.Contains(friendId)) {
            return Log::Warning("RequestMyFriendChatData : no last-read date for {0}, the entries are dropped",
                                friendId);
        }
        // Keeps one ID per friend however many entries they have. Before "::" the language ignores
        // functions in name lookup, so this is not the Lists function above.
        Lists::AddUnique(friendIds, friendId);
    }
    store->MyFriendChatDataMg().AddDatas(lastDates, entries, friendIds);
}

// Only SUCCEED goes on to redraw the chat list. An invalid date is logged, and an empty reply or
// any other word is passed over.
void OnSetLastReadDate(NodeJSRestfulManager&, const BackendReply& reply) {
    if (reply.text.empty()) return;
    if (reply.Is("ERR_INVALID_DATE")) return Log::Info("RequestSetLastReadDate() : Invalid date");
    if (!reply.Is("SUCCEED")) return;
    reply.Note();
    const Ref<UIManager_Community> community = UIManager_Community::Find();
    const Ref<CommunityUI_ChatPage_New> page = community ? community->MyChatPage() : nullptr;
    // The panel is checked apart from the page, since the page can exist without it.
    if (page && page->ChatListPanel()) page->ChatListPanel()->UpdateUI();
}

// Shared by the two chat message commands. The entries are only logged here and not handed to the
// store; once they were read, the chat data is told to save.
void OnChatMessages(NodeJSRestfulManager&, const BackendReply& reply) {
    const auto entries = reply.Read<std::vector<FriendChatData>>();
    if (!entries) return;
    for (const FriendChatData& entry : *entries) {
        Log::Info(
            "senderId({0}), senderNickname({1}), recverId({2}), recverNickname({3}), dataType({4}), "
            "msgJson({5}), sendDate({6})",
            entry.senderId, entry.senderNickname, entry.recverId, entry.recverNickname, entry.dataType, entry.msgJson,
            entry.sendDate);
    }
    if (const Ref<LobbyDataManager> store = LobbyDataManager::Instance()) store->MyFriendChatDataMg().Save();
}

const BackendCommand kAddFriendReq{
    .path = "RequestAddFriendReq", .keys = {"ID", "FriendID"}, .onReply = OnAddFriendReq};
const BackendCommand kCancelFriendReq{
    .path = "RequestCancelFriendReq", .keys = {"ID", "FriendID"}, .onReply = OnCancelFriendReq};
// OnAnswerFriendReq compares reply.command with this path and the next one, so a change to either
// string must be made in the handler too.
const BackendCommand kAcceptFriendReq{
    .path = "RequestAcceptFriendReq", .keys = {"ID", "FriendID"}, .onReply = OnAnswerFriendReq};
const BackendCommand kDenyFriendReq{
    .path = "RequestDenyFriendReq", .keys = {"ID", "FriendID"}, .onReply = OnAnswerFriendReq};
const BackendCommand kRemoveFriend{
    .path = "RequestRemoveFriend", .keys = {"ID", "FriendID"}, .onReply = OnRemoveFriend};
// The handler compares the command with this path and treats anything else as unsetting; keep the
// two strings equal.
const BackendCommand kSetFriendBookmark{
    .path = "RequestSetFriendBookmark", .keys = {"ID", "FriendID"}, .onReply = OnBookmark};
const BackendCommand kUnsetFriendBookmark{
    .path = "RequestUnsetFriendBookmark", .keys = {"ID", "FriendID"}, .onReply = OnBookmark};
const BackendCommand kFriendsList{
    .path = "RequestFriendsList", .keys = {"ID"}, .counting = ECounting::AsCallerSays, .onReply = OnFriendsList};
// Ends on no words, so that every failure reaches the search panel as a message and does not leave
// the player waiting.
const BackendCommand kSearchFriends{.path = "RequestSearchFriends",
                                    .keys = {"ID", "FriendNickname"},
                                    .endsOn = EEndWords::None,
                                    .onReply = OnSearchFriends};
const BackendCommand kGenerateFriendInviteCode{
    .path = "RequestGenerateFriendInviteCode", .keys = {"ID"}, .onReply = OnGenerateFriendInviteCode};
// Ends on no words, so that the stored code is deleted after a failure as well.
const BackendCommand kAcceptFriendInviteCode{.path = "RequestAcceptFriendInviteCode",
                                             .keys = {"ID", "InviteCode"},
                                             .counting = ECounting::AsCallerSays,
                                             .endsOn = EEndWords::None,
                                             .onReply = OnAcceptFriendInviteCode};
// The second value is a text holding JSON, written by RequestMyFriendChatData.
const BackendCommand kMyFriendChatData{.path = "RequestMyFriendChatData",
                                       .keys = {"ID", "clientLastReadDateDic"},
                                       .counting = ECounting::AsCallerSays,
                                       .onReply = OnMyFriendChatData};
const BackendCommand kSetLastReadDate{.path = "RequestSetLastReadDate",
                                      .keys = {"ID", "FriendID", "lastRecordDate"},
                                      .counting = ECounting::AsCallerSays,
                                      .onReply = OnSetLastReadDate};
const BackendCommand kAllChatMessages{
    .path = "RequestAllChatMessages", .keys = {"ID"}, .counting = ECounting::AsCallerSays, .onReply = OnChatMessages};
const BackendCommand kStackedChatMessages{.path = "RequestStackedChatMessages",
                                          .keys = {"ID", "lastRecordDate"},
                                          .counting = ECounting::AsCallerSays,
                                          .onReply = OnChatMessages};

}  // namespace

// Only sends; the pages change when OnAddFriendReq has read the new lists.
void NodeJSRestfulManager::RequestAddFriendReq(const std::string& ID, const std::string& FriendID) {
    Send(kAddFriendReq, {ID, FriendID});
}
void NodeJSRestfulManager::RequestCancelFriendReq(const std::string& ID, const std::string& FriendID) {
    Send(kCancelFriendReq, {ID, FriendID});
}
void NodeJSRestfulManager::RequestAcceptFriendReq(const std::string& ID, const std::string& FriendID) {
    Send(kAcceptFriendReq, {ID, FriendID});
}
void NodeJSRestfulManager::RequestDenyFriendReq(const std::string& ID, const std::string& FriendID) {
    Send(kDenyFriendReq, {ID, FriendID});
}
void NodeJSRestfulManager::RequestRemoveFriend(const std::string& ID, const std::string& FriendID) {
    Send(kRemoveFriend, {ID, FriendID});
}
void NodeJSRestfulManager::RequestSetFriendBookmark(const std::string& ID, const std::string& FriendID) {
    Send(kSetFriendBookmark, {ID, FriendID});
}
void NodeJSRestfulManager::RequestUnsetFriendBookmark(const std::string& ID, const std::string& FriendID) {
    Send(kUnsetFriendBookmark, {ID, FriendID});
}
void NodeJSRestfulManager::RequestAddFriend(const std::string&, const std::string&, bool) {
    // The older search's menu follows it with the friend list; the command itself sends nothing.
}
void NodeJSRestfulManager::RequestFriendsList(const std::string& ID, bool isCount) {
    Send(kFriendsList, {ID}, isCount);
}
void NodeJSRestfulManager::RequestSearchFriends(const std::string& ID, const std::string& FriendNickname) {
    Send(kSearchFriends, {ID, FriendNickname});
}
void NodeJSRestfulManager::RequestGenerateFriendInviteCode(const std::string& ID) {
    Send(kGenerateFriendInviteCode, {ID});
}
void NodeJSRestfulManager::RequestAcceptFriendInviteCode(const std::string& ID, const std::string& InviteCode,
                                                         bool isCount) {
    Send(kAcceptFriendInviteCode, {ID, InviteCode}, isCount);
}

void NodeJSRestfulManager::RequestMyFriendChatData(const std::string& ID,
                                                   const OrderedMap<std::string, std::string>& lastReadDates,
                                                   bool isCount) {
    // Starts as an object, so that an empty map is written as {}. A single friend B with date D
    // gives {"B":"D"}.
    Json dates = Json::Object();
    for (const auto& [friendId, date] : lastReadDates) {
        Log::Info("{0} : {1}", friendId, date);
        dates.Set(friendId, date);
    }
    // The map travels as the text of its JSON, not as a nested object.
    Send(kMyFriendChatData, {ID, dates.Write()}, isCount);
}
// The date is sent as given, with no check here; the backend can refuse it with ERR_INVALID_DATE,
// which the reply handler logs.
void NodeJSRestfulManager::RequestSetLastReadDate(const std::string& ID, const std::string& FriendID,
                                                  const std::string& lastRecordDate, bool isCount) {
    Send(kSetLastReadDate, {ID, FriendID, lastRecordDate}, isCount);
}
void NodeJSRestfulManager::RequestAllChatMessages(const std::string& ID, bool isCount) {
    Send(kAllChatMessages, {ID}, isCount);
}
void NodeJSRestfulManager::RequestStackedChatMessages(const std::string& ID, const std::string& lastRecordDate,
                                                      bool isCount) {
    Log::Info("RequestStackedChatMessage ID({0}) LastRecordDate({1})", ID, lastRecordDate);
    Send(kStackedChatMessages, {ID, lastRecordDate}, isCount);
}

}  // namespace duelgate
