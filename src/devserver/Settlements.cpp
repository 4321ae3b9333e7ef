/*
 * Stores finished matches and moves the players' accounts by their results. A player's match is
 * one row of match_history, which a settlement and a match record fill in either order, each by an
 * UPDATE whose condition lets it count once. Two more tables keep the answers given to settlements
 * and the friend records that wait for the other side. Nothing here begins a transaction, so a
 * caller whose writes must stand or fall together needs one around them.
 */
#include "devserver/Settlements.h"

#include <algorithm>
#include <stdexcept>

#include "platform/text/Format.h"

namespace duelgate::devserver {
namespace {

std::string_view RowKeyOf(SettledResult result) {
    switch (result) {
        case SettledResult::Win: return "WIN";
        case SettledResult::Lose: return "LOSE";
        case SettledResult::Draw: return "DRAW";
    }
    // Reached only by a number outside the enum, which a cast from a stored integer can yield; it
    // counts as a draw.
    return "DRAW";
}

// A missing column or an empty cell counts as 0, so a rule may leave out what it does not use.
// Text that does not start with a number makes std::stoi throw.
int IntAt(const SourceRow& row, std::string_view column) {
    const std::string* text = row.Find(std::string(column));
    return text && !text->empty() ? std::stoi(*text) : 0;
}

// A missing row throws instead of counting as no reward, unlike a missing cell in IntAt.
const SourceRow& RewardsOf(const Rules& rules, SettledResult result) {
    const SourceRow* row = rules.Table("matchRewards").rows.Find(std::string(RowKeyOf(result)));
    if (!row) throw std::runtime_error(Format("the table matchRewards has no row {0}", RowKeyOf(result)));
    return *row;
}

}  // namespace

// The streak is the one before this match, so the first win of a streak earns no bonus. With
// RankScore 20, StreakBonus 5 and MaxStreakBonus 15, a win after two others gives 20 + min(10, 15)
// = 30, and after four others 20 + min(20, 15) = 35.
int RankScoreChange(const Rules& rules, SettledResult result, int winningStreakBefore, int rankScoreBefore) {
    const SourceRow& row = RewardsOf(rules, result);
    int change = IntAt(row, "RankScore");
    if (result == SettledResult::Win) {
        change += std::min(IntAt(row, "StreakBonus") * std::max(0, winningStreakBefore), IntAt(row, "MaxStreakBonus"));
    }
    // Keeps the score from falling below zero: a change of -20 at a score of 12 becomes -12.
    return std::max(change, -rankScoreBefore);
}

Settlements::Settlements(Database& database, const Rules& rules, Accounts& accounts, Trophies& trophies)
    : database(database), rules(rules), accounts(accounts), trophies(trophies) {
    CreateTables();
}

// The primary keys carry the once-only rules, since INSERT OR IGNORE relies on them. In
// match_history, NULL in record or match_record means that none has come yet. A table that already
// exists is left as it is, so a column added here does not reach an older store.
void Settlements::CreateTables() {
    database.Script(R"(
        CREATE TABLE IF NOT EXISTS match_history (account_id TEXT NOT NULL REFERENCES accounts (id),
                                                  game_session_id TEXT NOT NULL, kind INTEGER NOT NULL,
                                                  result INTEGER NOT NULL, opponent_id TEXT NOT NULL DEFAULT '',
                                                  is_settled INTEGER NOT NULL DEFAULT 0,
                                                  rank_score_change INTEGER NOT NULL DEFAULT 0,
                                                  end_turn INTEGER NOT NULL DEFAULT 0, record TEXT,
                                                  match_record TEXT, settled_at TEXT,
                                                  PRIMARY KEY (account_id, game_session_id));
        CREATE TABLE IF NOT EXISTS match_settlements (game_session_id TEXT NOT NULL, account_id TEXT NOT NULL,
                                                      result INTEGER NOT NULL, rewards TEXT NOT NULL,
                                                      PRIMARY KEY (game_session_id, account_id));
        CREATE TABLE IF NOT EXISTS friend_match_pending (game_session_id TEXT NOT NULL, account_id TEXT NOT NULL,
                                                         opponent_id TEXT NOT NULL, result INTEGER NOT NULL,
                                                         record TEXT NOT NULL, match_record TEXT NOT NULL,
                                                         PRIMARY KEY (game_session_id, account_id));
    )");
}

// Makes sure that the row is there for the UPDATE that follows. An existing row keeps its kind and
// result, whichever call made it.
void Settlements::Ensure(std::string_view userId, std::string_view gameSessionId, SettledMatch kind,
                         SettledResult result) {
    database.Run(
        "INSERT OR IGNORE INTO match_history (account_id, game_session_id, kind, result) VALUES (?, ?, ?, ?)",
        {std::string(userId), std::string(gameSessionId), static_cast<int64_t>(kind), static_cast<int64_t>(result)});
}

// Changes the caller's account as well as the stored one. A second call for the same player and
// match returns nothing and leaves both alone.
std::optional<Settlement> Settlements::Settle(Account& account, std::string_view gameSessionId,
                                              std::string_view opponentId, SettledMatch kind, SettledResult result,
                                              int endTurn, DateTime now) {
    Ensure(account.id, gameSessionId, kind, result);
    // Test and mark in one statement: one changed row means that this call took is_settled from 0
    // to 1. The mark comes before the account moves, so if a later step throws, the caller's
    // transaction has to take it back. The result given here replaces one that an earlier record
    // brought.
    const bool isFirst = database.Run(
                             "UPDATE match_history SET is_settled = 1, result = ?, end_turn = ?, settled_at = ? "
                             "WHERE account_id = ? AND game_session_id = ? AND is_settled = 0",
                             {static_cast<int64_t>(result), static_cast<int64_t>(endTurn), now.ToText(), account.id,
                              std::string(gameSessionId)}) == 1;
    if (!isFirst) return std::nullopt;

    Settlement settlement;
    if (kind != SettledMatch::Friend) {
        // Must come before the counters below, because it needs the streak and score from before
        // the match.
        settlement.rankScoreChange = RankScoreChange(rules, result, account.winningStreak, account.rankScore);
        account.rankScore += settlement.rankScoreChange;
        ++account.totalGameCount;
        switch (result) {
            case SettledResult::Win:
                ++account.totalWinCount;
                ++account.winningStreak;
                account.losingStreak = 0;
                break;
            case SettledResult::Lose:
                ++account.losingStreak;
                account.winningStreak = 0;
                break;
            case SettledResult::Draw:
                account.winningStreak = 0;
                account.losingStreak = 0;
                break;
        }
        accounts.Save(account);
        // Without a trophy in the rules the field stays empty, and the caller then lists no box
        // among the rewards.
        if (const std::string* trophy = RewardsOf(rules, result).Find("Trophy"); trophy && !trophy->empty()) {
            trophies.Award(account.id, *trophy, "", now);
            settlement.trophy = *trophy;
        }
    }
    // Stores the change as applied, after the floor at zero; a friend match stores 0.
    database.Run("UPDATE match_history SET rank_score_change = ? WHERE account_id = ? AND game_session_id = ?",
                 {static_cast<int64_t>(settlement.rankScoreChange), account.id, std::string(gameSessionId)});
    // Gives the history a minimal record until the match server sends the full one; a record that
    // came first is kept. A friend match must get none, because RecordFriendMatch takes a
    // non-empty record as proof that the player's own has come.
    if (kind != SettledMatch::Friend) {
        const Json record{{"matchType", static_cast<int>(kind)},
                          {"giveDamage", 0},
                          {"recvDamage", 0},
                          {"gameResult", static_cast<int>(result)}};
        database.Run(
            "UPDATE match_history SET opponent_id = ?, record = ? "
            "WHERE account_id = ? AND game_session_id = ? AND record IS NULL",
            {std::string(opponentId), record.Write(), account.id, std::string(gameSessionId)});
    }
    return settlement;
}

// Returns whether this call stored the record. It tests match_record, not record, so it can
// replace the minimal record that Settle writes. The result matters only if the row is new: after
// a settlement, the settled result stays.
bool Settlements::Record(std::string_view userId, std::string_view gameSessionId, std::string_view opponentId,
                         SettledMatch kind, SettledResult result, std::string_view record,
                         std::string_view matchRecord) {
    Ensure(userId, gameSessionId, kind, result);
    return database.Run(
               "UPDATE match_history SET opponent_id = ?, record = ?, match_record = ? "
               "WHERE account_id = ? AND game_session_id = ? AND match_record IS NULL",
               {std::string(opponentId), std::string(record), std::string(matchRecord), std::string(userId),
                std::string(gameSessionId)}) == 1;
}

// The same player's record sent again while it waits is ignored, and the first one stays.
void Settlements::KeepPending(std::string_view gameSessionId, const PendingRecord& pending) {
    database.Run(
        "INSERT OR IGNORE INTO friend_match_pending (game_session_id, account_id, opponent_id, result, record, "
        "match_record) VALUES (?, ?, ?, ?, ?, ?)",
        {std::string(gameSessionId), pending.userId, pending.opponentId, static_cast<int64_t>(pending.result),
         pending.record, pending.matchRecord});
}

// Looks up by the player whose record it is; to learn whether the other side has reported, the
// caller passes the opponent's id.
std::optional<PendingRecord> Settlements::PendingOf(std::string_view gameSessionId, std::string_view userId) {
    const std::optional<SqlRow> row = database.QueryOne(
        "SELECT opponent_id, result, record, match_record FROM friend_match_pending "
        "WHERE game_session_id = ? AND account_id = ?",
        {std::string(gameSessionId), std::string(userId)});
    if (!row) return std::nullopt;
    return PendingRecord{.userId = std::string(userId),
                         .opponentId = row->Text(0),
                         .result = static_cast<SettledResult>(row->Int(1)),
                         .record = row->Text(2),
                         .matchRecord = row->Text(3)};
}

// Deletes by match alone, whichever player's record was waiting.
void Settlements::DropPending(std::string_view gameSessionId) {
    database.Run("DELETE FROM friend_match_pending WHERE game_session_id = ?", {std::string(gameSessionId)});
}

// Newest first by rowid, the order in which the rows were made, by settlement or record. The
// settling time would not do, as it is NULL until the match is settled. NULL texts come back
// empty, which HasRecord reads as no record.
std::vector<HistoryEntry> Settlements::History(std::string_view userId) {
    std::vector<HistoryEntry> entries;
    for (const SqlRow& row : database.Query(
             "SELECT game_session_id, opponent_id, kind, result, rank_score_change, end_turn, record, match_record, "
             "settled_at "
             "FROM match_history WHERE account_id = ? ORDER BY rowid DESC",
             {std::string(userId)})) {
        entries.push_back({.gameSessionId = row.Text(0),
                           .opponentId = row.Text(1),
                           .kind = static_cast<SettledMatch>(row.Int(2)),
                           .result = static_cast<SettledResult>(row.Int(3)),
                           .rankScoreChange = static_cast<int>(row.Int(4)),
                           .endTurn = static_cast<int>(row.Int(5)),
                           .record = row.IsNull(6) ? "" : row.Text(6),
                           .matchRecord = row.IsNull(7) ? "" : row.Text(7),
                           .settledAt = row.IsNull(8) ? "" : row.Text(8)});
    }
    return entries;
}

// A row alone proves nothing, since Record makes one too, with is_settled at 0.
bool Settlements::IsSettled(std::string_view userId, std::string_view gameSessionId) {
    return database
        .QueryOne("SELECT 1 FROM match_history WHERE account_id = ? AND game_session_id = ? AND is_settled = 1",
                  {std::string(userId), std::string(gameSessionId)})
        .has_value();
}

// Asked before Settle, so that a repeated settlement gets its first answer again. Nothing here
// does not prove the match unsettled: Settle still decides that by its own mark.
std::optional<SettledAnswer> Settlements::AnswerOf(std::string_view gameSessionId, std::string_view userId) {
    const std::optional<SqlRow> row =
        database.QueryOne("SELECT result, rewards FROM match_settlements WHERE game_session_id = ? AND account_id = ?",
                          {std::string(gameSessionId), std::string(userId)});
    if (!row) return std::nullopt;
    return SettledAnswer{.result = static_cast<SettledResult>(row->Int(0)), .rewards = row->Text(1)};
}

// A plain INSERT, without OR IGNORE: a second answer for the same player and match breaks the
// primary key instead of being dropped silently. SettlePlayer calls it only after Settle has
// returned a settlement, which happens once for each key.
void Settlements::KeepAnswer(std::string_view gameSessionId, std::string_view userId, const SettledAnswer& answer) {
    database.Run(
        "INSERT INTO match_settlements (game_session_id, account_id, result, rewards) VALUES (?, ?, ?, ?)",
        {std::string(gameSessionId), std::string(userId), static_cast<int64_t>(answer.result), answer.rewards});
}

}  // namespace duelgate::devserver
