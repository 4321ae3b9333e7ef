/*
 * Keeps the accounts' daily quests, daily box and growth rewards in four database tables, under
 * rules that the constructor reads once and checks. The daily methods that take the time start
 * with Renew, so that their queries see the current day's set. CountMatch raises the progress,
 * Claim turns a finished quest into one of the day's claims, and enough claims let OpenBox answer
 * its gems. The growth half knows no day: the best score only rises, and a claim is a row that
 * stays. Claims are recorded here but paid by the caller, and checks and writes are separate
 * statements, so both rely on the caller's transaction.
 */
#include "devserver/Quests.h"

#include <algorithm>

#include "platform/crypto/SecureRandom.h"
#include "platform/storage/DataNode.h"
#include "platform/text/Format.h"

namespace duelgate::devserver {
namespace {

/// How many claims of one day open the daily box.
constexpr int kClaimsForBox = 5;

// A missing column reads as 0, which the constructor refuses for goals and for the box; text that
// is no number makes std::stoi throw.
int IntOf(const SourceRow& row, std::string_view column) {
    const std::string* value = row.Find(column);
    return value ? std::stoi(*value) : 0;
}

QuestReward RewardOf(const SourceRow& row) {
    // The column's choices are listed in the order of the reward types, so that their index is the type.
    return {.type = IntOf(row, "Type"), .amount = IntOf(row, "Amount")};
}

}  // namespace

// The amount goes out as text: 50 gems become type 1 with contents "50".
Json QuestReward::Record() const {
    return {{"type", type}, {"contents", std::to_string(amount)}};
}

Quests::Quests(Database& database, const Rules& rules) : database(database) {
    // In quest_days, claims counts towards the box and returns to 0 when it is opened, while boxes
    // is a total over all days that Renew carries over.
    database.Script(R"(
        CREATE TABLE IF NOT EXISTS quest_days (account_id TEXT PRIMARY KEY REFERENCES accounts (id),
                                               day TEXT NOT NULL, claims INTEGER NOT NULL,
                                               box_opened INTEGER NOT NULL, boxes INTEGER NOT NULL);
        CREATE TABLE IF NOT EXISTS daily_quests (account_id TEXT NOT NULL REFERENCES accounts (id),
                                                 quest_no TEXT NOT NULL, guid TEXT NOT NULL,
                                                 progress INTEGER NOT NULL, claimed INTEGER NOT NULL,
                                                 PRIMARY KEY (account_id, quest_no));
        CREATE TABLE IF NOT EXISTS growth_scores (account_id TEXT PRIMARY KEY REFERENCES accounts (id),
                                                  best INTEGER NOT NULL);
        CREATE TABLE IF NOT EXISTS growth_claims (account_id TEXT NOT NULL REFERENCES accounts (id),
                                                  quest_no TEXT NOT NULL, PRIMARY KEY (account_id, quest_no));
    )");
    for (const auto& [key, row] : rules.Table("dailyQuests").rows) {
        const int goal = IntOf(row, "Goal");
        // A goal of 0 would let a quest be claimed before any match, since a progress of 0 is not
        // below it.
        if (goal <= 0) DataNode().Fail(Format("dailyQuests: {0} needs a goal above 0", key));
        daily.push_back({.questNo = key,
                         .countsWins = IntOf(row, "Counts") == 1,
                         .goal = goal,
                         .difficulty = IntOf(row, "Difficulty"),
                         .reward = RewardOf(row)});
    }
    // A quest can be claimed once a day, so with only four of them the box could not be opened.
    if (daily.size() < kClaimsForBox) {
        DataNode().Fail(Format("dailyQuests: expected at least {0} quests, for the daily box", kClaimsForBox));
    }
    // With several rows the last one counts; with none the amount stays 0 and the next check
    // fails.
    for (const auto& [key, row] : rules.Table("dailyQuestBox").rows) boxCash = IntOf(row, "Cash");
    if (boxCash <= 0) DataNode().Fail("dailyQuestBox: expected the gems of the daily box");
    for (const auto& [key, row] : rules.Table("achievementQuests").rows) {
        growth.push_back({.questNo = key, .score = IntOf(row, "Score"), .reward = RewardOf(row)});
    }
    // Achievements lists the rewards in this order without sorting them again. Two rewards with
    // the same score pass.
    if (!std::ranges::is_sorted(growth, {}, &GrowthRule::score)) {
        DataNode().Fail("achievementQuests: the rewards run from the lowest score up");
    }
}

// Keeps the stored set or replaces it whole. With a set of the 10th and a resume limit of two
// days, the 10th, 9th and 8th keep it, while the 11th and the 7th renew it. An account without a
// row, or with a day that cannot be parsed, gets a new set too.
void Quests::Renew(std::string_view id, DateTime today) {
    const std::string account(id);
    const auto day = database.QueryOne("SELECT day FROM quest_days WHERE account_id = ?", {account});
    // Only a later day renews, or a clock that went back across midnight would renew twice; one far before comes of
    // a clock put right after running ahead.
    if (const auto renewed = day ? DateTime::TryParse(day->Text(0)) : std::nullopt;
        renewed && !(*renewed < today) && !(today < renewed->AddSeconds(-static_cast<double>(resumeAfterSeconds)))) {
        return;
    }
    // The replacement below drops the old row, so the total of opened boxes has to be read first
    // and written back.
    const auto boxes = database.QueryOne("SELECT boxes FROM quest_days WHERE account_id = ?", {account});
    database.Run(
        "INSERT OR REPLACE INTO quest_days (account_id, day, claims, box_opened, boxes) VALUES (?, ?, 0, 0, ?)",
        {account, today.ToText(), boxes ? boxes->Int(0) : int64_t{0}});
    // The old rows must go first, or the inserts would collide on the key of account and quest
    // number.
    database.Run("DELETE FROM daily_quests WHERE account_id = ?", {account});
    for (const DailyRule& rule : daily) {
        // New guids make yesterday's useless: Claim finds no row for them and answers
        // UnknownQuest.
        database.Run("INSERT INTO daily_quests (account_id, quest_no, guid, progress, claimed) VALUES (?, ?, ?, 0, 0)",
                     {account, rule.questNo, NewGuid()});
    }
}

// Answers null for a stored quest whose number the rules do not have, as can happen when the table
// changed since the set was given. The pointer stays valid, because the list is filled only in the
// constructor.
const Quests::DailyRule* Quests::FindDaily(std::string_view questNo) const {
    const auto found = std::ranges::find(daily, questNo, &DailyRule::questNo);
    return found == daily.end() ? nullptr : &*found;
}

Json Quests::DailyBlock(std::string_view id, DateTime now) {
    const DateTime today = now.Date();
    Renew(id, today);
    const auto day = database.QueryOne("SELECT claims FROM quest_days WHERE account_id = ?", {std::string(id)});
    Json list = Json::Array();
    for (const SqlRow& row : database.Query(
             "SELECT quest_no, guid, progress FROM daily_quests WHERE account_id = ? AND claimed = 0 ORDER BY quest_no",
             {std::string(id)})) {
        const DailyRule* rule = FindDaily(row.Text(0));
        if (!rule) continue;
        // The progress is capped again here, as a stored 5 may stand against a goal since lowered
        // to 3.
        list.Add({{"questNo", rule->questNo},
                  {"guid", row.Text(1)},
                  {"data1", ""},
                  {"data2", ""},
                  {"data3", ""},
                  {"creationDate", today},
                  {"endDate", today.AddDays(1)},
                  {"compValue", rule->goal},
                  {"curValue", std::min<int64_t>(row.Int(2), rule->goal)},
                  {"difficulty", rule->difficulty},
                  {"rewardData", rule->reward.Record()}});
    }
    return {{"dailyQuestClearCount", day ? static_cast<int>(day->Int(0)) : 0},
            {"endDate", today.AddDays(1)},
            {"list", std::move(list)}};
}

void Quests::CountMatch(std::string_view id, bool won, DateTime now) {
    Renew(id, now.Date());
    for (const DailyRule& rule : daily) {
        // A quest that counts wins skips a lost match; the others move on either result.
        if (rule.countsWins && !won) continue;
        // A rule added since the set was given has no row yet, so its update changes nothing until
        // the next renewal.
        database.Run("UPDATE daily_quests SET progress = MIN(progress + 1, ?) WHERE account_id = ? AND quest_no = ?",
                     {int64_t{rule.goal}, std::string(id), rule.questNo});
    }
}

std::optional<QuestReward> Quests::Claim(std::string_view id, std::string_view guid, DateTime now,
                                         QuestRefusal& refusal) {
    // Renewing first keeps a quest finished yesterday from being claimed today.
    Renew(id, now.Date());
    const std::string account(id);
    // The account is part of the search, so the guid of another account's quest is unknown here.
    const auto row =
        database.QueryOne("SELECT quest_no, progress, claimed FROM daily_quests WHERE account_id = ? AND guid = ?",
                          {account, std::string(guid)});
    const DailyRule* rule = row ? FindDaily(row->Text(0)) : nullptr;
    if (!rule) {
        refusal = QuestRefusal::UnknownQuest;
        return std::nullopt;
    }
    if (row->Int(2) != 0) {
        refusal = QuestRefusal::AlreadyTaken;
        return std::nullopt;
    }
    const auto day = database.QueryOne("SELECT claims FROM quest_days WHERE account_id = ?", {account});
    // After five claims the next is refused until the box is opened, even for a finished quest.
    // With six quests, the sixth can be claimed once OpenBox has set the count back to 0.
    if (row->Int(1) < rule->goal || (day && day->Int(0) >= kClaimsForBox)) {
        refusal = QuestRefusal::NotReached;
        return std::nullopt;
    }
    database.Run("UPDATE daily_quests SET claimed = 1 WHERE account_id = ? AND guid = ?", {account, std::string(guid)});
    database.Run("UPDATE quest_days SET claims = claims + 1 WHERE account_id = ?", {account});
    refusal = QuestRefusal::None;
    return rule->reward;
}

std::optional<int> Quests::OpenBox(std::string_view id, DateTime now) {
    Renew(id, now.Date());
    const std::string account(id);
    const auto day = database.QueryOne("SELECT claims, box_opened FROM quest_days WHERE account_id = ?", {account});
    // The opened mark is needed beside the count: with ten quests, five more claims after the
    // first box reach the limit again on the same day.
    if (!day || day->Int(0) < kClaimsForBox || day->Int(1) != 0) return std::nullopt;
    // The day's count starts again, as the lobby shows it; the box stays opened for the day.
    database.Run("UPDATE quest_days SET claims = 0, box_opened = 1, boxes = boxes + 1 WHERE account_id = ?", {account});
    return boxCash;
}

// Needs no renewal, as the total does not depend on the day. An account without a row has opened
// 0.
int Quests::OpenedBoxes(std::string_view id) {
    const auto row = database.QueryOne("SELECT boxes FROM quest_days WHERE account_id = ?", {std::string(id)});
    return row ? static_cast<int>(row->Int(0)) : 0;
}

// A best of 1200 stays when 1100 is noted, and becomes 1250 when 1250 is.
int Quests::NoteRankScore(std::string_view id, int rankScore) {
    database.Run(
        "INSERT INTO growth_scores (account_id, best) VALUES (?, ?) "
        "ON CONFLICT (account_id) DO UPDATE SET best = MAX(best, excluded.best)",
        {std::string(id), int64_t{rankScore}});
    // The row is read without a check because the statement above has just made sure of it.
    return static_cast<int>(
        database.QueryOne("SELECT best FROM growth_scores WHERE account_id = ?", {std::string(id)})->Int(0));
}

Json Quests::Achievements(std::string_view id, int rankScore) {
    const int best = NoteRankScore(id, rankScore);
    Json list = Json::Array();
    // Rewards out of reach are listed too; "isConfirmed" tells only whether one was taken.
    for (const GrowthRule& rule : growth) {
        const bool taken = database
                               .QueryOne("SELECT 1 FROM growth_claims WHERE account_id = ? AND quest_no = ?",
                                         {std::string(id), rule.questNo})
                               .has_value();
        list.Add({{"questNo", rule.questNo},
                  {"score", rule.score},
                  {"rewardData", rule.reward.Record()},
                  {"isConfirmed", taken}});
    }
    return {{"questList", std::move(list)}, {"userMaxRankScore", best}};
}

std::optional<QuestReward> Quests::ClaimAchievement(std::string_view id, std::string_view questNo, int rankScore,
                                                    QuestRefusal& refusal) {
    const auto rule = std::ranges::find(growth, questNo, &GrowthRule::questNo);
    if (rule == growth.end()) {
        refusal = QuestRefusal::UnknownQuest;
        return std::nullopt;
    }
    // The best score decides, not the current one: a player who reached 1050 and fell to 980 can
    // still claim the reward at 1000.
    if (NoteRankScore(id, rankScore) < rule->score) {
        refusal = QuestRefusal::NotReached;
        return std::nullopt;
    }
    // The key of account and quest number makes the insert its own check: no row added means that
    // the reward was taken before.
    const int added = database.Run("INSERT OR IGNORE INTO growth_claims (account_id, quest_no) VALUES (?, ?)",
                                   {std::string(id), rule->questNo});
    if (added == 0) {
        refusal = QuestRefusal::AlreadyTaken;
        return std::nullopt;
    }
    refusal = QuestRefusal::None;
    return rule->reward;
}

}  // namespace duelgate::devserver
