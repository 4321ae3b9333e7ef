// What the lobby asks for as it starts: the invitation, friends and their chat, the timed quest, attendance, the Zir
// inbox and the shop's lists.
#include "game/backend/ApproveItem.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/lobby/MainLobbyUI_TimeBox.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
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

void OnMyTimeQuest(NodeJSRestfulManager&, const BackendReply& reply) {
    if (reply.Is("ERR_NO_SUCCEED")) return reply.Note();
    const std::optional<Json> answer = reply.Document();
    const Ref<LobbyDataManager> lobby = Lobby(reply);
    if (!answer || !lobby) return;
    lobby->SetTimeQuestData(reply.Need<TimeQuestData>(*answer, "TimeQuestInfo"));
    // PENDING: a "Reward" opens its box on the reward screen, with the box and the badges, with the reward screen.
    if (const auto tile = FindRegistered<Ref<MainLobbyUI_TimeBox>>("TimeQuest"); tile && *tile) {
        (*tile)->RequestTimeQuestResult(true);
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
