// The Zir inbox: its pages of notices, deletion, and the claims of gifts, coupons, bought gems, limited packages and
// the Zir buff, whose rewards wait in the lobby's queue for the reward screen.
#include "game/backend/ApproveItem.h"
#include "game/backend/EmoticonInventoryDataResponse_New.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/ui/community/CommunityUI_ChatPage.h"
#include "game/ui/community/CommunityUI_ZirInbox.h"
#include "game/ui/community/UIManager_Community.h"
#include "game/ui/community/ZirBuffPopUpUI.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/shop/RewardContents.h"
#include "game/ui/shop/TakeRewardUI.h"
#include "platform/log/Log.h"
#include "platform/text/Format.h"

namespace duelgate {
namespace {

using Notice = ZirChatGroupData::Notice;

Ref<LobbyDataManager> Store() {
    return LobbyDataManager::Instance();
}

// Does nothing until the store exists and its client infos are loaded, so callers need no checks
// of their own. Handlers call it after changing the data, so that listeners find the new state.
void TellBadge(EUserInfoType type) {
    const Ref<LobbyDataManager> store = Store();
    if (store && store->UserClientInfos().isLoaded()) store->UserClientInfos().Broadcast(type);
}

std::string NoticesLog(const std::vector<Notice>& notices) {
    std::string lines;
    for (const Notice& notice : notices) {
        if (notice) lines += Format("{0} {1} {2}\n", notice->guid, notice->dataType, notice->sendDate);
    }
    return lines;
}

// The list is fetched with Need here, whereas the stacked and monthly handlers fall back to an
// empty list when theirs is absent.
void OnAllZirNotifications(NodeJSRestfulManager&, const BackendReply& reply) {
    const auto answer = reply.Document();
    const Ref<LobbyDataManager> store = Store();
    if (!answer || !store) return;
    const auto notices = reply.Need<std::vector<Notice>>(*answer, "notificationList");
    store->ZirChatDataMg().AddData(notices);
    Log::Info(NoticesLog(notices));
}

// This reply names its list "messageList", not "notificationList" as the other two do. Its approve
// items go into the chat data along with the notices, while the monthly handler only logs them.
void OnStackedZirNotifications(NodeJSRestfulManager&, const BackendReply& reply) {
    const auto answer = reply.Document();
    const Ref<LobbyDataManager> store = Store();
    if (!answer || !store) return;
    Log::Info(answer->Write());
    const auto notices = answer->GetOr<std::vector<Notice>>("messageList", {});
    store->ZirChatDataMg().AddData(notices, answer->GetOr<std::vector<ApproveItem>>("approveItemList", {}));
    Log::Info(NoticesLog(notices));
}

void OnMonthlyZirNotifications(NodeJSRestfulManager&, const BackendReply& reply) {
    const auto answer = reply.Document();
    const Ref<LobbyDataManager> store = Store();
    if (!answer || !store) return;
    const auto notices = answer->GetOr<std::vector<Notice>>("notificationList", {});
    store->ZirChatDataMg().AddData_First(notices);
    Log::Info(NoticesLog(notices));
    for (const ApproveItem& item : answer->GetOr<std::vector<ApproveItem>>("approveItemList", {})) {
        Log::Info("{0} {1}", item.ItemGUID, item.ReturnStatus);
    }
    TellBadge(EUserInfoType::ZIR_NOTICE_INFO);
}

// The reply is only logged; the notice is not taken out of the local inbox here.
void OnDeleteZirNotification(NodeJSRestfulManager&, const BackendReply& reply) {
    Log::Info("respon  : {0}", reply.Deciphered());
}

void OnZirGiftRemainCount(NodeJSRestfulManager&, const BackendReply& reply) {
    Log::Info("RequestZirGiftRemainCount Response : {0}", reply.text);
}

// Follows the chain from the store through community, chat page and panel to the chat window. A
// null at one link carries on to the end, so the caller has a single null to test.
Ref<CommunityUI_ZirChatUI> InboxWindow() {
    const Ref<LobbyDataManager> store = Store();
    const Ref<UIManager_Community> community = store ? store->MyFriendChatDataMg().CommunityMng() : nullptr;
    const Ref<CommunityUI_ChatPage_New> page = community ? community->MyChatPage() : nullptr;
    const Ref<CommunityUI_ZirPanel> panel = page ? page->ZirChatListPanel() : nullptr;
    return panel ? panel->ZirChatUI() : nullptr;
}

// Runs first in both claim handlers, before their early returns, so that a refused or unreadable
// answer lowers the window's request count just as a successful one does.
void ClaimAnswered() {
    NodeJSRestfulManager::ZirClaimAnswered();
}

void AddCards(const Json& updated) {
    UserInfo& user = UserInfo::Instance();
    for (const InventoryCardData& card : updated.GetOr<std::vector<InventoryCardData>>("cardInventory", {})) {
        user.inventory.IncludeCard(card, true);
    }
}

void SetMoney(const Json& updated) {
    UserInfo& user = UserInfo::Instance();
    // The amounts are totals to be set, not added. A missing field leaves the old amount standing
    // instead of turning it into 0: an object with only a Gold of 500 sets the magic ink to 500
    // and does not touch the cash.
    if (updated.Contains("Cash")) user.SetCash(updated.Get<int>("Cash"));
    if (updated.Contains("Gold")) user.SetMagicInk(updated.Get<int>("Gold"));
}

/// Applies one reward of a claim by its type; answers the badges that it touches.
std::vector<EUserInfoType> Apply(const CS_Reward::RewardData& reward, const Json& updated) {
    UserInfo& user = UserInfo::Instance();
    // The reward's type only selects which parts of the updated object are taken over; the values
    // come from that object and not from the reward. The two money types answer no badge.
    switch (reward.type) {
        case ERewardType::GAMEMONEY:
            if (updated.Contains("Gold")) user.SetMagicInk(updated.Get<int>("Gold"));
            return {};
        case ERewardType::CASH:
            if (updated.Contains("Cash")) user.SetCash(updated.Get<int>("Cash"));
            return {};
        case ERewardType::GET_CARD:
        case ERewardType::GET_PIECE:
            AddCards(updated);
            SetMoney(updated);
            return {EUserInfoType::CARD_INFO};
        case ERewardType::BOX:
            // The box's emoticons reach the inventory when the reward screen shows it.
            for (const auto& emoticon :
                 updated.GetOr<std::vector<EmoticonInventoryDataResponse_New>>("emoticonInventory", {})) {
                Log::Info("{0} {1}", emoticon.ItemNo, emoticon.HasItem);
            }
            AddCards(updated);
            SetMoney(updated);
            return {EUserInfoType::CARD_INFO, EUserInfoType::EMOTICON_INFO};
        // The braces give the reference a scope of its own; without them the jump to default would
        // cross its initialisation, which C++ does not allow.
        case ERewardType::EMOTICON: {
            EmoticonInventory& emoticons = user.emoticonInventory;
            // Cleared first because the object's list is taken as the whole collection; adding to
            // the old one could keep entries that the backend no longer lists.
            emoticons.ClearEmoticons();
            for (const auto& emoticon :
                 updated.GetOr<std::vector<EmoticonInventoryDataResponse_New>>("emoticonInventory", {})) {
                emoticons.AddEmoticons(emoticon.ItemNo, emoticon.HasItem);
            }
            emoticons.SortEmoticons();
            return {EUserInfoType::EMOTICON_INFO};
        }
        // Any other type changes nothing here and touches no badge, but QueueRewards still queues
        // it for display.
        default: return {};
    }
}

/// The rewards of a claim, each with its own state after it, queued for the reward screen from the state before.
void QueueRewards(const std::vector<std::pair<CS_Reward::RewardData, Json>>& rewards) {
    const Ref<LobbyDataManager> store = Store();
    // Taken once, before the first Apply. If two gold rewards bring totals of 150 and 180 to a
    // player with 100, the player ends at 180 and both queue entries carry the snapshot from the
    // time of 100.
    const TakeRewardData before = TakeRewardData::Before();
    for (const auto& [reward, updated] : rewards) {
        Log::Info("DataType : {0}", reward.type);
        // The rewards are applied in the order of the reply, so the totals of the last one stand
        // at the end. This happens even without a store; only the queueing depends on it.
        for (const EUserInfoType badge : Apply(reward, updated)) TellBadge(badge);
        if (store) {
            store->EnqueueZirRewardWaitQueue(
                {before.prevGameMoneyAmount, before.prevCashAmount, before.prevInventory, reward});
        }
    }
}

// A generic error or an unreadable list leaves the notice alone. The three refusals pass its guid
// to ZirUIConfirmedUpdate without giving a reward, and a readable list does so after its rewards
// are applied and queued.
void OnConfirmZirNotificationReward(NodeJSRestfulManager& client, const BackendReply& reply) {
    ClaimAnswered();
    if (reply.IsGeneric()) return reply.Note();
    const std::string guid = reply.request.GetOr<std::string>("guid", "");
    if (reply.IsAnyOf({"ERR_MISMATCH_KEY", "ERR_APPROVING_RETURN", "ERR_APPROVED_RETURN"})) {
        reply.Note();
        return client.ZirUIConfirmedUpdate(guid);
    }
    const auto answer = reply.Read<std::vector<Json>>();
    if (!answer) return;
    Log::Info(Json(*answer).Write());
    Log::Info("{0}", answer->size());
    std::vector<std::pair<CS_Reward::RewardData, Json>> rewards;
    // Each element pairs a reward with the user's state after it. The whole list is read before
    // QueueRewards changes anything.
    for (const Json& element : *answer) {
        rewards.emplace_back(element.Get<CS_Reward::RewardData>("rewardData"), element["updatedObject"]);
    }
    QueueRewards(rewards);
    // Comes after the rewards are queued and before the badge is told, so that listeners find the
    // inbox already updated.
    client.ZirUIConfirmedUpdate(guid);
    TellBadge(EUserInfoType::ZIR_NOTICE_INFO);
}

/// A coupon's reply is a list of reward records, whose goods the backend has already given.
void OnConfirmCoupon(NodeJSRestfulManager& client, const BackendReply& reply) {
    ClaimAnswered();
    if (reply.IsGeneric()) return reply.Note();
    const std::string guid = reply.request.GetOr<std::string>("guid", "");
    if (reply.IsAnyOf({"ERR_MISMATCH_KEY", "ERR_APPROVING_RETURN", "ERR_APPROVED_RETURN"})) {
        reply.Note();
        return client.ZirUIConfirmedUpdate(guid);
    }
    const auto rewards = reply.Read<std::vector<CS_Reward::RewardData>>();
    if (!rewards) return;
    const Ref<LobbyDataManager> store = Store();
    // Must precede the requests below, since they fetch anew the very amounts and cards that this
    // snapshot keeps.
    const TakeRewardData before = TakeRewardData::Before();
    // The goods are the backend's already: the inventory, gold, gems and emoticons are asked for again before any
    // reward is queued, and each reward is shown from the state before.
    const std::string id = reply.request.GetOr<std::string>("ID", "");
    client.RequestCardInventoryArray(id, false);
    client.RequestUserMagicInk(id, false, true);
    client.RequestUserCash(id, false, true);
    client.RequestEmoticonInventoryArray_New(id);
    // Apply is not used here: these records come without an updated object, and the four requests
    // above fetch the new state instead.
    for (const CS_Reward::RewardData& reward : *rewards) {
        Log::Info("ConfirmCoupon : {0} {1}", reward.type, reward.contents);
        if (store) {
            store->EnqueueZirRewardWaitQueue(
                {before.prevGameMoneyAmount, before.prevCashAmount, before.prevInventory, reward});
        }
    }
    client.ZirUIConfirmedUpdate(guid);
    TellBadge(EUserInfoType::ZIR_NOTICE_INFO);
}

void OnZirBuffReward(NodeJSRestfulManager&, const BackendReply& reply) {
    if (reply.Is("ERR_NO_DATA")) return reply.Note();
    const auto answer = reply.Document();
    if (!answer) return;
    // Kept from before AddCards and SetMoney, because the reward screen below receives it beside
    // the card.
    const TakeRewardData before = TakeRewardData::Before();
    const auto card = reply.Need<GetCardData>(*answer, "res");
    const Json& updated = reply.Need<Json>(*answer, "updatedObject");
    Log::Info("{0} {1}", card.cardNo, answer->GetOr("zirbuffCount", 0));
    AddCards(updated);
    SetMoney(updated);
    const auto popUp = FindRegistered<Ref<ZirBuffPopUpUI>>(ZirBuffPopUpUI::kRegistryName);
    // Two tests, as the registry may have no entry or may hold an empty Ref. The cards and the
    // money have been applied by now; leaving here skips the result call, the reward screen and
    // the card badge.
    if (!popUp || !*popUp) {
        return Log::Error("[Error] {0} : {1} ZirBuffPopUpUI is null ref", "NodeJSRestfulManager",
                          "RequestZirBuffReward");
    }
    (*popUp)->RequestZirBuffRewardResult(true);
    const Ref<UIManager_MainLobby> ui = UIManagerBase::GetManager<UIManager_MainLobby>();
    if (const Ref<TakeRewardUI> screen = ui ? ui->RewardUI() : nullptr) screen->SetData(before, card);
    TellBadge(EUserInfoType::CARD_INFO);
}

const BackendCommand kAllZirNotificationData{.path = "RequestAllZirNotificationData",
                                             .keys = {"ID"},
                                             .counting = ECounting::AsCallerSays,
                                             .onReply = OnAllZirNotifications};
const BackendCommand kStackedZirNotificationData{.path = "RequestStackedZirNotificationData",
                                                 .keys = {"ID", "guid", "lastRecordDate"},
                                                 .counting = ECounting::AsCallerSays,
                                                 .onReply = OnStackedZirNotifications};
const BackendCommand kMonthlyZirNotificationData{.path = "RequestMonthlyZirNotificationData",
                                                 .keys = {"ID", "guid", "lastRecordDate"},
                                                 .counting = ECounting::AsCallerSays,
                                                 .onReply = OnMonthlyZirNotifications};
const BackendCommand kDeleteZirNotificationData{.path = "RequestDeleteZirNotificationData",
                                                .keys = {"ID", "guid"},
                                                .counting = ECounting::Uncounted,
                                                .onReply = OnDeleteZirNotification};
const BackendCommand kZirGiftRemainCount{.path = "RequestZirGiftRemainCount",
                                         .keys = {"ID"},
                                         .counting = ECounting::AsCallerSays,
                                         .endsOn = EEndWords::None,
                                         .onReply = OnZirGiftRemainCount};
// OnConfirmZirNotificationReward sorts out the errors itself, generic ones included, because it
// has to lower the request count for them too. It also reads "guid" back from the request, so that
// key must keep its name.
const BackendCommand kConfirmZirNotificationReward{.path = "ConfirmZirNotificationReward",
                                                   .keys = {"ID", "guid"},
                                                   .counting = ECounting::Uncounted,
                                                   .endsOn = EEndWords::None,
                                                   .onReply = OnConfirmZirNotificationReward};
const BackendCommand kConfirmCoupon{.path = "ConfirmCoupon",
                                    .keys = {"ID", "guid"},
                                    .counting = ECounting::Uncounted,
                                    .endsOn = EEndWords::None,
                                    .onReply = OnConfirmCoupon};
const BackendCommand kZirBuffReward{
    .path = "RequestZirBuffReward", .keys = {"ID"}, .counting = ECounting::AsCallerSays, .onReply = OnZirBuffReward};

}  // namespace

void NodeJSRestfulManager::RequestAllZirNotificationData(const std::string& ID, bool isCount) {
    Send(kAllZirNotificationData, {ID}, isCount);
}
// The values follow the order of the command's keys: ID, guid, lastRecordDate. All three are
// strings, so a swap would compile unnoticed.
void NodeJSRestfulManager::RequestStackedZirNotificationData(const std::string& ID, const std::string& guid,
                                                             const std::string& lastRecordDate, bool isCount) {
    Send(kStackedZirNotificationData, {ID, guid, lastRecordDate}, isCount);
}
void NodeJSRestfulManager::RequestMonthlyZirNotificationData(const std::string& ID, const std::string& guid,
                                                             const std::string& lastRecordDate, bool isCount) {
    Send(kMonthlyZirNotificationData, {ID, guid, lastRecordDate}, isCount);
}
void NodeJSRestfulManager::RequestDeleteZirNotificationData(const std::string& ID, const std::string& guid) {
    Send(kDeleteZirNotificationData, {ID, guid});
}
void NodeJSRestfulManager::RequestZirGiftRemainCount(const std::string& ID, bool isCount) {
    Send(kZirGiftRemainCount, {ID}, isCount);
}
void NodeJSRestfulManager::ConfirmZirNotificationReward(const std::string& ID, const std::string& guid) {
    Send(kConfirmZirNotificationReward, {ID, guid});
}
void NodeJSRestfulManager::ConfirmCoupon(const std::string& ID, const std::string& guid) {
    Send(kConfirmCoupon, {ID, guid});
}
void NodeJSRestfulManager::RequestZirBuffReward(const std::string& ID, bool isCount) {
    Send(kZirBuffReward, {ID}, isCount);
}

// With no inbox window there is no count to lower, and the call does nothing.
void NodeJSRestfulManager::ZirClaimAnswered() {
    if (const Ref<CommunityUI_ZirChatUI> window = InboxWindow()) window->DecreaseRequestCount();
}

// Goes through the whole inbox, not just to the first match, so that several notices with the same
// guid are all handled. Removal takes place only while the chat window exists; without the panel
// or the window the matching notices stay in the list.
void NodeJSRestfulManager::ZirUIConfirmedUpdate(const std::string& guid) {
    const Ref<LobbyDataManager> store = Store();
    const auto inbox = store ? store->ZirChatDataMg().ZirChatGroup() : nullptr;
    if (!inbox || inbox->chatDatas.empty()) {
        return Log::Error("[Error] {0} : {1} List null or count 0", "NodeJSRestfulManager", "ZirUIConfirmedUpdate");
    }
    // The store is known to exist here, since a null one would have left inbox null and returned
    // above.
    const Ref<UIManager_Community> community = store->MyFriendChatDataMg().CommunityMng();
    const Ref<CommunityUI_ChatPage_New> page = community ? community->MyChatPage() : nullptr;
    const Ref<CommunityUI_ZirPanel> panel = page ? page->ZirChatListPanel() : nullptr;
    for (size_t index = 0; index < inbox->chatDatas.size(); ++index) {
        // Held by copy and not as a reference into the list, which the removal below changes.
        const Notice notice = inbox->chatDatas[index];
        if (!notice || notice->guid != guid) continue;
        Log::Info("{0} {1}", notice->guid, notice->dataType);
        if (!panel) continue;
        panel->UpdateUI();
        if (const Ref<CommunityUI_ZirChatUI> window = panel->ZirChatUI()) {
            store->ZirChatDataMg().RemoveZirData(notice);
            window->UpdateUI();
            // The next entry moves into the freed place, so the same index is looked at again. For
            // guids A, B, B and a claim of B, index 1 is removed twice and A remains. At index 0
            // the unsigned value wraps, and ++index brings it back to 0.
            --index;
        }
    }
}

}  // namespace duelgate
