// What the lobby asks for as it starts: the timed quest, attendance and the shop's lists. Friends, their chat and the
// Zir inbox have files of their own.
#include "game/app/EventTrackingHelper.h"
#include "game/backend/ApproveItem.h"
#include "game/backend/EmoticonInventoryDataResponse_New.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/backend/OpenTrophyOrBoxResponse.h"
#include "game/backend/ShopResponses.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/tutorial/ETutorialStep.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/lobby/LobbyManager.h"
#include "game/ui/lobby/MainLobbyUI_TimeBox.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/shop/ShopMoneyPanels.h"
#include "game/ui/shop/TakeRewardUI.h"
#include "game/ui/shop/UIManager_Shop.h"
#include "platform/log/Log.h"
#include "platform/storage/Preferences.h"

namespace duelgate {
namespace {

// Hands back null after a warning that names the command, so each handler still tests the result
// before it stores anything.
Ref<LobbyDataManager> Lobby(const BackendReply& reply) {
    const Ref<LobbyDataManager> lobby = LobbyDataManager::Instance();
    if (!lobby) Log::Warning("{0}, the lobby's data are gone.", reply.command);
    return lobby;
}

/// The timed box was opened: what it held goes to the player, and the reward screen shows it, counting from what the
/// player had before.
void TakeTimeBox(const BackendReply& reply, const Json& answer) {
    const Json& box = answer["Reward"];
    // Taken ahead of the writes to `UserInfo` below: the reward screen counts up from these
    // amounts, and a later snapshot would already hold the new totals. The box itself travels
    // along as JSON text.
    const TakeRewardData before = TakeRewardData::Before({.type = ERewardType::BOX, .contents = box.Write()});
    const auto opening = box.As<OpenTrophyOrBoxResponse>();
    const Json& updated = reply.Need<Json>(answer, "updatedObject");
    EventTrackingHelper::TimeQuestCompleteCountTracking(answer.GetOr("ConfirmCount", 0));

    UserInfo& user = UserInfo::Instance();
    for (const InventoryCardData& card : reply.Need<std::vector<InventoryCardData>>(updated, "cardInventory"))
        user.inventory.IncludeCard(card, true);
    // Emoticons are replaced as a whole, while the cards above are put in one by one with no
    // clearing. An emoticon that the reply leaves out is therefore gone afterwards, so the list
    // has to be complete. Sorting waits until the last one is in.
    user.emoticonInventory.ClearEmoticons();
    for (const auto& emoticon :
         reply.Need<std::vector<EmoticonInventoryDataResponse_New>>(updated, "emoticonInventory"))
        user.emoticonInventory.AddEmoticons(emoticon.ItemNo, emoticon.HasItem);
    user.emoticonInventory.SortEmoticons();
    // The reply carries new totals, not gains: a `Cash` of 120 sets the player's cash to 120,
    // whatever it was before. The reply's `Gold` is what the player holds as magic ink.
    user.SetCash(reply.Need<int>(updated, "Cash"));
    user.SetMagicInk(reply.Need<int>(updated, "Gold"));

    // The player's data are already up to date here, so a lobby screen that is absent costs only
    // the display, not the reward.
    const auto lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
    if (!lobby || !lobby->RewardUI()) return;
    const Ref<TakeRewardUI> screen = lobby->RewardUI();
    // Both the earlier amounts and the box's item number are set before the screen opens.
    screen->SetData(before);
    screen->BoxUI()->SetBoxData(opening.slotTrophyItemNo);
    screen->Open();
}

// `ERR_NO_SUCCEED` is noted and changes nothing. Any other readable reply stores the quest's state
// first, then applies a reward if there is one, and only then tells the tile and the listeners, so
// that they find the new data in place.
void OnMyTimeQuest(NodeJSRestfulManager&, const BackendReply& reply) {
    if (reply.Is("ERR_NO_SUCCEED")) return reply.Note();
    const std::optional<Json> answer = reply.Document();
    const Ref<LobbyDataManager> lobby = Lobby(reply);
    if (!answer || !lobby) return;
    lobby->SetTimeQuestData(reply.Need<TimeQuestData>(*answer, "TimeQuestInfo"));
    // `Reward` is optional: a reply without it just refreshes the quest's state.
    if (answer->Contains("Reward")) TakeTimeBox(reply, *answer);
    // Two tests, because the name may have no entry and an entry may hold an empty reference. The
    // early returns above never reach this call, so the tile hears nothing from here on those
    // paths.
    if (const auto tile = FindRegistered<Ref<MainLobbyUI_TimeBox>>("TimeQuest"); tile && *tile) {
        (*tile)->RequestTimeQuestResult(true);
    }
    // Sent after the inventories have changed, and also when the reply held no reward.
    if (lobby->UserClientInfos().isLoaded()) {
        lobby->UserClientInfos().Broadcast(EUserInfoType::CARD_INFO);
        lobby->UserClientInfos().Broadcast(EUserInfoType::EMOTICON_INFO);
    }
}

// The two error words are logged and end the handler, leaving the stored attendance data as they
// were.
void OnMyAttendList(NodeJSRestfulManager&, const BackendReply& reply) {
    if (reply.IsAnyOf({"ERR_MISMATCH_KEY", "ERR_ALL_CONFIRM"})) {
        return Log::Info("RequestMyAttendList Response : {0}", reply.text);
    }
    const std::optional<Json> answer = reply.Document();
    // Written before the lobby is tested, so the answer is in the log even when there is nowhere
    // to store it.
    if (answer) Log::Info(answer->Write());
    const Ref<LobbyDataManager> lobby = Lobby(reply);
    if (!answer || !lobby) return;
    lobby->SetAttendCheckData(answer->As<AttendCheckData>());
}

// The list goes to two independent places, the shop's cash panel and the lobby's data. Either may
// be absent without keeping the list from the other; an unreadable reply leaves both as they were.
void OnCashProductData(NodeJSRestfulManager&, const BackendReply& reply) {
    const std::optional<std::vector<CashProductData>> products = reply.Read<std::vector<CashProductData>>();
    if (!products) return;
    if (const Ref<UIManager_Shop> shop = UIManagerBase::GetManager<UIManager_Shop>(); shop && shop->CashPanel()) {
        shop->CashPanel()->SetCashItemData(*products);
    }
    if (const Ref<LobbyDataManager> lobby = Lobby(reply)) lobby->SetCashProductInfoData(*products);
}

void OnLimitedPackageData(NodeJSRestfulManager&, const BackendReply& reply) {
    if (reply.Is("ERR_NO_PACKAGE")) return reply.Note();
    const std::optional<Json> answer = reply.Document();
    const Ref<LobbyDataManager> lobby = Lobby(reply);
    if (!answer || !lobby) return;
    Log::Info("LimitedPackageData : {0}", answer->Write());
    const auto package = answer->As<LimitedPackageDataResponse>();
    Log::Info("ItemNo : {0}, guid : {1}, Price : {2}, ExpiredDate : {3}, Discount : {4}", package.ItemNo, package.guid,
              package.Price, package.ExpiredDate, package.Discount);
    // A list that is present but empty passes this test, and the package is stored with no
    // rewards. Only an absent list stops here, which also keeps the dereferences below valid.
    if (!package.Rewards) return Log::Error("[Error] Package Rewards Null Ref");
    for (const CS_Reward::RewardData& reward : *package.Rewards) {
        Log::Info("Reward {0} : {1}", reward.type, reward.contents);
    }
    // The expiry date comes before the price here, the other way round from the struct. Both are
    // strings, so a swap could easily go unnoticed.
    lobby->SetShopPackageData(package.ItemNo, package.guid, package.ExpiredDate, package.Price, package.Discount,
                              *package.Rewards);
}

void OnNextTodayUpdateTime(NodeJSRestfulManager&, const BackendReply& reply) {
    // This reply is used as plain text, not as a JSON document; an empty text counts as no answer
    // and leaves the stored time alone.
    const std::string date = reply.Deciphered();
    const Ref<LobbyDataManager> lobby = Lobby(reply);
    if (date.empty() || !lobby) return;
    Log::Info("Next today's products : {0}", date);
    // The time is stored before the notice icon's update starts.
    lobby->SetNextTodayItemUpdateTime(date);
    if (const Ref<UIManager_MainLobby> ui = UIManagerBase::GetManager<UIManager_MainLobby>()) {
        ui->StartUpdateShopNoticeIcon();
    }
}

/// The tutorial goes on to its next step, with the lobby's look of that step.
void AdvanceTutorial(bool mustSet) {
    // The flag moves before the UI is set, so that the look follows the new step. `mustSet` is
    // true when the reward had been confirmed earlier and false after `TUTORIAL_2`.
    if (const Ref<LobbyManager> lobby = LobbyManager::Instance()) lobby->SetNextTutorialFlag(mustSet);
    if (const Ref<UIManager_MainLobby> ui = UIManagerBase::GetManager<UIManager_MainLobby>()) ui->SetTutorialUI();
}

/// The trophy that a lobby step of the tutorial puts into the slot.
void TakeTutorialTrophy(const BackendReply& reply, const Json& contents) {
    const auto itemNo = reply.Need<std::string>(contents, "slotTrophyItemNo");
    const auto guid = reply.Need<std::string>(contents, "slotTrophyGUID");
    // Type and status arrive as numbers and are cast directly, so the values of both enums must
    // stay in step with the backend's.
    const auto slotType = static_cast<ESlotTrophyType>(reply.Need<int>(contents, "slotTrophyType"));
    const auto status = static_cast<ETrophyStatus>(reply.Need<int>(contents, "slotTrophyStatus"));
    // An empty text: no wait has begun.
    const std::string waitText = contents.GetOr<std::string>("slotTrophyWaitStartTime", "");
    // The field is read as text first, and as a date only if that text has content. A missing
    // field falls back to the empty text too, and so gives the default `DateTime`.
    const DateTime waitStart = waitText.empty() ? DateTime{} : contents.Get<DateTime>("slotTrophyWaitStartTime");
    Log::Info(
        "slotTrophyItemNo : {0}, slotTrophyGUID : {1}, slotTrophyType : {2}, slotTrophyStatus : {3}, "
        "slotTrophyWaitStartTime : {4}",
        itemNo, guid, slotType, status, waitText);
    if (const Ref<LobbyDataManager> lobby = Lobby(reply)) {
        lobby->SetSlotTrophyData(itemNo, guid, slotType, status, waitStart);
    }
}

/// The end of the basic tutorial: the cards and gems are the player's at once; the reward screen gets the gems, and
/// the cards wait behind them.
void TakeTutorialEndReward(const BackendReply& reply, const Json& contents) {
    // Must come before `SetCash` and `SetMagicInk`: the gain in gems is worked out from this
    // snapshot, and the queued card reward carries its inventory as well.
    const TakeRewardData before = TakeRewardData::Before();
    const Json& cardList = reply.Need<Json>(contents, "cardList");
    const Json& updated = reply.Need<Json>(contents, "updatedObject");
    // Cards, cash and gold are all read out before the first change to the player's data.
    const auto cards = reply.Need<std::vector<InventoryCardData>>(updated, "cardInventory");
    const int cash = reply.Need<int>(updated, "Cash");
    const int gold = reply.Need<int>(updated, "Gold");

    UserInfo& user = UserInfo::Instance();
    for (const InventoryCardData& card : cards) user.inventory.IncludeCard(card, true);
    user.SetCash(cash);
    user.SetMagicInk(gold);

    const Ref<UIManager_MainLobby> ui = UIManagerBase::GetManager<UIManager_MainLobby>();
    if (const Ref<TakeRewardUI> screen = ui ? ui->RewardUI() : nullptr) {
        // The screen shows the gain, not the total: with 300 gems before and a `Cash` of 350, the
        // contents are "50". The screen is filled but not opened here, unlike the one for the
        // timed box.
        screen->SetData(
            {.prevGameMoneyAmount = before.prevGameMoneyAmount,
             .prevCashAmount = before.prevCashAmount,
             .rewardData = {.type = ERewardType::CASH, .contents = Format("{0}", cash - before.prevCashAmount)}});
    }
    const Ref<LobbyDataManager> lobby = Lobby(reply);
    if (lobby) {
        // The cards wait with the same earlier amounts as the gems, plus the earlier inventory.
        // Without a lobby only this display is lost, since the cards are already in the player's
        // inventory.
        lobby->EnqueueZirRewardWaitQueue({before.prevGameMoneyAmount,
                                          before.prevCashAmount,
                                          before.prevInventory,
                                          {.type = ERewardType::GET_CARD, .contents = cardList.Write()}});
    }
    // Signalled last, when the screen's data and the queue are both ready.
    if (const auto waiting = FindRegistered<Ref<UIManager_MainLobby>>("UIManager_MainLobby"); waiting && *waiting) {
        (*waiting)->RequestTutorialRewardResult(true);
    }
    // Only the cards are announced, since this reward leaves the emoticons untouched.
    if (lobby && lobby->UserClientInfos().isLoaded()) lobby->UserClientInfos().Broadcast(EUserInfoType::CARD_INFO);
}

void OnConfirmTutorialReward(NodeJSRestfulManager&, const BackendReply& reply) {
    if (reply.IsGeneric()) return;
    // Taken before: the tutorial goes on as if it had come now.
    if (reply.Is("ERR_ALREADY_CONFIRMED")) return AdvanceTutorial(true);
    // The trophy is already in its slot: nothing is stored and the tutorial does not advance from
    // here.
    if (reply.Is("ERR_ALREADY_TROPHY_INSERTED")) return;
    const std::optional<Json> answer = reply.Document();
    if (!answer) return;
    const auto type = static_cast<ETutorialRewardType>(reply.Need<int>(*answer, "rewardType"));
    const Json& contents = reply.Need<Json>(*answer, "contents");
    // Both lobby steps put a trophy into the slot, but only the second moves the tutorial on. A
    // type other than these and the finish changes nothing.
    if (type == ETutorialRewardType::TUTORIAL_1 || type == ETutorialRewardType::TUTORIAL_2) {
        TakeTutorialTrophy(reply, contents);
        if (type == ETutorialRewardType::TUTORIAL_2) AdvanceTutorial(false);
    } else if (type == ETutorialRewardType::TUTORIAL_FINISH) {
        TakeTutorialEndReward(reply, contents);
    }
}

// The keys stand in the same order as the values that `RequestMyTimeQuest` passes to `Send`;
// change the two together. `AsCallerSays` goes with the `isCount` that each request below hands
// through.
const BackendCommand kMyTimeQuest{.path = "RequestMyTimeQuest",
                                  .keys = {"ID", "IsConfirm"},
                                  .counting = ECounting::AsCallerSays,
                                  .onReply = OnMyTimeQuest};
const BackendCommand kMyAttendList{
    .path = "RequestMyAttendList", .keys = {"ID"}, .counting = ECounting::AsCallerSays, .onReply = OnMyAttendList};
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
// The one command here that sets `endsOn`, to `None`; its handler sorts out the error words
// itself, and one of them still advances the tutorial.
const BackendCommand kConfirmTutorialReward{.path = "ConfirmTutorialReward",
                                            .keys = {"ID", "rewardType"},
                                            .counting = ECounting::AsCallerSays,
                                            .endsOn = EEndWords::None,
                                            .onReply = OnConfirmTutorialReward};

}  // namespace

// Only sends; what comes back is dealt with in `OnMyTimeQuest`.
void NodeJSRestfulManager::RequestMyTimeQuest(const std::string& ID, bool IsConfirm, bool isCount) {
    Send(kMyTimeQuest, {ID, IsConfirm}, isCount);
}

void NodeJSRestfulManager::RequestMyAttendList(const std::string& ID, bool isCount) {
    Send(kMyAttendList, {ID}, isCount);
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
    // The reward type goes out as a number, and the handler casts the reply's `rewardType` back
    // from one.
    Send(kConfirmTutorialReward, {ID, static_cast<int>(rewardType)}, isCount);
}

}  // namespace duelgate
