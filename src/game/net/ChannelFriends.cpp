// The channel's part of friendship: chat lines and emoticons, the friendship messages, and friend-match invitations.
#include "game/backend/BackendCommand.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/FriendMatchRecords.h"
#include "game/net/NetworkManager.h"
#include "game/net/SocketIOManager_Login.h"
#include "game/ui/community/CommunityUI_AddFriendPage.h"
#include "game/ui/community/CommunityUI_ChatUI_New.h"
#include "game/ui/community/UIManager_Community.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/UIManager_ForwardCanvas.h"
#include "game/ui/lobby/LobbyManager.h"
#include "platform/collections/Lists.h"
#include "platform/device/AppInfo.h"
#include "platform/log/Log.h"
#include "platform/scene/Scenes.h"
#include "platform/text/Format.h"

namespace duelgate {
namespace {

// None of these requests names a watch, so the handlers of their answers have no time-out check to
// stop.
constexpr SentEvent kSendMessage{.name = "SendMessageToFriend", .checksReachability = true};
constexpr SentEvent kSendEmoticon{.name = "SendEmoticonToFriend", .checksReachability = true};
constexpr SentEvent kRequestFriendship{.name = "RequestFriendship", .checksReachability = true};
constexpr SentEvent kRequestFriendMatch{.name = "RequestFriendMatch", .checksReachability = true};
constexpr SentEvent kCancelFriendMatch{.name = "RequestCancelFriendMatch", .checksReachability = true};
constexpr SentEvent kAcceptFriendMatch{.name = "RequestAcceptFriendMatch", .checksReachability = true};

// Gives one object for each measured region, all with the same PlayerId: two regions make two
// entries. Without the canvas the array is empty and the request still goes out with it.
Json PlayerLatencies() {
    Json latencies = Json::Array();
    if (const Ref<UIManager_ForwardCanvas> canvas = UIManagerBase::GetManager<UIManager_ForwardCanvas>()) {
        for (const LatencyInfo& latency : canvas->LatencyInfos()) {
            latencies.Add({{"LatencyInMilliseconds", latency.latencyMs},
                           {"PlayerId", UserInfo::Instance().Id},
                           {"RegionIdentifier", latency.regionName}});
        }
    }
    return latencies;
}

/// The fleet's queue and session names of a friend match, by the backend that the hub talks to.
std::pair<std::string, std::string> FriendMatchNames() {
    // Without a hub the development server is assumed, which falls to the default case and gives
    // the DEV names. A new backend that needs a queue of its own needs a case here, or it gets the
    // DEV names too.
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    switch (hub ? hub->connectTargetServer : EConnectTargetServer::DevServer) {
        case EConnectTargetServer::QAServer:
        case EConnectTargetServer::QUIBRENNA_QAServer: return {"QAQueueDefault", "QAFriendMatch"};
        case EConnectTargetServer::QUIBRENNA_REALServer_A: return {"REALAQueueDefault", "REALAFriendMatch"};
        case EConnectTargetServer::QUIBRENNA_REALServer_B: return {"REALBQueueDefault", "REALBFriendMatch"};
        default: return {"DEVQueueDefault", "DEVFriendMatch"};
    }
}

// The pointer is borrowed from the store, which owns the object. It is null without a store, so
// fetch it anew in each handler instead of keeping it.
FriendChatDataManager* ChatStore() {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    return store ? &store->MyFriendChatDataMg() : nullptr;
}

Ref<CommunityUI_ChatUI_New> ChatWindow() {
    FriendChatDataManager* chats = ChatStore();
    return chats ? chats->MyChatUI() : nullptr;
}

/// The window that sent the invitation, or, once the registry has let it go, the community page's own.
Ref<CommunityUI_ChatUI_New> InvitingWindow() {
    // Two tests, because the registry may have no entry at all or an entry whose reference is
    // empty. Either way the community page's window is used.
    if (const auto registered = FindRegistered<Ref<CommunityUI_ChatUI_New>>(CommunityUI_ChatUI_New::kRegistryName);
        registered && *registered) {
        return *registered;
    }
    return ChatWindow();
}

void ShowText(std::string_view textNo) {
    ForwardCanvasHelper::ShowMessageByTextNo(textNo, 1);
}

// Here the deciphered text is the placement id itself, not JSON. A status word deciphers to
// nothing and starts no match, and neither does an id that arrives outside the lobby.
void StartFriendMatch(const ChannelMessage& message) {
    const std::string placementId = message.Deciphered();
    if (placementId.empty()) return;
    Log::Info("PlacementId : {0}", placementId);
    if (!Scenes::IsLoaded("LobbyMain")) return;
    if (const Ref<LobbyManager> lobby = LobbyManager::Instance()) lobby->StartFriendMatch(placementId);
}

/// Clears the chat window's invitation, then shows the text; without a window neither.
bool ClearInvitation(std::string_view textNo = {}) {
    // Takes the community page's window only, not the registered one that InvitingWindow prefers.
    // The result tells whether there was a window to clear.
    const Ref<CommunityUI_ChatUI_New> window = ChatWindow();
    if (!window) {
        Log::Error("ChatListPanel Error");
        return false;
    }
    window->RequestFriendMatchResult();
    if (!textNo.empty()) ShowText(textNo);
    return true;
}

// Answers the player's own invitation. It ends in one of three ways: a known refusal with its
// text, an accepted invitation whose response goes to the window, or a general refusal for all the
// rest. In each of them the window has to be told, since it is waiting.
void OnRequestFriendMatchResult(SocketIOManager_Login&, const ChannelMessage& reply) {
    Log::Info("RequestFriendMatchResult : {0}", reply.text);
    // Built once, at the first reply. Words in one row share a text: ERR_ENGAGED_STATUS and
    // ERR_DISCONNECTED both show 00344. The views point at string literals, which live as long as
    // the program.
    static const std::vector<std::pair<std::vector<std::string_view>, std::string_view>> kRefusals = {
        {{"ERR_DB", "ERR_MISMATCH_VERSION", "ERR_CANNOT_MATCHING"}, "00349"},
        {{"ERR_LACK_CARD"}, "00046"},
        {{"ERR_UNAVAILABLE_CARD_IN_DECK"}, "00073"},
        {{"ERR_NOT_EXIST_FRIEND"}, "00348"},
        {{"ERR_ENGAGED_STATUS", "ERR_DISCONNECTED"}, "00344"},
    };
    const Ref<CommunityUI_ChatUI_New> window = InvitingWindow();
    const auto notFound = [] {
        Log::Error("{0} : RequestFriendMatchResult, CommunityUI_ChatUI not found.", "SocketIOManager_Login");
    };
    for (const auto& [words, textNo] : kRefusals) {
        if (!Lists::Contains(words, std::string_view(reply.text))) continue;
        // Comes before ShowText, so that no refusal is shown when there is no window to take it.
        if (!window) return notFound();
        ShowText(textNo);
        return window->RequestFriendMatchResult(false, std::nullopt);
    }
    const std::string plain = reply.Deciphered();
    std::optional<RequestFriendMatchResponse> response;
    // A status word that the table lacks deciphers to nothing. It skips the parsing and its
    // warning, leaves the response empty and ends in the general refusal.
    if (!plain.empty()) {
        response = TryFromJson<RequestFriendMatchResponse>(plain);
        if (!response) Log::Warning("RequestFriendMatchResult is unreadable.");
    }
    Log::Info("RequestFriendMatchResult 2");
    if (!window) return notFound();
    // EMatchType{} is the enum's zero value. A status of 0 hands the response to the window; a
    // status of 1 is readable but still falls through to the refusal with text 00344.
    if (response && response->status == EMatchType{}) {
        Log::Info("status:{0}, sendDate:{1}, guid:{2}", response->status, response->sendDate, response->guid);
        return window->RequestFriendMatchResult(true, response);
    }
    // Whatever cannot be read refuses the invitation, which would otherwise wait without a guid.
    ShowText("00344");
    window->RequestFriendMatchResult(false, std::nullopt);
}

void OnCancelFriendMatchResult(SocketIOManager_Login&, const ChannelMessage& reply) {
    Log::Info("RequestCancelFriendMatchResult : {0}", reply.text);
    // The withdrawal is done on this side whatever the backend says: its item went as it was pressed, so a window
    // still waiting after another answer would have nothing left to press, and could never be closed.
    ClearInvitation();
}

void OnPushCancelledFriendMatch(SocketIOManager_Login&, const ChannelMessage& push) {
    Log::Info("PushCancelledFriendMatchResult : {0}", push.text);
    // Ends a push that has nothing to decipher without the error below, which is kept for a
    // document of the wrong shape.
    if (push.Deciphered().empty()) return;
    const auto cancelled = TryFromJson<PushCancelledFriendMatchResponse>(push.Deciphered());
    if (!cancelled) return Log::Error("Res Error ");
    Log::Info("cancelledType:{0}", cancelled->cancelledType);
    // DISCONNECTED has its own text and every other type shows 00350. The text is shown even if
    // there is no chat store to clear.
    ShowText(cancelled->cancelledType == EMatchCancelledType::DISCONNECTED ? "00342" : "00350");
    // The push names its invitation, so the store is told the guid. ClearInvitation could not tell
    // one invitation from another.
    if (FriendChatDataManager* chats = ChatStore()) chats->ClearMatchRequest(cancelled->guid);
}

// Answers the player's reply to an invitation. The first group of words closes the invitation
// without a text, the next three close it with one, and anything else is taken as an enciphered
// placement id.
void OnAcceptFriendMatchResult(SocketIOManager_Login&, const ChannelMessage& reply) {
    // The SUCCEED words belong with the errors here: they confirm that the reply was taken, but
    // carry no placement id to start a match with.
    if (reply.IsAnyOf({"ERR_DB", "ERR_MISMATCH_KEY", "ERR_TIMED_OUT", "ERR_FAILED_PLACEMENT", "SUCCEED_DENIED",
                       "SUCCEED_TIMED_OUT", "SUCCEED_ABANDONED"})) {
        ClearInvitation();
        return Log::Info("RequestAcceptFriendMatchResult : {0}", reply.text);
    }
    // The cast drops the bool of ClearInvitation, which lets a handler without a result return the
    // call in one line.
    if (reply.Is("ERR_CANNOT_MATCHING")) return (void)ClearInvitation("00349");
    if (reply.Is("ERR_LACK_CARD")) return (void)ClearInvitation("00046");
    if (reply.Is("ERR_UNAVAILABLE_CARD_IN_DECK")) return (void)ClearInvitation("00073");
    // The invitation is not cleared on this path, unlike in OnPushAcceptFriendMatchResult, which
    // clears it before starting.
    StartFriendMatch(reply);
}

void OnPushAcceptFriendMatchResult(SocketIOManager_Login&, const ChannelMessage& push) {
    Log::Info("PushAcceptFriendMatchResult : {0}", push.text);
    // Both deck errors share 00076 here, whereas OnAcceptFriendMatchResult tells them apart as
    // 00046 and 00073. Keep the two lists separate when a text changes.
    static const std::vector<std::pair<std::vector<std::string_view>, std::string_view>> kEnds = {
        {{"ERR_CANNOT_MATCHING"}, "00349"},         {{"ERR_LACK_CARD", "ERR_UNAVAILABLE_CARD_IN_DECK"}, "00076"},
        {{"ERR_FAILED_PLACEMENT"}, "00341"},        {{"ERR_DISCONNECTED"}, "00342"},
        {{"ERR_DENIED", "ERR_ABANDONED"}, "00343"}, {{"ERR_TIMED_OUT"}, "00344"},
    };
    for (const auto& [words, textNo] : kEnds) {
        if (Lists::Contains(words, std::string_view(push.text))) return (void)ClearInvitation(textNo);
    }
    // No refusal matched, so the wait is over. Clearing comes first and does not depend on the
    // start, which may still end early if the text holds no placement id or the lobby is not
    // loaded.
    ClearInvitation();
    StartFriendMatch(push);
}

void OnPushChatMessage(SocketIOManager_Login&, const ChannelMessage& push) {
    if (push.Deciphered().empty()) return;
    const auto entry = TryFromJson<FriendChatData>(push.Deciphered());
    if (!entry) return Log::Warning("PushChatMessage is unreadable.");
    Log::Info(
        "senderId({0}), senderNickname({1}), recverId({2}), recverNickname({3}), dataType({4}), msgJson({5}), "
        "sendDate({6})",
        entry->senderId, entry->senderNickname, entry->recverId, entry->recverNickname, entry->dataType, entry->msgJson,
        entry->sendDate);
    // The entry goes only to the store, not to a window directly. Without a store the line is
    // dropped after it was logged.
    if (FriendChatDataManager* chats = ChatStore()) chats->AddData(*entry);
}

std::string FriendFields(const FriendData::S2CData& info) {
    return Format("{0},{1},{2},{3},{4},{5},{6} ", info.id, info.nickname, info.rankScore, info.mainCard,
                  info.isBookmarked, info.isConnected, info.lastConnectDate.ToText());
}

/// A refusal of the player's own request, or an acceptance of it, names nobody who asked the player.
void RemoveRequest(LobbyDataManager& store, const std::string& id) {
    // The list is searched first, so that the store is asked to remove only an id that it holds.
    if (std::ranges::any_of(store.requestedDatas,
                            [&](const RequestedFriendData& request) { return request.id == id; })) {
        store.RemoveRequestedFriendData(id);
    }
}

bool IsShown(const Ref<UIBase>& page) {
    // A missing page counts as hidden, which lets callers pass an empty reference when there is no
    // community screen.
    return page && page->IsActiveInHierarchy();
}

// Carries a change of friendship made by the other side to three places: the store's lists, the
// panels on screen and the badges. The store comes first, so the change is kept even when no page
// is there to show it.
void OnPushFriendshipMessage(SocketIOManager_Login&, const ChannelMessage& push) {
    const std::string plain = push.Deciphered();
    if (plain.empty()) return;
    const auto message = Json::TryParse(plain);
    if (!message || !message->IsObject()) return Log::Warning("PushFriendshipMessage is unreadable.");
    const Json& statusValue = (*message)["Status"];
    // A status that is not an integer becomes empty and is refused below together with the
    // unreadable ones.
    const auto status = statusValue.IsInteger() ? std::optional(statusValue.As<int>()) : std::nullopt;
    // TryFromJson works on text, so the nested object is written out again before it is read as
    // friend data.
    const auto info = TryFromJson<FriendData::S2CData>((*message)["FriendInfo"].Write());
    if (!LobbyManager::Instance()) return;
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    if (!store) return;
    // Limits the cast below to the range 1 to 3. A status of 0 or 4 is logged and changes nothing.
    if (!info || !status || *status < 1 || *status > 3) {
        return Log::Info("PushFriendshipMessage(err) : {0}", plain);
    }
    // Without the community screen both pages are empty. The cases below then update the store and
    // leave the panels alone.
    const auto community = store->MyFriendChatDataMg().CommunityMng();
    const Ref<CommunityUI_AddFriendPage> addPage = community ? community->AddFriendPage() : nullptr;
    const Ref<CommunityUI_ListPage> listPage = community ? community->ListPage() : nullptr;
    UserClientInfo& badges = store->UserClientInfos();
    Log::Info(FriendFields(*info));

    switch (static_cast<EFriendshipStatusType>(*status)) {
        case EFriendshipStatusType::ADD:
            store->requestedDatas.emplace_back(*info);
            if (!addPage) return;
            // With the page hidden there is no panel to redraw, so the badge is broadcast instead.
            // The return also skips the UpdateUserInfo call at the end, which is meant for the
            // cases that break out of the switch.
            if (!IsShown(addPage)) {
                if (badges.isLoaded()) badges.Broadcast(EUserInfoType::FRIEND_REQUESTED_INFO);
                return;
            }
            Log::Info("Add requested data");
            if (const auto panel = addPage->RequestedPanel()) {
                // The panel gets an object of its own. A later change to the store's entry does
                // not reach it, so both have to be updated.
                panel->RequestedDatas().push_back(std::make_shared<FriendData>(*info));
                panel->UpdateUI();
            }
            break;
        case EFriendshipStatusType::ACCEPT:
            RemoveRequest(*store, info->id);
            // The new friend is a friend at once, so that the chat with them opens unlocked.
            if (!store->IsStillFriend(info->id)) store->friendListDatas.push_back(std::make_shared<FriendData>(*info));
            // Runs for someone who was already a friend as well, so their main card follows the
            // push.
            store->SetMainCardList(info->id, info->mainCard);
            // Only the page on screen is touched: the add page loses the request that was just
            // accepted, or else the list page gains the friend.
            if (IsShown(addPage)) {
                if (const auto panel = addPage->RequestPanel()) {
                    panel->RemoveItem(info->id);
                    panel->UpdateUI();
                }
            } else if (IsShown(listPage) && listPage->FriendListPanel()) {
                listPage->FriendListPanel()->FriendlistData().push_back(std::make_shared<FriendData>(*info));
                listPage->FriendListPanel()->UpdateUI();
            }
            break;
        case EFriendshipStatusType::REFUSE:
            RemoveRequest(*store, info->id);
            // A refusal is also a withdrawn request, which the received panel shows.
            if (IsShown(addPage)) {
                // The push does not say whose request has ended, so the id is removed from the
                // panels of both sent and received requests.
                if (const auto panel = addPage->RequestPanel()) {
                    panel->RemoveItem(info->id);
                    panel->UpdateUI();
                }
                if (const auto panel = addPage->RequestedPanel()) {
                    panel->RemoveItem(info->id);
                    panel->UpdateUI();
                }
            }
            break;
    }
    // Comes last, once the store's lists have changed, and only for badges that are already
    // loaded.
    if (badges.isLoaded()) badges.UpdateUserInfo(EUserInfoType::FRIEND_REQUESTED_INFO, true);
}

// Confirms what the player did through RequestFriendship. Adding is only logged, while accepting
// and refusing also refresh the add page.
void OnRequestFriendshipResult(SocketIOManager_Login&, const ChannelMessage& reply) {
    const auto community = ChatStore() ? ChatStore()->CommunityMng() : nullptr;
    const Ref<CommunityUI_AddFriendPage> addPage = community ? community->AddFriendPage() : nullptr;
    if (reply.Is("ERR_DB")) return Log::Info("PushFriendshipMessage(err_db) : {0}", reply.text);
    if (reply.Is("FRIENDSHIP_ADD_RESULT")) return Log::Info("RequestFriendshipResult(ADD) : {0}", reply.text);
    if (reply.Is("FRIENDSHIP_ACCEPT_RESULT")) {
        Log::Info("RequestFriendshipResult(ACCEPT) : {0}", reply.text);
        // Only a page that is already on screen is opened again, so a late answer does not bring
        // it up over another screen.
        if (IsShown(addPage)) addPage->Open();
    } else if (reply.Is("FRIENDSHIP_REFUSE_RESULT")) {
        if (IsShown(addPage)) addPage->Open();
        Log::Info("RequestFriendshipResult(REFUSE) : {0}", reply.text);
    }
}

// The handlers that touch windows or the store take the main-thread place. The last two only log,
// so they can run on the socket thread; they name their fields in order to skip onMainThread.
const ReceivedEvents kEvents = {
    {"RequestFriendMatchResult", OnRequestFriendMatchResult},
    {"RequestCancelFriendMatchResult", OnCancelFriendMatchResult},
    {"PushCancelledFriendMatch", OnPushCancelledFriendMatch},
    {"RequestAcceptFriendMatchResult", OnAcceptFriendMatchResult},
    {"PushAcceptFriendMatchResult", OnPushAcceptFriendMatchResult},
    {"PushChatMessage", OnPushChatMessage},
    {"PushFriendshipMessage", OnPushFriendshipMessage},
    {"RequestFriendshipResult", OnRequestFriendshipResult},
    {.name = "SendMessageToFriendResult", .onSocketThread = OnlyLog},
    {.name = "SendEmoticonToFriendResult", .onSocketThread = OnlyLog},
};

}  // namespace

void SocketIOManager_Login::SendMessageToFriend(std::string id, std::string friendId, std::string message) {
    Send(kSendMessage, {{"ID", std::move(id)}, {"FriendID", std::move(friendId)}, {"Message", std::move(message)}});
}

void SocketIOManager_Login::SendEmoticonToFriend(std::string id, std::string friendId, std::string emoticonId) {
    Send(kSendEmoticon,
         {{"ID", std::move(id)}, {"FriendID", std::move(friendId)}, {"EmoticonID", std::move(emoticonId)}});
}

// One request serves for asking, accepting and refusing, and the status tells them apart. The
// backend answers each with its own word, which OnRequestFriendshipResult sorts out.
void SocketIOManager_Login::RequestFriendship(std::string id, std::string friendId, EFriendshipStatusType status) {
    Log::Info("CRequestFriendship()");
    Send(kRequestFriendship, {{"ID", std::move(id)}, {"FriendID", std::move(friendId)}, {"Status", status}});
}

// The version goes along because the backend may refuse with ERR_MISMATCH_VERSION, which
// OnRequestFriendMatchResult shows as 00349.
void SocketIOManager_Login::RequestFriendMatch(std::string id, std::string friendId) {
    Send(kRequestFriendMatch, {{"ID", std::move(id)},
                               {"FriendID", std::move(friendId)},
                               {"Version", AppInfo::Version()},
                               {"PlayerLatencies", PlayerLatencies()}});
}

void SocketIOManager_Login::RequestCancelFriendMatch(std::string id, std::string guid) {
    Send(kCancelFriendMatch, {{"ID", std::move(id)}, {"guid", std::move(guid)}});
}

void SocketIOManager_Login::RequestAcceptFriendMatch(std::string id, std::string friendId, std::string guid,
                                                     EAcceptStatusType status) {
    // Has to stay ahead of the payload, which moves the strings out and leaves them with
    // unspecified contents.
    Log::Info("ID {0} FriendID {1} Guid {2} Status {3}", id, friendId, guid, status);
    Json payload{{"ID", std::move(id)},
                 {"FriendID", std::move(friendId)},
                 {"guid", std::move(guid)},
                 {"Status", status},
                 {"PlayerLatencies", PlayerLatencies()}};
    // Only an acceptance leads to a match, so only then are the queue and session named. On
    // QAServer it adds QAQueueDefault and QAFriendMatch, making seven fields; any other status
    // sends the five above.
    if (status == EAcceptStatusType::ACCEPTED) {
        const auto [queueName, sessionName] = FriendMatchNames();
        payload.Set("GameSessionQueueName", queueName);
        payload.Set("GameSessionName", sessionName);
    }
    Send(kAcceptFriendMatch, std::move(payload));
}

}  // namespace duelgate
