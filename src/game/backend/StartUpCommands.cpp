// What the lobby asks for as it starts: the invitation, friends and their chat, the timed quest, attendance, the Zir
// inbox and the shop's lists.
#include "game/app/EventTrackingHelper.h"
#include "game/backend/ApproveItem.h"
#include "game/backend/EmoticonInventoryDataResponse_New.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/backend/OpenTrophyOrBoxResponse.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/lobby/MainLobbyUI_TimeBox.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/shop/TakeRewardUI.h"
#include "platform/log/Log.h"
#include "platform/storage/Preferences.h"

namespace duelgate {
namespace {

Ref<LobbyDataManager> Lobby(const BackendReply& reply) {
    const Ref<LobbyDataManager> lobby = LobbyDataManager::Instance();
    if (!lobby) Log::Warning("{0}, the lobby's data are gone.", reply.command);
    return lobby;
}

void OnAcceptFriendInviteCode(NodeJSRestfulManager&, const BackendReply& reply) {
    // Whatever came of it, the code is not asked for again.
    Preferences::Delete("InviteCode");
    Preferences::Save();
    reply.Note();
    // PENDING: the toasts of "ERR_EXPIRED", "ERR_ALREADY_ADDED", "ERR_EXCEED_FRIENDCOUNT" and "SUCCEED", with friends.
}

void OnFriendsList(NodeJSRestfulManager&, const BackendReply& reply) {
    const std::optional<Json> answer = reply.Document();
    const Ref<LobbyDataManager> lobby = Lobby(reply);
    if (!answer || !lobby) return;
    lobby->SetFriendData(reply.Need<std::vector<FriendData::S2CData>>(*answer, "friendList"));
    lobby->SetRequestedFriendData(reply.Need<std::vector<FriendData::S2CData>>(*answer, "requestedList"));
}

void OnMyFriendChatData(NodeJSRestfulManager&, const BackendReply& reply) {
    const std::optional<std::vector<FriendChatData>> entries = reply.Read<std::vector<FriendChatData>>();
    const Ref<LobbyDataManager> lobby = Lobby(reply);
    if (!entries || !lobby) return;
    FriendChatDataManager& chats = lobby->MyFriendChatDataMg();
    chats.AddDatas(chats.FriendLastDate(), *entries);
}

/// The timed box was opened: what it held goes to the player, and the reward screen shows it, counting from what the
/// player had before.
void TakeTimeBox(const BackendReply& reply, const Json& answer) {
    const Json& box = answer["Reward"];
    const TakeRewardData before = TakeRewardData::Before({.type = ERewardType::BOX, .contents = box.Write()});
    const auto opening = box.As<OpenTrophyOrBoxResponse>();
    const Json& updated = reply.Need<Json>(answer, "updatedObject");
    EventTrackingHelper::TimeQuestCompleteCountTracking(answer.GetOr("ConfirmCount", 0));

    UserInfo& user = UserInfo::Instance();
    for (const InventoryCardData& card : reply.Need<std::vector<InventoryCardData>>(updated, "cardInventory"))
        user.inventory.IncludeCard(card, true);
    user.emoticonInventory.ClearEmoticons();
    for (const auto& emoticon :
         reply.Need<std::vector<EmoticonInventoryDataResponse_New>>(updated, "emoticonInventory"))
        user.emoticonInventory.AddEmoticons(emoticon.ItemNo, emoticon.HasItem);
    user.emoticonInventory.SortEmoticons();
    user.SetCash(reply.Need<int>(updated, "Cash"));
    user.SetMagicInk(reply.Need<int>(updated, "Gold"));

    const auto lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
    if (!lobby || !lobby->RewardUI()) return;
    const Ref<TakeRewardUI> screen = lobby->RewardUI();
    screen->SetData(before);
    screen->BoxUI()->SetBoxData(opening.slotTrophyItemNo);
    screen->Open();
}

void OnMyTimeQuest(NodeJSRestfulManager&, const BackendReply& reply) {
    if (reply.Is("ERR_NO_SUCCEED")) return reply.Note();
    const std::optional<Json> answer = reply.Document();
    const Ref<LobbyDataManager> lobby = Lobby(reply);
    if (!answer || !lobby) return;
    lobby->SetTimeQuestData(reply.Need<TimeQuestData>(*answer, "TimeQuestInfo"));
    if (answer->Contains("Reward")) TakeTimeBox(reply, *answer);
    if (const auto tile = FindRegistered<Ref<MainLobbyUI_TimeBox>>("TimeQuest"); tile && *tile) {
        (*tile)->RequestTimeQuestResult(true);
    }
    if (lobby->UserClientInfos().isLoaded()) {
        lobby->UserClientInfos().Broadcast(EUserInfoType::CARD_INFO);
        lobby->UserClientInfos().Broadcast(EUserInfoType::EMOTICON_INFO);
    }
}

void OnMyAttendList(NodeJSRestfulManager&, const BackendReply& reply) {
    const std::optional<Json> answer = reply.Document();
    const Ref<LobbyDataManager> lobby = Lobby(reply);
    if (!answer || !lobby) return;
    lobby->SetAttendCheckData(answer->As<AttendCheckData>());
}

void OnZirNotifications(NodeJSRestfulManager&, const BackendReply& reply) {
    const std::optional<Json> answer = reply.Document();
    const Ref<LobbyDataManager> lobby = Lobby(reply);
    if (!answer || !lobby) return;
    lobby->ZirChatDataMg().AddData(reply.Need<std::vector<ZirChatGroupData::Notice>>(*answer, "messageList"),
                                   reply.Need<std::vector<ApproveItem>>(*answer, "approveItemList"));
}

void OnCashProductData(NodeJSRestfulManager&, const BackendReply& reply) {
    const std::optional<std::vector<CashProductData>> products = reply.Read<std::vector<CashProductData>>();
    const Ref<LobbyDataManager> lobby = Lobby(reply);
    if (!products || !lobby) return;
    // PENDING: ShopUI_CashPannel::SetCashItemData on the shop page's gem panel, with the shop page.
    lobby->SetCashProductInfoData(*products);
}

void OnLimitedPackageData(NodeJSRestfulManager&, const BackendReply& reply) {
    if (reply.Is("ERR_NO_PACKAGE")) return reply.Note();
    const std::optional<Json> answer = reply.Document();
    const Ref<LobbyDataManager> lobby = Lobby(reply);
    if (!answer || !lobby) return;
    Log::Info("LimitedPackageData : {0}", answer->Write());
    if ((*answer)["Rewards"].IsNull()) return Log::Error("[Error] Package Rewards Null Ref");
    lobby->SetShopPackageData(reply.Need<std::string>(*answer, "ItemNo"), reply.Need<std::string>(*answer, "guid"),
                              reply.Need<std::string>(*answer, "ExpiredDate"),
                              Format("{0}", (*answer)["Price"].Write()), reply.Need<int>(*answer, "Discount"),
                              reply.Need<std::vector<CS_Reward::RewardData>>(*answer, "Rewards"));
}

void OnNextTodayUpdateTime(NodeJSRestfulManager&, const BackendReply& reply) {
    const std::string date = reply.Deciphered();
    const Ref<LobbyDataManager> lobby = Lobby(reply);
    if (date.empty() || !lobby) return;
    lobby->SetNextTodayItemUpdateTime(date);
    if (const Ref<UIManager_MainLobby> ui = UIManagerBase::GetManager<UIManager_MainLobby>()) {
        ui->StartUpdateShopNoticeIcon();
    }
}

void OnConfirmTutorialReward(NodeJSRestfulManager&, const BackendReply& reply) {
    if (reply.IsAnyOf({"ERR_ALREADY_TROPHY_INSERTED", "ERR_ALREADY_CONFIRMED"})) return reply.Note();
    // PENDING: the wooden slot trophy of the first reward and the cards and gems of the last, with the tutorial.
    reply.Note();
}

const BackendCommand kAcceptFriendInviteCode{.path = "RequestAcceptFriendInviteCode",
                                             .keys = {"ID", "InviteCode"},
                                             .counting = ECounting::AsCallerSays,
                                             .endsOn = EEndWords::None,
                                             .onReply = OnAcceptFriendInviteCode};
const BackendCommand kFriendsList{
    .path = "RequestFriendsList", .keys = {"ID"}, .counting = ECounting::AsCallerSays, .onReply = OnFriendsList};
const BackendCommand kMyFriendChatData{.path = "RequestMyFriendChatData",
                                       .keys = {"ID", "clientLastReadDateDic"},
                                       .counting = ECounting::AsCallerSays,
                                       .onReply = OnMyFriendChatData};
const BackendCommand kMyTimeQuest{.path = "RequestMyTimeQuest",
                                  .keys = {"ID", "IsConfirm"},
                                  .counting = ECounting::AsCallerSays,
                                  .onReply = OnMyTimeQuest};
const BackendCommand kMyAttendList{
    .path = "RequestMyAttendList", .keys = {"ID"}, .counting = ECounting::AsCallerSays, .onReply = OnMyAttendList};
const BackendCommand kAllZirNotificationData{.path = "RequestAllZirNotificationData",
                                             .keys = {"ID"},
                                             .counting = ECounting::AsCallerSays,
                                             .onReply = OnZirNotifications};
const BackendCommand kStackedZirNotificationData{.path = "RequestStackedZirNotificationData",
                                                 .keys = {"ID", "guid", "lastRecordDate"},
                                                 .counting = ECounting::AsCallerSays,
                                                 .onReply = OnZirNotifications};
const BackendCommand kCashProductData{
    .path = "RequestCashProductData", .keys = {}, .counting = ECounting::AsCallerSays, .onReply = OnCashProductData};
const BackendCommand kLimitedPackageData{.path = "RequestLimitedPackageData",
                                         .keys = {"ID"},
                                         .counting = ECounting::AsCallerSays,
                                         .onReply = OnLimitedPackageData};
const BackendCommand kNextTodayUpdateTime{.path = "RequestNextTodayUpdateTime",
                                          .keys = {"ID"},
                                          .counting = ECounting::AsCallerSays,
                                          .onReply = OnNextTodayUpdateTime};
const BackendCommand kConfirmTutorialReward{.path = "ConfirmTutorialReward",
                                            .keys = {"ID", "rewardType"},
                                            .counting = ECounting::AsCallerSays,
                                            .onReply = OnConfirmTutorialReward};

}  // namespace

void NodeJSRestfulManager::RequestAcceptFriendInviteCode(const std::string& ID, const std::string& InviteCode,
                                                         bool isCount) {
    Send(kAcceptFriendInviteCode, {ID, InviteCode}, isCount);
}

void NodeJSRestfulManager::RequestFriendsList(const std::string& ID, bool isCount) {
    Send(kFriendsList, {ID}, isCount);
}

void NodeJSRestfulManager::RequestMyFriendChatData(const std::string& ID,
                                                   const OrderedMap<std::string, std::string>& lastReadDates,
                                                   bool isCount) {
    Json dates = Json::Object();
    for (const auto& [friendId, date] : lastReadDates) dates.Set(friendId, date);
    Send(kMyFriendChatData, {ID, dates}, isCount);
}

void NodeJSRestfulManager::RequestMyTimeQuest(const std::string& ID, bool IsConfirm, bool isCount) {
    Send(kMyTimeQuest, {ID, IsConfirm}, isCount);
}

void NodeJSRestfulManager::RequestMyAttendList(const std::string& ID, bool isCount) {
    Send(kMyAttendList, {ID}, isCount);
}

void NodeJSRestfulManager::RequestAllZirNotificationData(const std::string& ID, bool isCount) {
    Send(kAllZirNotificationData, {ID}, isCount);
}

void NodeJSRestfulManager::RequestStackedZirNotificationData(const std::string& ID, const std::string& guid,
                                                             const std::string& lastRecordDate, bool isCount) {
    Send(kStackedZirNotificationData, {ID, guid, lastRecordDate}, isCount);
}

void NodeJSRestfulManager::RequestCashProductData(bool isCount) {
    Send(kCashProductData, {}, isCount);
}

void NodeJSRestfulManager::RequestLimitedPackageData(const std::string& ID, bool isCount) {
    Send(kLimitedPackageData, {ID}, isCount);
}

void NodeJSRestfulManager::RequestNextTodayUpdateTime(const std::string& ID, bool isCount) {
    Send(kNextTodayUpdateTime, {ID}, isCount);
}

void NodeJSRestfulManager::ConfirmTutorialReward(const std::string& ID, ETutorialRewardType rewardType, bool isCount) {
    Send(kConfirmTutorialReward, {ID, static_cast<int>(rewardType)}, isCount);
}

}  // namespace duelgate
