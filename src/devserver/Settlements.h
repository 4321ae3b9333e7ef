#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/Accounts.h"
#include "devserver/Database.h"
#include "devserver/Rules.h"
#include "devserver/Trophies.h"
#include "platform/time/DateTime.h"

namespace duelgate::devserver {

/// The kinds of match that settle, by the numbers that the match server sends as "type".
enum class SettledMatch { Ranked = 1, Friend = 3, Computer = 6 };

/// A side's result, by the number that the match server sends as "result".
enum class SettledResult { Win = 1, Lose = 2, Draw = 3 };

/// What settling one player's result moved.
struct Settlement {
    int rankScoreChange = 0;
    /// The trophy that the win brought; empty for none.
    std::string trophy;
};

/// One finished match of a player, as the history keeps it.
struct HistoryEntry {
    std::string gameSessionId;
    std::string opponentId;
    SettledMatch kind = SettledMatch::Ranked;
    SettledResult result = SettledResult::Draw;
    int rankScoreChange = 0;
    int endTurn = 0;
    /// The finished-match record and the match record that its server sent, as JSON; empty until it sends them.
    std::string record;
    std::string matchRecord;
    /// Empty until the match is settled.
    std::string settledAt;
};

/// The answer that a player's settlement got, kept with the result it was given for.
struct SettledAnswer {
    SettledResult result = SettledResult::Draw;
    /// The reward records, as JSON.
    std::string rewards;
};

/// A player's finished-match record of a friend match, kept until the other player's comes with it.
struct PendingRecord {
    std::string userId;
    std::string opponentId;
    SettledResult result = SettledResult::Draw;
    std::string record;
    std::string matchRecord;
};

/// The rank score change of a result, by the table "matchRewards": a win adds its score and a bonus for each win of
/// the streak that it extends, up to a limit; a loss takes its score, never below 0.
int RankScoreChange(const Rules& rules, SettledResult result, int winningStreakBefore, int rankScoreBefore);

/// The settled matches. Each player of a match settles once: a second settlement or record of the same match and
/// player changes nothing. Its callers hold the transaction.
class Settlements {
public:
    Settlements(Database& database, const Rules& rules, Accounts& accounts, Trophies& trophies);

    /// Moves the account's rank score, streaks and game counts and gives the trophy of a win, for a ranked or computer
    /// match; a friend match moves nothing. Nothing when this match was settled for the account before. What it moved
    /// goes into the history at once, with a record of the result against the opponent, so that a server that stops
    /// before its own record leaves no change without its match.
    std::optional<Settlement> Settle(Account& account, std::string_view gameSessionId, std::string_view opponentId,
                                     SettledMatch kind, SettledResult result, int endTurn, DateTime now);

    /// Keeps the finished-match record of a player that the match's server sent, in place of what the settlement
    /// wrote; false when the server's record came before.
    bool Record(std::string_view userId, std::string_view gameSessionId, std::string_view opponentId, SettledMatch kind,
                SettledResult result, std::string_view record, std::string_view matchRecord);

    /// Keeps a friend match's record of one player apart from the history, which no read shows, until the other
    /// player's comes; a record kept before stays as it was.
    void KeepPending(std::string_view gameSessionId, const PendingRecord& pending);
    /// The kept record of that match and player; nothing when there is none.
    std::optional<PendingRecord> PendingOf(std::string_view gameSessionId, std::string_view userId);
    /// Forgets the kept records of that match, once they are in the history.
    void DropPending(std::string_view gameSessionId);

    /// The newest first.
    std::vector<HistoryEntry> History(std::string_view userId);

    /// Whether that match has been settled for the player.
    bool IsSettled(std::string_view userId, std::string_view gameSessionId);

    /// What the settlement of that match answered for the player, so that the same question asked again, after a
    /// lost answer or a restart, gets the same answer and changes nothing; nothing before it is settled.
    std::optional<SettledAnswer> AnswerOf(std::string_view gameSessionId, std::string_view userId);
    void KeepAnswer(std::string_view gameSessionId, std::string_view userId, const SettledAnswer& answer);

private:
    void CreateTables();
    /// The row of that match and player, made if it is missing.
    void Ensure(std::string_view userId, std::string_view gameSessionId, SettledMatch kind, SettledResult result);

    Database& database;
    const Rules& rules;
    Accounts& accounts;
    Trophies& trophies;
};

}  // namespace duelgate::devserver
