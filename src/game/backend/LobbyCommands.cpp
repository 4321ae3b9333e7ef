/*
 * Loads what the lobby needs from the backend and spreads it over UserInfo, LobbyDataManager and
 * whichever screen is waiting. RequestLobbyPackedData brings the player's record and tutorial
 * flags, RequestMainLobbyPackedData brings cards, emoticons, events, quests and season data, and
 * RequestUserInfoData brings one player's record for display. Both packed handlers read their
 * required fields before they change shared state. lobbyPackedFor remembers whose first data was
 * applied, which decides whether a later unusable reply forces a restart.
 */
#include "game/backend/EmoticonInventoryDataResponse_New.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/core/GlobalGameData.h"
#include "game/lobby/data/BroadcastManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/match/BattleIntroUI.h"
#include "game/ui/profile/UserInfoPopUpUI_InfoPage.h"
#include "game/ui/profile/UserProfileDeckUI.h"
#include "platform/log/Here.h"
#include "platform/loop/PerRun.h"

namespace duelgate {
namespace {

/// Tells the profile figures that a player's record came, when no screen waited for it.
constexpr const char* kProfileMessage = "Profile";

/// The player for whom a lobby packed reply was applied. Until one has been, a reply that cannot be used leaves the
/// tutorial flag at 0, which would make an old player new.
PerRun<std::string> lobbyPackedFor;

// An empty id never counts as loaded, even though lobbyPackedFor may be empty too. If data was
// applied for player A and the current id is now B, this is false, so B still needs a usable
// reply.
bool HasLobbyPackedData() {
    const std::string& id = UserInfo::Instance().Id;
    return !id.empty() && *lobbyPackedFor == id;
}

// Serves both as the command's onUnreadable handler and as a helper of OnLobbyPacked. When this
// player already has lobby data, the bad reply is ignored and the earlier values stay in use.
void OnLobbyPackedUnusable(NodeJSRestfulManager&, const BackendReply& reply) {
    if (HasLobbyPackedData()) return;
    Log::Warning("{0} brought no user data; the game must restart.", reply.command);
    ForwardCanvasHelper::OpenAppRestartPopUpUI();
    // The loader's next step would take the player for new.
    if (const Ref<NetworkManager> hub = NetworkManager::Instance()) hub->ClearNA();
}

void OnLobbyPacked(NodeJSRestfulManager& client, const BackendReply& reply) {
    // Tested before IsGeneric, so that these two words reach the restart path instead of merely
    // being noted.
    if (reply.IsAnyOf({"ERR_DB", "ERR_MISMATCH_KEY"})) {
        reply.Note();
        return OnLobbyPackedUnusable(client, reply);
    }
    // The remaining generic words are only noted: no restart popup opens and no player data
    // changes.
    if (reply.IsGeneric()) return reply.Note();
    const std::optional<Json> packed = reply.Document();
    if (!packed) return OnLobbyPackedUnusable(client, reply);

    // All four fields are read before UserInfo is touched, so a failure on a later one cannot
    // leave a new record beside old flags.
    const auto record = reply.Need<UserInfoData>(*packed, "userInfoData");
    const auto tutorialFlag = reply.Need<int>(*packed, "tutorialFlag");
    const auto subTutorialFlag = reply.Need<int>(*packed, "tutorialFlag2");
    const auto socialRewardFlag = reply.Need<int>(*packed, "socialRewardFlag");

    UserInfo& user = UserInfo::Instance();
    Log::Info("userInfoData : {0}", ToJson(record));
    // A record that carries another player's ID is not stored over the current one.
    if (record.ID == user.Id) user.SetUserInfoData(record);
    user.tutorialFlag = tutorialFlag;
    user.subTutorialFlag = subTutorialFlag;
    // Only 1 turns the flag on; 0, 2 or a negative number all give false.
    user.socialRewardFlag = socialRewardFlag == 1;
    *lobbyPackedFor = user.Id;
}

const BackendCommand kLobbyPacked{.path = "RequestLobbyPackedData",
                                  .keys = {"ID"},
                                  .endsOn = EEndWords::None,
                                  .onReply = OnLobbyPacked,
                                  .onUnreadable = OnLobbyPackedUnusable};

/// What the main lobby packed reply says of the quests.
struct QuestPack {
    int dailyQuestClearCount = 0;
    DateTime endDate;
    std::vector<UserQuestInfo::S2CData> list;
};

// Elements of a braced list are evaluated from left to right and fill QuestPack in member order,
// so reordering the struct's members means reordering these reads.
QuestPack ReadQuests(const BackendReply& reply, const Json& quests) {
    return {reply.Need<int>(quests, "dailyQuestClearCount"), reply.Need<DateTime>(quests, "endDate"),
            reply.Need<std::vector<UserQuestInfo::S2CData>>(quests, "list")};
}

AchievementQuestData ReadAchievements(const BackendReply& reply, const Json& packed) {
    const Json& achievements = packed["achievementQuestData"];
    // The result of Need is dropped on purpose: the call is there for the way Need treats a
    // missing field, before As tries to convert the value.
    if (!achievements.IsObject()) reply.Need<Json>(packed, "achievementQuestData");
    auto data = achievements.As<AchievementQuestData>();
    Log::Info("achievementQuestData : userMaxRankScore({0})", data.userMaxRankScore);
    // A null quest list does not stop the lobby from loading. The list becomes empty, a score
    // below 1 becomes 0 (so -1 gives 0, while 850 stays 850), and the error is only logged.
    if (achievements["questList"].IsNull()) {
        data.questList.clear();
        if (data.userMaxRankScore < 1) data.userMaxRankScore = 0;
        Log::Error("{0} : {1} Achievement Quest Data is null", "NodeJSRestfulManager", reply.command);
    }
    return data;
}

// Applies the reply in two stages. UserInfo gets its cards, emoticons and events even when
// LobbyDataManager is gone; quests and season data need the manager and come after the early
// return.
void OnMainLobbyPacked(NodeJSRestfulManager&, const BackendReply& reply) {
    const std::optional<Json> packed = reply.Document();
    if (!packed) return;
    const Json& data = *packed;

    // What the rest of the lobby cannot do without is read before anything changes.
    const auto inventory = reply.Need<std::vector<InventoryCardData>>(data, "cardInventory");
    const auto deck = reply.Need<std::vector<DeckData>>(data, "cardDeck");
    const auto unavailable = reply.Need<std::vector<std::string>>(data, "unavailableCardList");
    const auto emoticons = reply.Need<std::vector<EmoticonInventoryDataResponse_New>>(data, "emoticonInventory");
    const auto slots = reply.Need<std::vector<std::string>>(data, "emoticonSlotList");
    const auto zirBuffRemainCount = reply.Need<int>(data, "zirBuffRemainCount");
    const auto events = reply.Need<std::vector<EventData>>(data, "eventList");
    const QuestPack quests = ReadQuests(reply, reply.Need<Json>(data, "questData"));
    // This too belongs to the reading stage: it must finish before the first setter below runs.
    const AchievementQuestData achievements = ReadAchievements(reply, data);

    UserInfo& user = UserInfo::Instance();
    const Ref<LobbyDataManager> lobby = LobbyDataManager::Instance();
    if (lobby) {
        // The shop lists are optional. When a key is absent, its setter is not called and the
        // products set earlier remain.
        if (data.Contains("trophyShopList"))
            lobby->boxProductInfo.SetTrophyProductInfo(data.Get<BoxProductInfo::Products>("trophyShopList"));
        if (data.Contains("boxShopList"))
            lobby->boxProductInfo.SetBoxProductInfo(data.Get<BoxProductInfo::Products>("boxShopList"));
        lobby->SetProhibitedWord(data.Get<std::string>("ProhibitedWord"));
    }
    user.inventory.SetInventory(inventory);
    user.SetDeck(deck);
    if (lobby) lobby->bugCards.insert(lobby->bugCards.end(), unavailable.begin(), unavailable.end());

    // The old emoticons are cleared first so that ones missing from this reply do not linger.
    // Sorting waits until all have been added, and the slots are emptied before the new ones are
    // set.
    user.emoticonInventory.ClearEmoticons();
    for (const EmoticonInventoryDataResponse_New& emoticon : emoticons)
        user.emoticonInventory.AddEmoticons(emoticon.ItemNo, emoticon.HasItem);
    user.emoticonInventory.SortEmoticons();
    user.emoticonInventory.ClearSlot();
    user.emoticonInventory.SetEmoticonSlots(slots);

    Log::Info("zirBuffRemainCount : {0}", zirBuffRemainCount);
    user.myEvents.SetData(events);
    for (const UserQuestInfo::S2CData& quest : quests.list) Log::Info("quest : {0}", ToJson(quest));
    // The user's own data is already in place here; everything further down is written to the
    // manager and would dereference null without this return.
    if (!lobby) return Log::Warning("{0}, the lobby's data are gone.", Here());

    lobby->SetZirBuffRemainCount(zirBuffRemainCount);
    lobby->myQuest.SetUserQuestInfoS2CDatas(quests.list);
    lobby->SetEndDate(quests.endDate);
    lobby->SetDailyQuestFinishCount(quests.dailyQuestClearCount);
    lobby->SetAchievementData(achievements);

    const auto season = data.Get<std::optional<CurrentSeasonInfo>>("currentSeasonInfo");
    const auto seasonRewards = data.Get<std::optional<std::vector<SeasonRewardData>>>("SeasonRewardList");
    // Season and rewards are set as a pair. If either is absent, neither is passed on, so a season
    // cannot be shown with another season's rewards.
    if (season && seasonRewards) lobby->SetSeasonData(season, seasonRewards);

    // An object whose Reward is null counts as no reward, so the value set earlier is not replaced
    // by it.
    if (const Json& reward = data["mySeasonReward"]; reward.IsObject() && !reward["Reward"].IsNull()) {
        Log::Info("mySeasonReward : {0}", reward.Write());
        lobby->SetMySeasonRewardData(reward.As<SeasonRewardData>());
    }
    if (const Json& timeQuest = data["TimeQuestInfo"]; !timeQuest.IsNull()) {
        Log::Info("TimeQuestInfo : {0}", timeQuest.Write());
        lobby->SetTimeQuestData(timeQuest.As<TimeQuestData>());
    }
    const auto attendRewards = data.Get<std::vector<AttendCheckRewardData>>("AttendRewardList");
    for (const AttendCheckRewardData& attendReward : attendRewards)
        Log::Info("AttendReward : {0}", ToJson(attendReward));
    // Called even when the list is empty, unlike the optional blocks above.
    lobby->SetAttendCheckRewardData(attendRewards);
}

const BackendCommand kMainLobbyPacked{.path = "RequestMainLobbyPackedData",
                                      .keys = {"ID", "DeckIndex"},
                                      .endsOn = EEndWords::GenericAndMismatch,
                                      .onReply = OnMainLobbyPacked};

/// The match intro screen waits for the opponent's record.
void ShowOpponentOnIntro(const UserInfoData& record) {
    // Two checks are needed: the screen may not be registered at all, or its entry may hold a null
    // Ref.
    const auto intro = FindRegistered<Ref<BattleIntroUI>>("BattleIntroUI");
    if (!intro || !*intro) return;
    (*intro)->SetPlayerInfo(
        {record.Nickname, record.mainCardNo, GlobalGameData::GetRankRating(record.currentSeasonRankScore),
         record.currentSeasonRankScore},
        false);
}

// The record can be the player's own or someone else's, so it updates UserInfo only when the IDs
// match and is then offered to a screen in either case.
void OnUserInfoData(NodeJSRestfulManager&, const BackendReply& reply) {
    const auto record = reply.Read<UserInfoData>();
    if (!record) return;
    reply.Note();
    UserInfo& user = UserInfo::Instance();
    if (record->ID == user.Id) user.SetUserInfoData(*record);

    // Only the first screen that waits gets the record.
    for (const std::string_view screen :
         {"UserInfoProfileUI", "UserProfileUI", "BattleIntroUI", "UserInfoPopUpUI_InfoPage"}) {
        // Asking for std::any tests only whether the name is registered, whatever its type. The
        // order of the names above is thus a priority: with UserProfileUI and BattleIntroUI both
        // registered, only UserProfileUI gets the record.
        if (!FindRegistered<std::any>(screen)) continue;
        if (screen == "UserInfoProfileUI") {
            const auto view = FindRegistered<Ref<UserInfoProfileUI>>(screen);
            if (view && *view) (*view)->SetUserInfoData(*record);
        }
        if (screen == "UserProfileUI") {
            const auto figures = FindRegistered<Ref<UserProfileUI>>(screen);
            if (figures && *figures) (*figures)->SetData(*record);
        }
        if (screen == "BattleIntroUI") ShowOpponentOnIntro(*record);
        if (screen == "UserInfoPopUpUI_InfoPage") {
            const auto page = FindRegistered<Ref<UserInfoPopUpUI_InfoPage>>(screen);
            if (page && *page) (*page)->SetUserData(*record);
        }
        // Ends the search even if the registered Ref was null, so in that case no other screen is
        // tried and no broadcast goes out.
        return;
    }
    // Reached only when none of the four names is registered.
    BroadcastManager::Instance().Broadcast(BroadcastManager::EKey::UI, {kProfileMessage});
}

const BackendCommand kUserInfoData{.path = "RequestUserInfoData",
                                   .keys = {"ID"},
                                   .counting = ECounting::AsCallerSays,
                                   .endsOn = EEndWords::GenericAndMismatch,
                                   .onReply = OnUserInfoData};

}  // namespace

void NodeJSRestfulManager::RequestLobbyPackedData(const std::string& ID) {
    Send(kLobbyPacked, {ID});
}

void NodeJSRestfulManager::RequestMainLobbyPackedData(const std::string& ID, int DeckIndex) {
    Send(kMainLobbyPacked, {ID, DeckIndex});
}

void NodeJSRestfulManager::RequestUserInfoData(const std::string& ID, bool isCount) {
    Send(kUserInfoData, {ID}, isCount);
}

}  // namespace duelgate
