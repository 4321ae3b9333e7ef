#include <chrono>

#include <gmock/gmock.h>

#include "devserver/LocalBackend.h"
#include "devserver/ManyAccounts.h"
#include "devserver/Seasons.h"
#include "platform/time/Clock.h"
#include "support/LogCapture.h"

namespace duelgate::test {
namespace {

class Records : public LocalBackend {
protected:
    Records() {
        devserver::BackendSettings choices = Choices();
        choices.developerCommands = true;
        // The season after this one lasts four weeks.
        choices.seasonEnd = Clock::UtcNow().AddDays(1);
        Start(choices);
        for (const char* device : {"first-device", "second-device"}) players.push_back(NewPlayer(device));
    }

    void SetScore(const Player& player, int score) {
        EXPECT_EQ(Post("Dev/SetRankScore", {{"ID", player.id}, {"RankScore", score}, {"token", player.token}}).body,
                  "SUCCEED");
    }

    /// Accounts beside the players, of rank scores 3700 to 3702.
    void AddAccounts(int count) { test::AddAccounts(Choices().database, count, "MANY", "3700 + i % 3"); }
    /// Ends the season by a visit of the first player, with the clock three days on.
    void EndTheSeason() {
        ASSERT_EQ(Post("RequestSetUserAddTime",
                       {{"ID", players[0].id}, {"AddSecond", 3 * 24 * 3600}, {"token", players[0].token}})
                      .body,
                  "SUCCEED");
        output.later.clear();
        VisitTheLobby();
    }
    void VisitTheLobby() {
        Opened(
            Post("RequestMainLobbyPackedData", {{"ID", players[0].id}, {"DeckIndex", 0}, {"token", players[0].token}}));
    }
    int64_t Settled() {
        devserver::Database database(Choices().database);
        return database.QueryOne("SELECT COUNT(*) FROM season_rewards", {})->Int(0);
    }

    std::vector<Player> players;
};

TEST_F(Records, TheRankingListsTheBestFirstWithTheScoresBefore) {
    SetScore(players[0], 1500);
    SetScore(players[1], 2500);
    const Json lists = Opened(Post("RequestCurrentUserRankingData", {{"token", players[0].token}}));
    ASSERT_EQ(lists["CurrentUserRankingData"].Count(), 2);
    EXPECT_EQ(lists["CurrentUserRankingData"][0].GetOr("id", ""), players[1].id);
    EXPECT_EQ(lists["CurrentUserRankingData"][0].GetOr("rankScore", 0), 2500);
    EXPECT_EQ(lists["LastUserRankingData"].Count(), 2);
    EXPECT_EQ(Post("RequestCurrentUserRankingData", {{"token", "nobody"}}).body, "ERR_INVALID_TOKEN");

    const Json total =
        Opened(Post("RequestTotalPlayerRecordDatas", {{"ID", players[0].id}, {"token", players[1].token}}));
    EXPECT_EQ(total.GetOr("Rank", 0), 2);
    EXPECT_EQ(total.GetOr("UserCount", 0), 2);
    EXPECT_EQ(total["top3Info"]["costarr"].Count(), 0);
    const Json history =
        Opened(Post("RequestAllMyMatchRecordDatas", {{"ID", players[0].id}, {"token", players[0].token}}));
    EXPECT_EQ(history["personalArr"].Count(), 0);
    // Only the player reads their own history.
    EXPECT_EQ(Post("RequestAllMyMatchRecordDatas", {{"ID", players[0].id}, {"token", players[1].token}}).body,
              "ERR_INVALID_TOKEN");
}

// The season ends when the player's clock passes its end: the reward of the band waits, and is given once.
TEST_F(Records, ASeasonEndsByTheClockAndItsRewardIsGivenOnce) {
    SetScore(players[0], 2400);
    const auto lobby = [&] {
        return Opened(
            Post("RequestMainLobbyPackedData", {{"ID", players[0].id}, {"DeckIndex", 0}, {"token", players[0].token}}));
    };
    const Json before = lobby();
    const int season = before["currentSeasonInfo"].GetOr("Season", 0);
    EXPECT_TRUE(before["mySeasonReward"].IsNull());
    EXPECT_GT(before["SeasonRewardList"].Count(), 0);

    EXPECT_EQ(Post("RequestSetUserAddTime",
                   {{"ID", players[0].id}, {"AddSecond", 3 * 24 * 3600}, {"token", players[0].token}})
                  .body,
              "SUCCEED");
    output.messages.clear();
    const Json after = lobby();
    EXPECT_GT(after["currentSeasonInfo"].GetOr("Season", 0), season);
    const Json& reward = after["mySeasonReward"];
    ASSERT_TRUE(reward.IsObject());
    // Each player who is online hears of their own reward at once.
    std::map<devserver::ChannelId, Json> pushed;
    for (const RecordingOutput::Message& message : output.messages) {
        if (message.name == "ReceiveSeasonReward") pushed[message.channel] = Json::Parse(Opened(message));
    }
    ASSERT_EQ(pushed.size(), 2U);
    EXPECT_EQ(pushed[players[0].channel].Write(), reward.Write());
    EXPECT_EQ(pushed[players[1].channel].GetOr("lowestScore", -1), 0);
    EXPECT_EQ(reward.GetOr("scoreType", -1), 1);
    EXPECT_EQ(reward.GetOr("lowestScore", 0), 2000);
    EXPECT_EQ(reward.GetOr("RankScore", 0), 1700);
    const devserver::Account account = *backend->Store().Find(players[0].id);
    EXPECT_EQ(account.rankScore, 1700);
    EXPECT_EQ(account.seasonPrevRankScore, 2400);

    const std::string guid = reward.GetOr("guid", "");
    EXPECT_EQ(Post("ConfirmSeasonReward", {{"ID", players[0].id}, {"guid", guid}, {"token", players[1].token}}).body,
              "ERR_INVALID_TOKEN");
    const Json given =
        Opened(Post("ConfirmSeasonReward", {{"ID", players[0].id}, {"guid", guid}, {"token", players[0].token}}));
    EXPECT_EQ(given.Write(), R"([{"type":0,"contents":"600"},{"type":1,"contents":"50"}])");
    EXPECT_EQ(backend->Store().Find(players[0].id)->magicInk, account.magicInk + 600);
    EXPECT_EQ(Post("ConfirmSeasonReward", {{"ID", players[0].id}, {"guid", guid}, {"token", players[0].token}}).body,
              "ERR_APPROVED_RETURN");
    EXPECT_EQ(backend->Store().Find(players[0].id)->magicInk, account.magicInk + 600);
    EXPECT_TRUE(lobby()["mySeasonReward"].IsNull());
}

// A season of more accounts than one step settles ends a step at a time, each account once with the places and bands
// of the scores at the end, and a stop between the steps is made up for at the next start.
TEST_F(Records, ASeasonOfManyAccountsEndsAStepAtATimeAndForEachAccountOnce) {
    constexpr int kAccounts = devserver::Seasons::kSettledAtOnce * 3 / 2;
    SetScore(players[0], 4000);
    SetScore(players[1], 4000);
    AddAccounts(kAccounts);
    EndTheSeason();
    const auto settled = [&] { return Settled(); };
    EXPECT_EQ(settled(), devserver::Seasons::kSettledAtOnce);
    ASSERT_EQ(output.later.size(), 1U);

    // Stopped before the next step, and started again.
    output.later.clear();
    Start(Choices());
    ASSERT_EQ(output.later.size(), 1U);
    output.RunLater();
    EXPECT_EQ(settled(), kAccounts + 2);
    EXPECT_TRUE(output.later.empty());

    devserver::Database database(Choices().database);
    EXPECT_EQ(database.QueryOne("SELECT COUNT(DISTINCT account_id) FROM season_rewards", {})->Int(0), kAccounts + 2);
    // The two players share the first place, and every account of 3702 the third, which the second band rewards;
    // one of 3701 is far behind, in the band of its score.
    EXPECT_EQ(backend->SeasonStore().PendingReward(players[1].id)["lowestScore"].As<int>(), 1);
    EXPECT_EQ(backend->Store().Find(players[1].id)->rankScore, 2500);
    const auto bandAndScore = [&](std::string_view id) {
        const auto row = database.QueryOne(
            "SELECT band, a.rank_score FROM season_rewards r JOIN accounts a ON a.id = r.account_id WHERE a.id = ?",
            {std::string(id)});
        return std::pair{row->Int(0), row->Int(1)};
    };
    EXPECT_EQ(bandAndScore("MANY00749"), (std::pair<int64_t, int64_t>{1, 2351}));
    EXPECT_EQ(bandAndScore("MANY00001"), (std::pair<int64_t, int64_t>{4, 2350}));
}

// A store from before the count of each rank score is counted once at the start, and the count follows every change
// from then on, also of another program's.
TEST_F(Records, PlacesOfAStoreFromBeforeTheCountOfScoresAreCountedAtTheStart) {
    SetScore(players[0], 2000);
    SetScore(players[1], 1000);
    backend.reset();
    {
        devserver::Database database(Choices().database);
        database.Script(
            "DROP TRIGGER rank_score_counts_of_new_accounts; DROP TRIGGER rank_score_counts_of_removed_accounts; "
            "DROP TRIGGER rank_score_counts_of_changed_scores; DROP TABLE rank_score_counts;");
    }
    AddAccounts(30);
    devserver::BackendSettings choices = Choices();
    choices.developerCommands = true;
    choices.seasonEnd = Clock::UtcNow().AddDays(1);
    Start(choices);
    const auto placeOf = [&](const Player& player) {
        const Json total = Opened(Post("RequestTotalPlayerRecordDatas", {{"ID", player.id}, {"token", player.token}}));
        return std::pair{total.GetOr("Rank", 0), total.GetOr("UserCount", 0)};
    };
    EXPECT_EQ(placeOf(players[0]), (std::pair{31, 32}));
    test::AddAccounts(Choices().database, 5, "LATER", "5000");
    SetScore(players[1], 4000);
    EXPECT_EQ(placeOf(players[0]), (std::pair{37, 37}));
    EXPECT_EQ(placeOf(players[1]), (std::pair{6, 37}));
}

// With 100,000 accounts in the store, each read that names a player's place, finds a player by nickname or lists the
// ranking is answered within 5 ms: from indexes, not from every account. The player scores below all of them.
TEST_F(Records, ReadsOfPlacesNicknamesAndTheRankingTakeAFewRowsOfManyAccounts) {
    test::AddAccounts(Choices().database, 100'000, "CROWD", "1 + (i * 7919) % 6000");
    devserver::Database(Choices().database).Run("UPDATE accounts SET is_searchable = 1");
    for (const Player& player : players) SetScore(player, 0);
    const Player& self = players[0];
    const Json own{{"ID", self.id}, {"token", self.token}};
    const std::vector<std::pair<std::string_view, Json>> reads = {
        {"RequestCurrentUserRankingData", {{"token", self.token}}},
        {"RequestGetUserID", {{"Nickname", "CROWD77777"}, {"token", self.token}}},
        {"RequestSearchFriends", {{"ID", self.id}, {"FriendNickname", "crowd77777"}, {"token", self.token}}},
        {"RequestUserInfoData", own},
        {"RequestLobbyPackedData", own},
        {"RequestMainLobbyPackedData", {{"ID", self.id}, {"DeckIndex", 0}, {"token", self.token}}},
        {"RequestGetUserRanking", own},
        {"RequestLastPlayerRecordDatas", own},
        {"RequestSeasonPlayerRecordDatas", own},
        {"RequestTotalPlayerRecordDatas", own},
    };
    for (const auto& [command, keys] : reads) {
        // The best of a few, so that a moment when the machine is busy elsewhere does not count.
        double best = 1;
        for (int attempt = 0; attempt < 5; ++attempt) {
            const auto start = std::chrono::steady_clock::now();
            const std::string answer = Post(command, keys).body;
            best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            ASSERT_TRUE(devserver::Envelope::Open(answer)) << command << " answered " << answer;
        }
        EXPECT_LT(best * 1000, 5) << command;
    }
    const Json total = Opened(Post("RequestTotalPlayerRecordDatas", own));
    EXPECT_EQ(total.GetOr("Rank", 0), 100'001);
    EXPECT_EQ(total.GetOr("UserCount", 0), 100'002);
}

// A step that fails, as one does while another program holds the store for it, is taken up again at the next visit
// to the lobby, not only at the next start.
TEST_F(Records, ASeasonStepThatFailedIsTakenUpAgainWhileTheBackendRuns) {
    AddAccounts(devserver::Seasons::kSettledAtOnce * 3 / 2);
    EndTheSeason();
    ASSERT_EQ(Settled(), devserver::Seasons::kSettledAtOnce);
    {
        const LogCapture log;
        devserver::Database other(Choices().database);
        const devserver::Database::Transaction holding(other);
        other.Run("CREATE TABLE IF NOT EXISTS held (text TEXT)");
        output.RunLater();
        EXPECT_TRUE(log.Contains("could not be settled further"));
    }
    EXPECT_EQ(Settled(), devserver::Seasons::kSettledAtOnce);

    VisitTheLobby();
    ASSERT_EQ(output.later.size(), 1U);
    output.RunLater();
    EXPECT_EQ(Settled(), devserver::Seasons::kSettledAtOnce * 3 / 2 + 2);
    EXPECT_TRUE(output.later.empty());
}

}  // namespace
}  // namespace duelgate::test
