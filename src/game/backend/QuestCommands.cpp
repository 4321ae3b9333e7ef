// The daily quests and their box, the growth rewards, the newcomer quests, the attendance claims and the events. The
// claims share one way of applying what a reward changed.
#include "game/app/EventTrackingHelper.h"
#include "game/backend/EmoticonInventoryDataResponse_New.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/backend/OpenTrophyOrBoxResponse.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/TakeRewardData.h"
#include "game/lobby/data/UserInfo.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/quests/AttendCheckPopUpUI.h"
#include "game/ui/quests/QuestPopUpUI_Daily.h"
#include "game/ui/quests/QuestPopUpUI_Growth.h"
#include "game/ui/shop/RewardContents.h"
#include "game/ui/shop/TakeRewardUI.h"
#include "platform/log/Log.h"
#include "platform/text/Format.h"

namespace duelgate {
namespace {

// The daily quest part of a reply. It is the whole answer in OnAllMyQuestInfos, but lies under
// questData in the claims of a quest and of the box.
struct DailyBlock {
    int dailyQuestClearCount = 0;
    DateTime endDate;
    // Optional, to tell a missing list from an empty one: without a list StoreDailyBlock changes
    // nothing, while an empty list replaces the stored quests with none.
    std::optional<std::vector<UserQuestInfo::S2CData>> list;

    void Map(JsonFields& fields) {
        fields("dailyQuestClearCount", dailyQuestClearCount);
        fields("endDate", endDate);
        fields("list", list);
    }
};

// Does nothing until the client infos are loaded. Call it after the inventory has changed, as
// ApplyClaimedReward does, so that whoever reacts to the broadcast reads the new state.
void TellBadge(EUserInfoType type) {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    if (store && store->UserClientInfos().isLoaded()) store->UserClientInfos().Broadcast(type);
}

// May be null, as when there is no lobby manager, so callers test the result. A claim is still
// applied in full when no screen can show it.
Ref<TakeRewardUI> RewardScreen() {
    const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
    return lobby ? lobby->RewardUI() : nullptr;
}

/// Replaces the daily quests, their renewal time and the day's claims.
void StoreDailyBlock(const DailyBlock& block) {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    // The quests, the end date and the clear count belong to one reply, so they change together or
    // not at all.
    if (!store || !block.list) return;
    store->myQuest.SetUserQuestInfoS2CDatas(*block.list);
    store->SetEndDate(block.endDate);
    store->SetDailyQuestFinishCount(block.dailyQuestClearCount);
}

/// The daily quest block of a claim's or the box's reply, which cannot do without its list: without one the reply is
/// unreadable, before anything of it is applied.
DailyBlock NeedDailyBlock(const BackendReply& reply, const Json& answer) {
    const Json block = reply.Need<Json>(answer, "questData");
    // Called only for its check, and the result is dropped. As<DailyBlock> alone would accept a
    // block without a list, since that field is optional, and StoreDailyBlock would then skip it
    // without a word.
    reply.Need<Json>(block, "list");
    return block.As<DailyBlock>();
}

// Replaces the whole emoticon inventory. A missing emoticonInventory reads as an empty list and
// leaves the player with no emoticons here, so call this only for rewards whose updated state
// brings that list.
void RefillEmoticons(const Json& updated) {
    EmoticonInventory& emoticons = UserInfo::Instance().emoticonInventory;
    emoticons.ClearEmoticons();
    for (const auto& emoticon :
         updated.GetOr<std::vector<EmoticonInventoryDataResponse_New>>("emoticonInventory", {})) {
        emoticons.AddEmoticons(emoticon.ItemNo, emoticon.HasItem);
    }
    // Sorted once, after the last emoticon is in.
    emoticons.SortEmoticons();
}

// The balances in the reply are totals after the reward, so they are set and not added. A player
// with 500 gold who gains 100 gets Gold 600, and applying the same reply twice still gives 600.
void AddCardsAndMoney(const Json& updated) {
    UserInfo& user = UserInfo::Instance();
    for (const InventoryCardData& card : updated.GetOr<std::vector<InventoryCardData>>("cardInventory", {})) {
        user.inventory.IncludeCard(card, true);
    }
    // A balance is touched only when its key is there. Reading a missing key as 0 would show the
    // player as having lost everything.
    if (updated.Contains("Cash")) user.SetCash(updated.Get<int>("Cash"));
    if (updated.Contains("Gold")) user.SetMagicInk(updated.Get<int>("Gold"));
}

/// Applies a claimed reward by its type from the player's state after it, tells the badges that it touches, and
/// answers the reward to show with what the player had before.
TakeRewardData ApplyClaimedReward(const CS_Reward::RewardData& reward, const Json& updated) {
    // Must come first: the cases below overwrite the balances, and the reward screen needs the
    // values from before.
    const TakeRewardData before = TakeRewardData::Before(reward);
    UserInfo& user = UserInfo::Instance();
    Log::Info("reward {0} : {1}", reward.type, reward.contents);
    switch (reward.type) {
        case ERewardType::GET_CARD:
            AddCardsAndMoney(updated);
            TellBadge(EUserInfoType::CARD_INFO);
            break;
        // Pieces take the same path as cards, but no badge is told of them.
        case ERewardType::GET_PIECE: AddCardsAndMoney(updated); break;
        // A box can hold cards, money and emoticons at once, so both inventories are brought up to
        // date and both badges told.
        case ERewardType::BOX:
            AddCardsAndMoney(updated);
            RefillEmoticons(updated);
            TellBadge(EUserInfoType::CARD_INFO);
            TellBadge(EUserInfoType::EMOTICON_INFO);
            break;
        case ERewardType::EMOTICON:
            RefillEmoticons(updated);
            TellBadge(EUserInfoType::EMOTICON_INFO);
            break;
        // For a pure money reward only its own balance is read, even if the updated state holds
        // more.
        case ERewardType::CASH:
            if (updated.Contains("Cash")) user.SetCash(updated.Get<int>("Cash"));
            break;
        case ERewardType::GAMEMONEY:
            if (updated.Contains("Gold")) user.SetMagicInk(updated.Get<int>("Gold"));
            break;
        // Other types change nothing in the player's state, but the reward is still returned for
        // the screen.
        default: break;
    }
    return before;
}

void OnConfirmQuest(NodeJSRestfulManager&, const BackendReply& reply) {
    // The error words are plain text and no JSON, so they are sorted out before Document is asked
    // for.
    if (reply.Is("ERR_MISMATCH_KEY")) return Log::Info("ConfirmCompletedMyQuest Response : {0}", reply.text);
    if (reply.Is("ERR_NOT_ENOUGH_VALUE")) return ForwardCanvasHelper::ShowMessageByTextNo("00191");
    // A reply that cannot be read throws here, and the row is not told: it would show a reward of an earlier claim.
    const auto answer = reply.Document();
    if (!answer) return;
    const auto reward = reply.Need<CS_Reward::RewardData>(*answer, "rewardData");
    const Json updated = reply.Need<Json>(*answer, "updatedObject");
    // The block is read in full before any of it is stored. By now rewardData and updatedObject
    // have been read too, so a reply that lacks one of the three parts leaves the quests, the
    // inventory and the balances as they were.
    StoreDailyBlock(NeedDailyBlock(reply, *answer));
    const TakeRewardData shown = ApplyClaimedReward(reward, updated);
    // The screen only gets its data here and is not opened, unlike in OnConfirmDailyBox. It must
    // have the data before the row is told of the success below.
    if (const Ref<TakeRewardUI> screen = RewardScreen()) screen->SetData(shown);
    if (const auto row = FindRegistered<Ref<UserQuestItemUI>>(UserQuestItemUI::kRegistryName); row && *row) {
        (*row)->RequestConfirmQuestResult(true);
    }
}

void OnAllMyQuestInfos(NodeJSRestfulManager&, const BackendReply& reply) {
    const auto block = reply.Read<DailyBlock>();
    // StoreDailyBlock tests the list as well, but without this test the pop-up would be told of a
    // success when nothing was stored.
    if (!block || !block->list) return;
    StoreDailyBlock(*block);
    const auto popUp = FindRegistered<Ref<QuestPopUpUI_Daily>>(QuestPopUpUI_Daily::kRegistryName);
    if (popUp && *popUp) (*popUp)->RequestRefreshQuestListResult(true);
}

void OnConfirmDailyBox(NodeJSRestfulManager&, const BackendReply& reply) {
    if (reply.Is("ERR_NOT_ENOUGH_VALUE")) return Log::Info("ConfirmCompletedMyDailyQuest Response : {0}", reply.text);
    const auto answer = reply.Document();
    if (!answer) return;
    UserInfo& user = UserInfo::Instance();
    // Read before SetCash below overwrites it. With 120 gems before and a getCash of 30, the
    // screen gets 120 and the reward text \"30\", while the new balance, 150, is taken from
    // updatedObject and not worked out here.
    const int gemsBefore = user.GetCash();
    const int gems = reply.Need<int>(*answer, "getCash");
    const Json updated = reply.Need<Json>(*answer, "updatedObject");
    const DailyBlock block = NeedDailyBlock(reply, *answer);
    // Comes after the Need calls, so a reply that lacks a needed part is not counted as an opened
    // box. A missing ConfirmCount is passed on as 0.
    EventTrackingHelper::AccrueQuestBoxTracking(answer->GetOr<int>("ConfirmCount", 0));
    if (updated.Contains("Cash")) user.SetCash(updated.Get<int>("Cash"));
    StoreDailyBlock(block);
    if (const Ref<TakeRewardUI> screen = RewardScreen()) {
        // The box reply has no rewardData, so a CASH reward is built from getCash. The earlier
        // game money is given as 0 because the box brings gems only.
        screen->SetData({.prevGameMoneyAmount = 0,
                         .prevCashAmount = gemsBefore,
                         .rewardData = {.type = ERewardType::CASH, .contents = Format("{0}", gems)}});
        screen->Open();
    }
    const auto popUp = FindRegistered<Ref<QuestPopUpUI_Daily>>(QuestPopUpUI_Daily::kRegistryName);
    if (popUp && *popUp) (*popUp)->RequestBoxConfirmedResult(true);
}

void OnAchievementQuestData(NodeJSRestfulManager&, const BackendReply& reply) {
    // A reply without data keeps the achievements that are already stored.
    const auto data = reply.Read<AchievementQuestData>();
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    if (data && store) store->SetAchievementData(data);
}

void OnConfirmAchievement(NodeJSRestfulManager&, const BackendReply& reply) {
    if (reply.Is("ERR_MISMATCH_KEY")) return Log::Info("ConfirmCompletedAchievementQuest Response : {0}", reply.text);
    if (reply.Is("ERR_NOT_ENOUGH_VALUE")) return ForwardCanvasHelper::ShowMessageByTextNo("00380");
    if (reply.Is("ERR_ALREADY_CLEAR")) return ForwardCanvasHelper::ShowMessageByTextNo("00453");
    const auto answer = reply.Document();
    // A document without entries ends here with a log line, before Need would look for keys in it.
    if (!answer || answer->Count() == 0) return Log::Error("ConfirmCompletedAchievementQuest : an empty reply");
    // Both Need calls are arguments, so both are finished before ApplyClaimedReward changes
    // anything. C++ does not fix which of the two runs first.
    const TakeRewardData shown = ApplyClaimedReward(reply.Need<CS_Reward::RewardData>(*answer, "rewardData"),
                                                    reply.Need<Json>(*answer, "updatedObject"));
    if (const Ref<TakeRewardUI> screen = RewardScreen()) screen->SetData(shown);
    if (const auto row = FindRegistered<Ref<AchievementQuestItem>>(AchievementQuestItem::kRegistryName); row && *row) {
        (*row)->RequestConfirmQuestResult(true);
    }
}

// The quests are only logged. value_or returns the list by value, which keeps it alive for the
// whole loop; a reference into the temporary optional would dangle before C++23. Without a list
// the loop runs zero times.
void OnNewcomerQuests(NodeJSRestfulManager&, const BackendReply& reply) {
    for (const auto& quest :
         reply.Read<std::vector<UserQuestInfo::NCQData>>().value_or(std::vector<UserQuestInfo::NCQData>{})) {
        Log::Info("{0} {1} {2}", quest.QuestNo, quest.IsConfirmed, quest.Succeed);
    }
}

void OnConfirmNewcomerQuest(NodeJSRestfulManager&, const BackendReply& reply) {
    // SUCCEED stands among the error words because it too is a bare word, with no list of rewards
    // to read.
    if (reply.IsAnyOf({"ERR_DB", "ERR_NO_RESPONSE", "ERR_INVALID_TOKEN", "ERR_MISMATCH_KEY", "ERR_NO_SUCCEED",
                       "ERR_ALREADY_CONFIRM", "SUCCEED"})) {
        return Log::Info("RequestConfirmNewcomerQuest Response : {0}", reply.text);
    }
    for (const auto& reward :
         reply.Read<std::vector<CS_Reward::RewardData>>().value_or(std::vector<CS_Reward::RewardData>{})) {
        Log::Info("{0} {1}", reward.type, reward.contents);
    }
}

// The day is taken from the request, since OnUnreadableAttendDay calls this when the reply gives
// nothing to read. Without a Day the tracking gets 0.
void RecordAttendDay(const BackendReply& reply) {
    EventTrackingHelper::DailyCheckCompleteCountTracking(reply.request.GetOr<int>("Day", 0));
}

void OnConfirmAttendDay(NodeJSRestfulManager&, const BackendReply& reply) {
    if (reply.Is("ERR_MISMATCH_KEY")) return Log::Info("RequestConfirmMyAttendQuest Response : {0}", reply.text);
    const auto answer = reply.Document();
    if (!answer) return;
    Log::Info(answer->Write());
    const auto reward = reply.Need<CS_Reward::RewardData>(*answer, "rewardData");
    // The reward is applied before the screen is looked up, so the claim counts even if there is
    // no lobby to show it in.
    const TakeRewardData shown = ApplyClaimedReward(reward, reply.Need<Json>(*answer, "updatedObject"));
    if (const Ref<TakeRewardUI> screen = RewardScreen()) {
        screen->SetData(shown);
        // For a box, the contents are themselves a JSON text, and its slotTrophyItemNo names the
        // box to show.
        if (reward.type == ERewardType::BOX && screen->BoxUI()) {
            // Has its own try because the reward is already applied. An exception that left the
            // handler here would skip Open, the attendance item and the badges for a claim that
            // did succeed. After a failed parse the screen still opens, only without new box data.
            try {
                screen->BoxUI()->SetBoxData(
                    Json::Parse(reward.contents).As<OpenTrophyOrBoxResponse>().slotTrophyItemNo);
            } catch (const std::exception& error) {
                Log::Error("RequestConfirmMyAttendQuest : {0}", error.what());
            }
        }
        screen->Open();
    }
    if (const auto item = FindRegistered<Ref<AttendCheckItemUI>>(AttendCheckItemUI::kRegistryName); item && *item) {
        (*item)->RequestConfirmedRewardResult(true);
    }
    // Both badges are told whatever the reward was, so also after CASH or GAMEMONEY, for which
    // ApplyClaimedReward tells none.
    TellBadge(EUserInfoType::CARD_INFO);
    TellBadge(EUserInfoType::EMOTICON_INFO);
    // Kept to the end: if a Need call above throws, this line is not reached and
    // OnUnreadableAttendDay records the day instead, so one claim is recorded once.
    RecordAttendDay(reply);
}

/// A claim that cannot be read is still the player's visit of the day.
void OnUnreadableAttendDay(NodeJSRestfulManager&, const BackendReply& reply) {
    RecordAttendDay(reply);
}

void OnAllEventData(NodeJSRestfulManager&, const BackendReply& reply) {
    const auto events = reply.Read<std::vector<EventData>>();
    // Without a readable list the earlier events stay. An empty list does pass and replaces them.
    if (!events) return;
    for (const EventData& event : *events) {
        Log::Info("{0} {1} {2} {3}", event.EventID, event.rewardData.type, event.rewardData.contents, event.isClear);
    }
    UserInfo::Instance().myEvents.SetData(*events);
}

void OnSetEventClear(NodeJSRestfulManager&, const BackendReply& reply) {
    // These words carry no document and end the handler without a message to the player.
    if (reply.IsAnyOf({"ERR_DB", "ERR_NO_RESPONSE", "ERR_INVALID_TOKEN", "ERR_MISMATCH_KEY", "ERR_ALREADY_CLEAR"})) {
        return;
    }
    const auto answer = reply.Document();
    if (!answer) return;
    const auto reward = reply.Need<CS_Reward::RewardData>(*answer, "rewardData");
    const Json updated = reply.Need<Json>(*answer, "updatedObject");
    // The cleared events are only logged here, so a missing list is taken as empty and does not
    // make the reply unreadable.
    for (const std::string& id : answer->GetOr<std::vector<std::string>>("eventClearList", {})) Log::Info(id);
    switch (reward.type) {
        case ERewardType::BOX:
            Log::Info("{0} {1} {2} {3}", reward.contents, updated["cardInventory"].Write(),
                      updated.GetOr<int>("Cash", 0), updated.GetOr<int>("Gold", 0));
            RefillEmoticons(updated);
            break;
        case ERewardType::EMOTICON:
            Log::Info(reward.contents);
            RefillEmoticons(updated);
            break;
        case ERewardType::GET_CARD:
        case ERewardType::GET_PIECE:
        case ERewardType::GAMEMONEY:
        case ERewardType::CASH:
            Log::Info("{0} {1} {2} {3}", reward.contents, updated["cardInventory"].Write(),
                      updated.GetOr<int>("Cash", 0), updated.GetOr<int>("Gold", 0));
            break;
        default: break;
    }
}

const BackendCommand kConfirmQuest{
    .path = "ConfirmCompletedMyQuest", .keys = {"ID", "guid"}, .endsOn = EEndWords::Generic, .onReply = OnConfirmQuest};
const BackendCommand kAllMyQuestInfos{.path = "RequestAllMyQuestInfos", .keys = {"ID"}, .onReply = OnAllMyQuestInfos};
const BackendCommand kConfirmDailyBox{.path = "ConfirmCompletedMyDailyQuest",
                                      .keys = {"ID"},
                                      .counting = ECounting::AsCallerSays,
                                      .onReply = OnConfirmDailyBox};
const BackendCommand kAchievementQuestData{.path = "RequestAchievementQuestData",
                                           .keys = {"ID"},
                                           .counting = ECounting::AsCallerSays,
                                           .onReply = OnAchievementQuestData};
const BackendCommand kConfirmAchievement{.path = "ConfirmCompletedAchievementQuest",
                                         .keys = {"ID", "QuestNo"},
                                         .counting = ECounting::AsCallerSays,
                                         .onReply = OnConfirmAchievement};
const BackendCommand kNewcomerQuests{
    .path = "RequestAllMyNewcomerQuestInfos", .keys = {"ID"}, .onReply = OnNewcomerQuests};
// EEndWords::None goes with a handler that sorts out the error words itself, as
// OnConfirmNewcomerQuest does with its list.
const BackendCommand kConfirmNewcomerQuest{.path = "RequestConfirmNewcomerQuest",
                                           .keys = {"ID", "QuestNo", "IsConfirm"},
                                           .endsOn = EEndWords::None,
                                           .onReply = OnConfirmNewcomerQuest};
// The key Day must keep this spelling: RecordAttendDay reads it back from the request and would
// record 0 under another name. The onUnreadable handler makes a claim with an unreadable reply
// count as a visit.
const BackendCommand kConfirmAttendDay{.path = "RequestConfirmMyAttendQuest",
                                       .keys = {"ID", "Day"},
                                       .counting = ECounting::AsCallerSays,
                                       .onReply = OnConfirmAttendDay,
                                       .onUnreadable = OnUnreadableAttendDay};
const BackendCommand kAllEventData{
    .path = "RequestAllEventData", .keys = {"ID"}, .counting = ECounting::AsCallerSays, .onReply = OnAllEventData};
const BackendCommand kSetEventClear{.path = "RequestSetEventClear",
                                    .keys = {"ID", "EventID"},
                                    .counting = ECounting::AsCallerSays,
                                    .endsOn = EEndWords::None,
                                    .notesEveryReply = true,
                                    .onReply = OnSetEventClear};

}  // namespace

// The reply reaches its row through the registry and not through this call, so the row must be
// registered under UserQuestItemUI::kRegistryName by the time the reply comes.
void NodeJSRestfulManager::ConfirmCompletedMyQuest(const std::string& ID, const std::string& guid) {
    Send(kConfirmQuest, {ID, guid});
}

void NodeJSRestfulManager::RequestAllMyQuestInfos(const std::string& ID) {
    Send(kAllMyQuestInfos, {ID});
}

void NodeJSRestfulManager::ConfirmCompletedMyDailyQuest(const std::string& ID, bool isCount) {
    Send(kConfirmDailyBox, {ID}, isCount);
}

void NodeJSRestfulManager::RequestAchievementQuestData(const std::string& ID, bool isCount) {
    Send(kAchievementQuestData, {ID}, isCount);
}

// As with the daily quests, the item that asked is told through the registry, under
// AchievementQuestItem::kRegistryName.
void NodeJSRestfulManager::ConfirmCompletedAchievementQuest(const std::string& ID, const std::string& QuestNo,
                                                            bool isCount) {
    Log::Info("ConfirmCompletedAchievementQuest");
    Send(kConfirmAchievement, {ID, QuestNo}, isCount);
}

void NodeJSRestfulManager::RequestAllMyNewcomerQuestInfos(const std::string& ID) {
    Send(kNewcomerQuests, {ID});
}

void NodeJSRestfulManager::RequestConfirmNewcomerQuest(const std::string& ID, const std::string& QuestNo,
                                                       int IsConfirm) {
    Send(kConfirmNewcomerQuest, {ID, QuestNo, IsConfirm});
}

// Day serves twice: it goes to the backend with the claim, and the reply handlers read it back for
// the tracking.
void NodeJSRestfulManager::RequestConfirmMyAttendQuest(const std::string& ID, int Day, bool isCount) {
    Send(kConfirmAttendDay, {ID, Day}, isCount);
}

void NodeJSRestfulManager::RequestAllEventData(const std::string& ID, bool isCount) {
    Send(kAllEventData, {ID}, isCount);
}

void NodeJSRestfulManager::RequestSetEventClear(const std::string& ID, const std::string& EventID, bool isCount) {
    Send(kSetEventClear, {ID, EventID}, isCount);
}

}  // namespace duelgate
