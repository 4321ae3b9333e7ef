// The daily quests with their box, the growth rewards, the attendance claims, and the events and newcomer quests,
// which this backend does not hold.
#include "devserver/Backend.h"
#include "devserver/Commands.h"
#include "devserver/LobbyRecords.h"
#include "platform/log/Log.h"

namespace duelgate::devserver {
namespace {

// Give pays any other type into the cash, so a third kind of reward would need its own choice
// there.
constexpr int kGoldReward = 0;

// Changes the caller's own account and saves it, so an UpdatedObjectRecord made from that account
// afterwards shows the new balance. Called before the answer is built for that reason.
void Give(CommandCall& call, Account& account, const QuestReward& reward) {
    AddWithin(reward.type == kGoldReward ? account.magicInk : account.cash, reward.amount);
    call.backend.Store().Save(account);
}

// An unknown quest falls to the default. The word for a taken one is the caller's choice, since a
// daily quest and a growth reward answer it differently.
Reply Refused(QuestRefusal refusal, std::string_view alreadyTaken) {
    switch (refusal) {
        case QuestRefusal::NotReached: return Reply::Word("ERR_NOT_ENOUGH_VALUE");
        case QuestRefusal::AlreadyTaken: return Reply::Word(alreadyTaken);
        default: return Reply::Word("ERR_MISMATCH_KEY");
    }
}

DateTime NowOf(CommandCall& call, const Account& account) {
    return call.backend.Store().Now(account.id);
}

Reply AllMyQuestInfos(CommandCall& call) {
    const Account account = call.Subject();
    // This look can write as well: DailyBlock first renews the set when the account's day has
    // changed.
    Json block = call.backend.QuestStore().DailyBlock(account.id, NowOf(call, account));
    // Counts the quests still to claim, not the day's whole set: with six quests and two claimed
    // it is 4.
    block.Set("dailyQuestCount", block["list"].Count());
    return Reply::Document(block);
}

Reply ConfirmQuest(CommandCall& call) {
    Account account = call.Subject();
    Quests& quests = call.backend.QuestStore();
    QuestRefusal refusal = QuestRefusal::None;
    // Claim marks the quest as taken before Give pays for it, so both writes belong to one
    // transaction; otherwise a failure between them would lose the reward.
    const auto reward = quests.Claim(account.id, call.Text("guid"), NowOf(call, account), refusal);
    // A quest claimed before is gone from the list, as one that never was.
    if (!reward) return Refused(refusal, "ERR_MISMATCH_KEY");
    Give(call, account, *reward);
    return Reply::Document({{"rewardData", reward->Record()},
                            {"updatedObject", UpdatedObjectRecord(call.backend, account)},
                            {"questData", quests.DailyBlock(account.id, NowOf(call, account))}});
}

Reply ConfirmDailyBox(CommandCall& call) {
    Account account = call.Subject();
    Quests& quests = call.backend.QuestStore();
    const auto gems = quests.OpenBox(account.id, NowOf(call, account));
    // The same word answers too few claims and a box already opened today, as OpenBox does not
    // tell them apart.
    if (!gems) return Reply::Word("ERR_NOT_ENOUGH_VALUE");
    AddWithin(account.cash, *gems);
    call.backend.Store().Save(account);
    // Read after the box was opened, so the claim count in the block is back at 0 and
    // "ConfirmCount" includes this box.
    return Reply::Document({{"getCash", *gems},
                            {"questData", quests.DailyBlock(account.id, NowOf(call, account))},
                            {"updatedObject", UpdatedObjectRecord(call.backend, account)},
                            {"ConfirmCount", quests.OpenedBoxes(account.id)}});
}

Reply AchievementQuestData(CommandCall& call) {
    const Account account = call.Subject();
    return Reply::Document(call.backend.QuestStore().Achievements(account.id, account.rankScore));
}

Reply ConfirmAchievement(CommandCall& call) {
    Account account = call.Subject();
    Quests& quests = call.backend.QuestStore();
    QuestRefusal refusal = QuestRefusal::None;
    // No time is passed, as growth rewards belong to no day: one taken stays taken.
    const auto reward = quests.ClaimAchievement(account.id, call.Text("QuestNo"), account.rankScore, refusal);
    if (!reward) return Refused(refusal, "ERR_ALREADY_CLEAR");
    Give(call, account, *reward);
    return Reply::Document({{"rewardData", reward->Record()},
                            {"updatedObject", UpdatedObjectRecord(call.backend, account)},
                            {"achievementQuestData", quests.Achievements(account.id, account.rankScore)}});
}

Reply ConfirmAttendDay(CommandCall& call) {
    Account account = call.Subject();
    const auto reward = call.backend.AttendanceStore().Claim(account.id, call.Int("Day"));
    if (!reward) return Reply::Word("ERR_MISMATCH_KEY");
    // The attendance record carries its amount as text, in the shape that QuestReward::Record
    // writes, so it is turned back into a number for Give.
    Give(call, account, {.type = (*reward)["type"].As<int>(), .amount = std::stoi((*reward)["contents"].ToText())});
    return Reply::Document({{"rewardData", *reward}, {"updatedObject", UpdatedObjectRecord(call.backend, account)}});
}

Reply AllEventData(CommandCall& call) {
    call.Subject();
    return Reply::Document(Json::Array());
}

Reply SetEventClear(CommandCall& call) {
    call.Subject();
    Log::Info("Backend : no event {0} to clear", call.Text("EventID"));
    // AllEventData lists no events, so no id can match one.
    return Reply::Word("ERR_MISMATCH_KEY");
}

Reply NewcomerQuests(CommandCall& call) {
    call.Subject();
    return Reply::Document(Json::Array());
}

Reply ConfirmNewcomerQuest(CommandCall& call) {
    call.Subject();
    // The number is read but not used, as NewcomerQuests offers no quest that it could name.
    call.Text("QuestNo");
    return Reply::Word("ERR_NO_SUCCEED");
}

/// Counts matches for the daily quests as if they had been settled, so that a test need not play them all.
Reply CountMatches(CommandCall& call) {
    const Account account = call.Subject();
    const int matches = call.Int("Matches");
    // Without this check a negative count would skip the loop and still answer "SUCCEED". A count
    // of 0 passes and changes nothing.
    if (matches < 0) throw MissingKey("\"Matches\" is below 0");
    for (int i = 0; i < matches; ++i) {
        // The time is read anew for each match, so a run that crosses midnight counts its
        // remaining matches for the new day's set. Progress stops at the goal: seven matches bring
        // a quest with a goal of 3 to 3.
        call.backend.QuestStore().CountMatch(account.id, call.Bool("Won"), call.backend.Store().Now(account.id));
    }
    Log::Info("Backend : a developer counted {0} matches for the daily quests of {1}", matches, account.id);
    return Reply::Word("SUCCEED");
}

// The names are easily confused: "ConfirmCompletedMyQuest" claims a single daily quest, while
// "ConfirmCompletedMyDailyQuest" opens the box.
const Commands kCommands = {
    {"RequestAllMyQuestInfos", Access::Self, AllMyQuestInfos},
    {"ConfirmCompletedMyQuest", Access::Self, ConfirmQuest},
    {"ConfirmCompletedMyDailyQuest", Access::Self, ConfirmDailyBox},
    {"RequestAchievementQuestData", Access::Self, AchievementQuestData},
    {"ConfirmCompletedAchievementQuest", Access::Self, ConfirmAchievement},
    {"RequestConfirmMyAttendQuest", Access::Self, ConfirmAttendDay},
    {"RequestAllEventData", Access::Self, AllEventData},
    {"RequestSetEventClear", Access::Self, SetEventClear},
    {"RequestAllMyNewcomerQuestInfos", Access::Self, NewcomerQuests},
    {"RequestConfirmNewcomerQuest", Access::Self, ConfirmNewcomerQuest},
    {"Dev/CountMatches", Access::Developer, CountMatches},
};

}  // namespace
}  // namespace duelgate::devserver
