// A ranked or friend match whose server, or whose backend, is killed at a seeded moment between the surrender and the
// server's end, while busy loops load the machine. Whatever the moment, a result that a player's game shows has been
// recorded once for both players, and no match is recorded for one player alone or twice. A moment is found by the line
// of a log that marks it, and lands a seeded few milliseconds after it. DUELGATE_SETTLEMENT_SEED chooses the moments.
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <random>
#include <thread>

#include <gmock/gmock.h>
#include <sqlite3.h>

#include "journeys/Friends.h"
#include "journeys/Journey.h"
#include "journeys/LocalBackend.h"
#include "platform/text/Format.h"
#include "support/Wait.h"

namespace duelgate::test {
namespace {

using namespace std::chrono_literals;

/// Threads that keep cores busy as long as they live.
class BusyLoops {
public:
    explicit BusyLoops(int count) {
        for (int index = 0; index < count; ++index) {
            loops.emplace_back([this] {
                volatile uint64_t spun = 0;
                while (!isStopped.load(std::memory_order_relaxed)) spun = spun + 1;
            });
        }
    }
    ~BusyLoops() {
        isStopped = true;
        for (std::thread& loop : loops) loop.join();
    }

private:
    std::atomic<bool> isStopped = false;
    std::vector<std::thread> loops;
};

/// The backend's store, opened beside the backend, whose writes it waits for up to 10 s. Close it with sqlite3_close.
sqlite3* OpenStore(const std::filesystem::path& database) {
    sqlite3* store = nullptr;
    if (sqlite3_open_v2(database.c_str(), &store, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(store);
        throw std::runtime_error("The store cannot be opened.");
    }
    sqlite3_busy_timeout(store, 10'000);
    return store;
}

/// What the store holds of a player's matches.
struct Standing {
    int rankScore = 0;
    int games = 0;
    int wins = 0;
    /// Matches settled for the player, and the answers of settlements kept for the player.
    int settledMatches = 0;
    int keptAnswers = 0;
};

Standing StandingOf(const std::filesystem::path& database, const std::string& playerId) {
    sqlite3* store = OpenStore(database);
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(store,
                       "SELECT rank_score, total_game_count, total_win_count, "
                       "(SELECT COUNT(*) FROM match_history WHERE account_id = accounts.id AND is_settled = 1), "
                       "(SELECT COUNT(*) FROM sqlite_master WHERE name = 'match_settlements') "
                       "FROM accounts WHERE id = ?",
                       -1, &query, nullptr);
    sqlite3_bind_text(query, 1, playerId.c_str(), -1, SQLITE_TRANSIENT);
    Standing standing;
    const bool found = sqlite3_step(query) == SQLITE_ROW;
    if (found) {
        standing = {sqlite3_column_int(query, 0), sqlite3_column_int(query, 1), sqlite3_column_int(query, 2),
                    sqlite3_column_int(query, 3), 0};
    }
    const bool keepsAnswers = found && sqlite3_column_int(query, 4) == 1;
    sqlite3_finalize(query);
    if (keepsAnswers) {
        sqlite3_prepare_v2(store, "SELECT COUNT(*) FROM match_settlements WHERE account_id = ?", -1, &query, nullptr);
        sqlite3_bind_text(query, 1, playerId.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(query) == SQLITE_ROW) standing.keptAnswers = sqlite3_column_int(query, 0);
        sqlite3_finalize(query);
    }
    sqlite3_close(store);
    if (!found) throw std::runtime_error("The store has no account " + playerId);
    return standing;
}

/// What the store holds of the friend matches of a player against a friend: the finished-match records that the
/// history shows, and the results in the pair's conversation.
struct FriendStanding {
    int records = 0;
    int resultLines = 0;
};

FriendStanding FriendStandingOf(const std::filesystem::path& database, const std::string& playerId,
                                const std::string& friendId) {
    sqlite3* store = OpenStore(database);
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(store,
                       "SELECT (SELECT COUNT(*) FROM match_history WHERE account_id = ?1 AND opponent_id = ?2 "
                       "AND kind = 3 AND match_record IS NOT NULL), "
                       "(SELECT COUNT(*) FROM chat_entries WHERE kind = 3 AND ((sender_id = ?1 AND recver_id = ?2) "
                       "OR (sender_id = ?2 AND recver_id = ?1)))",
                       -1, &query, nullptr);
    sqlite3_bind_text(query, 1, playerId.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(query, 2, friendId.c_str(), -1, SQLITE_TRANSIENT);
    FriendStanding standing;
    const bool found = sqlite3_step(query) == SQLITE_ROW;
    if (found) standing = {sqlite3_column_int(query, 0), sqlite3_column_int(query, 1)};
    sqlite3_finalize(query);
    sqlite3_close(store);
    if (!found) throw std::runtime_error("The store cannot be read.");
    return standing;
}

/// Whether the process has ended, also when nobody has reaped it yet.
bool HasEnded(int processId) {
    std::ifstream status(Format("/proc/{0}/stat", processId));
    std::string line;
    if (!std::getline(status, line)) return true;
    const size_t state = line.rfind(')');
    return state == std::string::npos || state + 2 >= line.size() || line[state + 2] == 'Z';
}

enum class Victim { MatchServer, Backend };

/// A moment of the match's end: the text of the line that marks it, in the log of the backend, which the match server
/// shares, or in the losing player's game.
struct Mark {
    const char* line;
    bool isTheGames;
};

constexpr Mark kMarks[] = {
    {"#### Surrender(", false}, {"## EndGame", false},         {"Ingame_ConfirmRewardData_New", false},
    {"settled for", false},     {"RpcGameEnd, Result(", true}, {"the match has ended", true},
};

/// The moments of a friend match's end: its first step, the backend keeping the first of the two records, and then
/// both, the game told its result, and its end.
constexpr Mark kFriendMarks[] = {
    {"## EndGame", false},         {"waits for the record of", false}, {"are kept", false},
    {"RpcGameEnd, Result(", true}, {"the match has ended", true},
};

/// The moments' seed: DUELGATE_SETTLEMENT_SEED, or the test's own.
unsigned SeedOr(unsigned fallback) {
    const char* chosen = std::getenv("DUELGATE_SETTLEMENT_SEED");
    return chosen ? static_cast<unsigned>(std::strtoul(chosen, nullptr, 10)) : fallback;
}

/// Whether the player's game has shown the result, once it shows that or the offer to rejoin a lost match. A game that
/// was told its result counts as shown: it plays the fall of the loser's nexus at once, even if it loses the link
/// before the result screen comes.
bool ShowsResult(Client& player) {
    for (int tries = 0; tries < 600; ++tries) {
        if (player.Shows("Result/Ok")) return true;
        if (player.Shows("Reconnect/Rejoin")) return CountLines(player.GetProcess(), "RpcGameEnd, Result(") > 0;
        player.Pause(0.5);
    }
    throw std::runtime_error("The game shows neither the result nor the lost match.");
}

/// One match to the surrender, the victim killed at the seeded moment, and what the store then holds.
void KillOnce(Victim victim, const Mark& mark, std::mt19937& random, int run, bool isFriendMatch = false) {
    // Each run keeps its shots and logs in a folder of its own.
    const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
    TwoInLobby players("first", "second", 2, Format("{0}-{1}", test, run));
    auto& [journey, backend, server, first, second] = players;
    // A server whose fleet forgets it in the restart stops in the middle of a frame, whose later calls to the games
    // it can no longer send.
    if (victim == Victim::Backend) journey.ExpectProblem("called on client.");
    const std::filesystem::path store = journey.Folder() / "backend.sqlite";
    const std::string loserId = SignedInId(first.GetProcess());
    const std::string winnerId = SignedInId(second.GetProcess());
    if (isFriendMatch) {
        const std::string firstName = NicknameOf(first);
        const std::string secondName = NicknameOf(second);
        BecomeFriends(first, firstName, second, secondName);
        OpenChat(second, firstName);
        OpenChat(first, secondName);
    }
    const Standing loserBefore = StandingOf(store, loserId);
    const Standing winnerBefore = StandingOf(store, winnerId);
    const FriendStanding loserFriendsBefore =
        isFriendMatch ? FriendStandingOf(store, loserId, winnerId) : FriendStanding();
    const FriendStanding winnerFriendsBefore =
        isFriendMatch ? FriendStandingOf(store, winnerId, loserId) : FriendStanding();
    if (isFriendMatch) {
        FriendMatchFromChat(first, second);
        for (Client* player : {&first, &second}) player->Do({"wait", "TurnBanner/Plate", "within", "120"});
    } else {
        EnterRankedMatch(first, second);
    }
    const std::vector<int> running = MatchServerIds(server);
    ASSERT_EQ(running.size(), 1u);

    const auto delay = std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 50)(random));
    std::cout << Format("Run {0}: the {1} of a {2} match is killed {3} ms after \"{4}\"\n", run,
                        victim == Victim::Backend ? "backend" : "match server", isFriendMatch ? "friend" : "ranked",
                        delay.count(), mark.line);
    {
        BusyLoops load(16);
        SurrenderWhenAllowed(first, second);
        const Process& marked = mark.isTheGames ? first.GetProcess() : server;
        ASSERT_TRUE(marked.WaitForError(mark.line, 120s)) << mark.line;
        std::this_thread::sleep_for(delay);
        if (victim == Victim::MatchServer) {
            kill(running.front(), SIGKILL);
        } else {
            kill(server.Id(), SIGKILL);
            (void)server.Wait();
            backend.Start();
        }
    }

    const bool loserSees = ShowsResult(first);
    const bool winnerSees = ShowsResult(second);
    first.Shot(Format("{0}-loser", run));
    second.Shot(Format("{0}-winner", run));
    // The match's server has ended, with nothing more to record.
    EXPECT_TRUE(WaitFor([&] { return HasEnded(running.front()); }, 120s));
    const Standing loser = StandingOf(store, loserId);
    const Standing winner = StandingOf(store, winnerId);
    if (isFriendMatch) {
        const FriendStanding loserFriends = FriendStandingOf(store, loserId, winnerId);
        const FriendStanding winnerFriends = FriendStandingOf(store, winnerId, loserId);
        const int loserRecords = loserFriends.records - loserFriendsBefore.records;
        const int winnerRecords = winnerFriends.records - winnerFriendsBefore.records;
        const int lines = loserFriends.resultLines - loserFriendsBefore.resultLines;
        std::cout << Format(
            "Run {0}: shown to the loser {1}, to the winner {2}; recorded for the loser {3}, the winner {4}; {5} "
            "result lines\n",
            run, loserSees, winnerSees, loserRecords, winnerRecords, lines);
        // Never twice, never for one side alone, one line in the conversation with the pair, and nothing moved.
        EXPECT_LE(loserRecords, 1);
        EXPECT_EQ(loserRecords, winnerRecords);
        EXPECT_EQ(lines, loserRecords);
        if (loserSees || winnerSees) EXPECT_EQ(loserRecords, 1);
        EXPECT_EQ(loser.rankScore, loserBefore.rankScore);
        EXPECT_EQ(winner.rankScore, winnerBefore.rankScore);
        EXPECT_EQ(loser.games, loserBefore.games);
        for (Client* player : {&first, &second}) player->Quit();
        return;
    }
    const int loserMatches = loser.settledMatches - loserBefore.settledMatches;
    const int winnerMatches = winner.settledMatches - winnerBefore.settledMatches;
    std::cout << Format(
        "Run {0}: shown to the loser {1}, to the winner {2}; recorded for the loser {3}, the winner {4}\n", run,
        loserSees, winnerSees, loserMatches, winnerMatches);
    // Never twice, never for one side alone, and the counts move with the records.
    EXPECT_LE(loserMatches, 1);
    EXPECT_EQ(loserMatches, winnerMatches);
    EXPECT_EQ(loser.games - loserBefore.games, loserMatches);
    EXPECT_EQ(winner.games - winnerBefore.games, winnerMatches);
    EXPECT_EQ(winner.wins - winnerBefore.wins, winnerMatches);
    EXPECT_EQ(loser.wins, loserBefore.wins);
    EXPECT_LE(loser.keptAnswers - loserBefore.keptAnswers, 1);
    if (loserSees || winnerSees) {
        EXPECT_EQ(loserMatches, 1);
        EXPECT_EQ(winnerMatches, 1);
        EXPECT_LT(loser.rankScore, loserBefore.rankScore);
        EXPECT_GT(winner.rankScore, winnerBefore.rankScore);
    }
    EXPECT_EQ(winner.rankScore > winnerBefore.rankScore, winnerMatches == 1);
    for (Client* player : {&first, &second}) player->Quit();
}

/// One run for each of the marks, in turn.
void KillSeries(Victim victim, unsigned seed, std::initializer_list<Mark> marks, bool isFriendMatch = false) {
    const unsigned chosen = SeedOr(seed);
    std::cout << "Seed " << chosen << "\n";
    std::mt19937 random(chosen);
    int run = 0;
    for (const Mark& mark : marks) {
        if (testing::Test::HasFatalFailure()) return;
        KillOnce(victim, mark, random, ++run, isFriendMatch);
    }
}

// Killed as the match ends, as the server asks for the settlement, and once the first game has been told its result.
TEST(journey, ranked_settlement_server_killed) {
    KillSeries(Victim::MatchServer, 11, {kMarks[1], kMarks[2], kMarks[4]});
}

// Killed as the match ends, as the server asks for the settlement, and once the backend has recorded it.
TEST(journey, ranked_settlement_backend_killed) {
    KillSeries(Victim::Backend, 23, {kMarks[1], kMarks[2], kMarks[3]});
}

// Twelve of either kind, each after a mark drawn from all of them.
TEST(journey, ranked_settlement_kills_Soak) {
    const unsigned chosen = SeedOr(37);
    std::cout << "Seed " << chosen << "\n";
    std::mt19937 random(chosen);
    for (int run = 1; run <= 12 && !testing::Test::HasFatalFailure(); ++run) {
        const Mark& mark = kMarks[std::uniform_int_distribution<size_t>(0, std::size(kMarks) - 1)(random)];
        KillOnce(run % 2 == 0 ? Victim::Backend : Victim::MatchServer, mark, random, run);
    }
}

// A friend match's server killed as the match ends, once the backend keeps the first of the two records, and once the
// first game has been told its result.
TEST(journey, friend_settlement_server_killed) {
    KillSeries(Victim::MatchServer, 41, {kFriendMarks[0], kFriendMarks[1], kFriendMarks[3]}, true);
}

// A friend match's backend killed as the match ends, once it keeps the first of the two records, and once it keeps
// both.
TEST(journey, friend_settlement_backend_killed) {
    KillSeries(Victim::Backend, 43, {kFriendMarks[0], kFriendMarks[1], kFriendMarks[2]}, true);
}

// Twelve friend matches, the match server or the backend killed after a mark drawn from all of them.
TEST(journey, friend_settlement_kills_Soak) {
    const unsigned chosen = SeedOr(47);
    std::cout << "Seed " << chosen << "\n";
    std::mt19937 random(chosen);
    for (int run = 1; run <= 12 && !testing::Test::HasFatalFailure(); ++run) {
        const Mark& mark = kFriendMarks[std::uniform_int_distribution<size_t>(0, std::size(kFriendMarks) - 1)(random)];
        KillOnce(run % 2 == 0 ? Victim::Backend : Victim::MatchServer, mark, random, run, true);
    }
}

}  // namespace
}  // namespace duelgate::test
