// What the lobby loads in bulk: the packed data before and at its start, and a player's record.
#include "devserver/Backend.h"
#include "devserver/Commands.h"
#include "devserver/LobbyRecords.h"
#include "platform/time/Clock.h"

namespace duelgate::devserver {
namespace {

Reply LobbyPackedData(CommandCall& call) {
    const Account account = call.Subject();
    return Reply::Document({
        {"userInfoData", UserInfoRecord(call.backend, account, true)},
        {"tutorialFlag", account.tutorialFlag},
        {"tutorialFlag2", account.tutorialFlag2},
        {"socialRewardFlag", account.socialRewardFlag},
    });
}

Json EmoticonInventory(const Rules& rules) {
    Json list = Json::Array();
    for (const EmoticonRule& emoticon : rules.Emoticons()) {
        list.Add({{"ItemNo", emoticon.itemNo}, {"HasItem", emoticon.isStarter}});
    }
    return list;
}

Reply MainLobbyPackedData(CommandCall& call) {
    const Account account = call.Subject();
    const Rules& rules = call.backend.GameRules();
    const BackendSettings& settings = call.backend.Choices();
    const DateTime now = Clock::UtcNow();
    return Reply::Document({
        {"trophyShopList", rules.BoxProducts("Trophy")},
        {"boxShopList", rules.BoxProducts("Box")},
        {"ProhibitedWord", rules.ProhibitedPattern()},
        {"cardInventory", InventoryRecords(call.backend, account)},
        {"cardDeck", DeckRecords(call.backend, account, call.Int("DeckIndex"))},
        {"unavailableCardList", settings.unavailableCards},
        {"emoticonInventory", EmoticonInventory(rules)},
        {"emoticonSlotList", EmoticonSlotRecords(rules)},
        {"zirBuffRemainCount", rules.Start(Rules::AccountKind::Starter).zirBuffRemainCount},
        {"eventList", Json::Array()},
        // PENDING: the daily quests, the achievements and the season's rewards come with their commands.
        {"questData", {{"dailyQuestClearCount", 0}, {"endDate", now.Date().AddDays(1)}, {"list", Json::Array()}}},
        {"achievementQuestData", {{"questList", Json::Array()}, {"userMaxRankScore", account.rankScore}}},
        {"currentSeasonInfo", {{"Season", settings.seasonNumber}, {"EndDate", settings.SeasonEnd(now)}}},
        {"SeasonRewardList", Json::Array()},
        {"mySeasonReward", nullptr},
        {"TimeQuestInfo", call.backend.TimeBoxStore().Record(account.id, call.backend.Store().Now(account.id))},
        {"AttendRewardList", call.backend.AttendanceStore().Rewards()},
    });
}

/// Anyone's record: their own whole, another's without what is private.
Reply UserInfoData(CommandCall& call) {
    const Account account = call.Subject();
    return Reply::Document(UserInfoRecord(call.backend, account, account.id == call.caller.playerId));
}

const Commands kCommands = {
    {"RequestLobbyPackedData", Access::Self, LobbyPackedData},
    {"RequestMainLobbyPackedData", Access::Self, MainLobbyPackedData},
    {"RequestUserInfoData", Access::AnyPlayer, UserInfoData},
};

}  // namespace
}  // namespace duelgate::devserver
