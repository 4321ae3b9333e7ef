// What the lobby loads in bulk: the packed data before and at its start, and a player's record.
#include "devserver/Backend.h"
#include "devserver/Commands.h"
#include "devserver/LobbyRecords.h"
#include "platform/time/Clock.h"

namespace duelgate::devserver {
namespace {

Reply LobbyPackedData(CommandCall& call) {
    // A season that the backend's clock has passed ends before the player's record is read.
    const Account before = call.Subject();
    call.backend.SeasonStore().Current(call.backend.Store().ShiftedNow(before.id));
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

Json SeasonBands() {
    Json bands = Json::Array();
    for (const SeasonBand& band : Seasons::Bands()) bands.Add(Seasons::BandRecord(band));
    return bands;
}

Reply MainLobbyPackedData(CommandCall& call) {
    const Account account = call.Subject();
    const Rules& rules = call.backend.GameRules();
    const BackendSettings& settings = call.backend.Choices();
    // The season, which every player shares, ends by the backend's clock, shifted as a developer asked for this
    // player, and not by the later time that a clock put back holds this player at.
    Seasons& seasons = call.backend.SeasonStore();
    const DateTime clock = call.backend.Store().ShiftedNow(account.id);
    return Reply::Document({
        {"trophyShopList", rules.BoxProducts("Trophy")},
        {"boxShopList", rules.BoxProducts("Box")},
        {"ProhibitedWord", rules.ProhibitedPattern()},
        {"cardInventory", InventoryRecords(call.backend, account)},
        {"cardDeck", DeckRecords(call.backend, account, call.Int("DeckIndex"))},
        {"unavailableCardList", settings.unavailableCards},
        {"emoticonInventory", EmoticonInventory(rules)},
        {"emoticonSlotList", EmoticonSlotRecords(call.backend, account)},
        {"zirBuffRemainCount", rules.Start(Rules::AccountKind::Starter).zirBuffRemainCount},
        {"eventList", Json::Array()},
        {"questData", call.backend.QuestStore().DailyBlock(account.id, call.backend.Store().Now(account.id))},
        {"achievementQuestData", call.backend.QuestStore().Achievements(account.id, account.rankScore)},
        // The game counts its seasons from 0 and shows the number plus 1; the backend counts them from 1.
        {"currentSeasonInfo", {{"Season", seasons.Current(clock) - 1}, {"EndDate", seasons.EndOfCurrent(clock)}}},
        {"SeasonRewardList", SeasonBands()},
        {"mySeasonReward", seasons.PendingReward(account.id)},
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
