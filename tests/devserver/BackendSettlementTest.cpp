/*
 * Plays the part of match servers and players against a LocalBackend and checks what a finished
 * match changes. The fixture places a ranked match and a computer match and keeps the token of
 * each one's server. The tests then confirm results with those tokens, mostly follow with the
 * match record, and compare accounts, trophies and history with what they were. A confirmation
 * moves the account and opens the history entry, and the later record fills in that entry. The
 * last two tests check the score rule by itself and the choice of computer opponent.
 */
#include <string>

#include <gmock/gmock.h>

#include "devserver/LocalBackend.h"

namespace duelgate::test {
namespace {

constexpr int kNoSuchProcess = 4'000'000;
// These numbers go out in the requests and come back in the history. kWin and kRanked are both 1
// and both plain int, so the compiler won't notice a swapped type and result in a call of Confirm.
constexpr int kWin = 1;
constexpr int kLose = 2;
constexpr int kRanked = 1;
constexpr int kComputer = 6;

/// Two veterans of a ranked match placed by a developer, the server of that match, and the server of a computer
/// match of a third veteran, who has played few games.
class Settlement : public LocalBackend {
protected:
    // The order matters: developer commands are switched on before Dev/PlaceMatch is used, and
    // LaunchNoServers is called before the first match is placed.
    Settlement() {
        StartWithDeveloperCommands();
        LaunchNoServers(kNoSuchProcess);
        for (const char* device : {"north-device", "south-device", "lone-device"}) {
            players.push_back(NewVeteran(device));
        }
        const Json placed = Opened(Post("Dev/PlaceMatch", {{"PlayerIds", Json::Array({players[0].id, players[1].id})},
                                                           {"token", players[0].token}}));
        rankedSession = placed.Get<std::string>("GameSessionId");
        rankedServer = ServerToken(rankedSession);
        // Comes before the request below, so that the account already counts few games when its
        // computer match is asked for.
        MakeNewcomer(players[2]);
        const Json computer =
            Opened(Post("Gamelift/RequestPersonalAIMatch", {{"ID", players[2].id}, {"token", players[2].token}}));
        // This answer calls the session PlacementID where Dev/PlaceMatch calls it GameSessionId;
        // ServerToken takes either.
        computerSession = computer.Get<std::string>("PlacementID");
        computerServer = ServerToken(computerSession);
    }

    /// The token of a match server's sign-in for that game session with that process secret; empty if refused.
    std::string SignedIn(const std::string& gameSessionId, const std::string& processSecret) {
        // Each sign-in gets a connection of its own, so its outcome can't rest on an earlier
        // sign-in.
        return Opened(Send(Connect(), "RequestGameliftServerConnect",
                           Json{{"GameSessionId", gameSessionId}, {"Process", processSecret}}));
    }

    // The rank score of 9999 and the streak of 99 are deliberately far from the account's, so a
    // backend that used them would give visibly wrong sums. The 7 turns do come back, as endTurn
    // in the history. The raw answer is returned so that a test can either open it or compare its
    // body with an error word.
    devserver::HttpAnswer Confirm(const std::string& token, const std::string& id, int type, int result) {
        return Post("Ingame/ConfirmRewardData_New", {{"lID", id},
                                                     {"lRankScore", 9999},
                                                     {"lAvgLevel", 1},
                                                     {"lWinningStreak", 99},
                                                     {"rAvgLevel", 1},
                                                     {"type", type},
                                                     {"result", result},
                                                     {"endTurnCount", 7},
                                                     {"token", token}});
    }

    // Blue is the player whose record this is, red the opponent. The record travels as JSON text
    // inside the JSON request, hence the Write. It says ranked and a score change of 0 for every
    // kind of match, which lets the tests show that the history takes the change from the
    // settlement and the kind of a friend match from elsewhere.
    devserver::HttpAnswer SendRecord(std::string_view command, const std::string& token, const std::string& blue,
                                     const std::string& red, int result) {
        const Json record = {{"matchType", kRanked}, {"date", ""},      {"giveDamage", 5},       {"recvDamage", 2},
                             {"gameResult", result}, {"goldReward", 0}, {"rankOrLeagueScore", 0}};
        return Post(command, {{"blueID", blue},
                              {"redID", red},
                              {"data", record.Write()},
                              {"ingameRecordData", R"({"turns":[]})"},
                              {"token", token}});
    }

    // Reads the store anew on each call and returns a copy, so an account kept from before a
    // request stays as it was. The player must exist, since the result of Find is used unchecked.
    devserver::Account AccountOf(const Player& player) { return *backend->Store().Find(player.id); }

    // The tests rely on the order: players 0 and 1 share the ranked match, and player 2 meets the
    // computer.
    std::vector<Player> players;
    std::string rankedSession;
    std::string rankedServer;
    std::string computerSession;
    std::string computerServer;
};

// The backend trusts its own account over what the server sends of rank score and streak. The first player's
// settlement settles the other player too, in the same transaction; each player's settlement asked again, after a lost
// answer, gets the first answer and moves nothing, and one that contradicts it is refused.
TEST_F(Settlement, ARankedMatchMovesEachPlayerOnceAndKeepsItsRecord) {
    // Both accounts are read before the first Confirm, because that one request moves both of
    // them.
    const devserver::Account northBefore = AccountOf(players[0]);
    const devserver::Account southBefore = AccountOf(players[1]);

    const Json won = Opened(Confirm(rankedServer, players[0].id, kRanked, kWin));
    // The first entry carries the change of rank score, the second the trophy won, which is found
    // in the player's slot below. A win with no streak before it is worth 20.
    EXPECT_EQ(won.Write(), R"([{"type":5,"contents":"20"},{"type":15,"contents":"TRO_0002"}])");
    // The loser has already moved, although no request has named that player yet.
    EXPECT_EQ(AccountOf(players[1]).rankScore, southBefore.rankScore - 12);
    EXPECT_TRUE(backend->SettlementStore().IsSettled(players[1].id, rankedSession));
    // This only fetches the loser's answer. The check further down still finds 12 points gone and
    // not 24.
    const Json lost = Opened(Confirm(rankedServer, players[1].id, kRanked, kLose));
    EXPECT_EQ(lost.Write(), R"([{"type":5,"contents":"-12"}])");

    const devserver::Account north = AccountOf(players[0]);
    EXPECT_EQ(north.rankScore, northBefore.rankScore + 20);
    EXPECT_EQ(north.totalGameCount, northBefore.totalGameCount + 1);
    EXPECT_EQ(north.totalWinCount, northBefore.totalWinCount + 1);
    // The streak grows from the stored one and not from the 99 that was sent, which would give
    // 100.
    EXPECT_EQ(north.winningStreak, 1);
    EXPECT_EQ(north.losingStreak, 0);
    // Stops the test here if the slot is empty, since the next line dereferences it.
    ASSERT_TRUE(backend->TrophyStore().Slot(players[0].id));
    EXPECT_EQ(backend->TrophyStore().Slot(players[0].id)->itemNo, "TRO_0002");
    const devserver::Account south = AccountOf(players[1]);
    EXPECT_EQ(south.rankScore, southBefore.rankScore - 12);
    EXPECT_EQ(south.totalGameCount, southBefore.totalGameCount + 1);
    EXPECT_EQ(south.totalWinCount, southBefore.totalWinCount);
    EXPECT_EQ(south.losingStreak, 1);
    EXPECT_FALSE(backend->TrophyStore().Slot(players[1].id));

    // The whole text is compared, so a repeated request must bring back the trophy entry as well
    // as the score.
    EXPECT_EQ(Opened(Confirm(rankedServer, players[0].id, kRanked, kWin)).Write(), won.Write());
    EXPECT_EQ(Opened(Confirm(rankedServer, players[1].id, kRanked, kLose)).Write(), lost.Write());
    // Player 1 is settled as the loser, so a claimed win is refused. The two checks after it show
    // that neither the repeats nor this claim moved an account.
    EXPECT_EQ(Confirm(rankedServer, players[1].id, kRanked, kWin).body, "ERR_MISMATCH_KEY");
    EXPECT_EQ(AccountOf(players[0]).rankScore, north.rankScore);
    EXPECT_EQ(AccountOf(players[1]).totalWinCount, south.totalWinCount);

    EXPECT_EQ(SendRecord("Ingame/SendGameRecordData", rankedServer, players[0].id, players[1].id, kWin).body,
              "SUCCEED");
    // Unlike a repeated Confirm, a repeated record is refused, even when it is identical.
    EXPECT_EQ(SendRecord("Ingame/SendGameRecordData", rankedServer, players[0].id, players[1].id, kWin).body,
              "ERR_ALREADY_SETTLED");
    // The entry joins two requests: the result, the change of 20 and the 7 turns come from
    // Confirm, the damage and the turns text from SendRecord.
    const auto history = backend->SettlementStore().History(players[0].id);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].gameSessionId, rankedSession);
    EXPECT_EQ(history[0].opponentId, players[1].id);
    EXPECT_EQ(history[0].result, devserver::SettledResult::Win);
    EXPECT_EQ(history[0].rankScoreChange, 20);
    EXPECT_EQ(history[0].endTurn, 7);
    EXPECT_EQ(Json::Parse(history[0].record).Get<int>("giveDamage"), 5);
    EXPECT_EQ(history[0].matchRecord, R"({"turns":[]})");
}

// A match server that stops after its settlements, before it sends the records, still leaves each settled match in
// the history, with its result, what it moved and against whom. The record that comes later adds the rest, once.
TEST_F(Settlement, ASettledMatchIsInTheHistoryEvenIfItsServerSendsNoRecord) {
    Opened(Confirm(rankedServer, players[0].id, kRanked, kWin));
    Opened(Confirm(computerServer, players[2].id, kComputer, kLose));
    // Goes through the player's own request and not the store, so it checks what a client would
    // see. Each call asks again, which matters for the checks made after the record arrives.
    const auto history = [&](const Player& player) {
        return Opened(
            Post("RequestAllMyMatchRecordDatas", {{"ID", player.id}, {"token", player.token}}))["personalArr"];
    };
    const Json ranked = history(players[0]);
    ASSERT_EQ(ranked.Count(), 1);
    EXPECT_EQ(ranked[0].Get<int>("gameResult"), kWin);
    EXPECT_EQ(ranked[0].Get<int>("rankOrLeagueScore"), 20);
    EXPECT_EQ(ranked[0]["redUserInfo"].Get<std::string>("userID"), players[1].id);
    const Json computer = history(players[2]);
    ASSERT_EQ(computer.Count(), 1);
    EXPECT_EQ(computer[0].Get<int>("matchType"), kComputer);
    EXPECT_EQ(computer[0].Get<int>("rankOrLeagueScore"), -12);
    // The computer has no account; this fixed ID stands in the opponent's place.
    EXPECT_EQ(computer[0]["redUserInfo"].Get<std::string>("userID"), "AiPlayer");
    // Asks for player 0's matches with player 1's token, so the list can be read by someone other
    // than its subject.
    const Json recent =
        Opened(Post("RequestLastPlayerRecordDatas", {{"ID", players[0].id}, {"token", players[1].token}}))["list"];
    ASSERT_EQ(recent.Count(), 1);
    EXPECT_EQ(recent[0].Get<std::string>("WinnerID"), players[0].id);

    EXPECT_EQ(SendRecord("Ingame/SendGameRecordData", rankedServer, players[0].id, players[1].id, kWin).body,
              "SUCCEED");
    EXPECT_EQ(SendRecord("Ingame/SendGameRecordData", rankedServer, players[0].id, players[1].id, kWin).body,
              "ERR_ALREADY_SETTLED");
    // The record joins the entry made by the settlement, so the count stays 1. The damage of 5 is
    // new, while the score change stays 20 although the record says 0.
    ASSERT_EQ(history(players[0]).Count(), 1);
    EXPECT_EQ(history(players[0])[0].Get<int>("giveDamage"), 5);
    EXPECT_EQ(history(players[0])[0].Get<int>("rankOrLeagueScore"), 20);
}

TEST_F(Settlement, OnlyTheServerOfThePlayersMatchSettlesIt) {
    const devserver::Account before = AccountOf(players[0]);
    // Places a second ranked match for the same two players, to be forgotten below. The ID is
    // copied out because it is needed after the fleet has dropped the session.
    const std::string forgotten = backend->MatchFleet().Place("RANKED", {players[0].id, players[1].id}).gameSessionId;
    // The secret and the token are fetched while the fleet still knows the session. Taken after
    // Forget, they would not show that a token which was once good stops working.
    const std::string forgottenSecret = ProcessSecretOf(forgotten);
    const std::string forgottenServer = ServerToken(forgotten);
    ASSERT_FALSE(forgottenServer.empty());
    backend->MatchFleet().Forget(forgottenSecret);
    struct Case {
        const char* what;
        devserver::HttpAnswer answer;
        const char* word;
    };
    // The requests are sent while this array is being built, from top to bottom, before the first
    // answer is checked. A refused sign-in yields an empty token, which Confirm then passes on.
    // ERR_INVALID_TOKEN answers a sender or a player that doesn't belong to the match,
    // ERR_MISMATCH_KEY the right server with the wrong kind of match, and ERR_INVALID_PACKET a
    // result of 0.
    const Case cases[] = {
        {"a player's token", Confirm(players[0].token, players[0].id, kRanked, kWin), "ERR_INVALID_TOKEN"},
        {"another match's server", Confirm(computerServer, players[0].id, kRanked, kWin), "ERR_INVALID_TOKEN"},
        {"a sign-in without the process's secret", Confirm(SignedIn(rankedSession, ""), players[0].id, kRanked, kWin),
         "ERR_INVALID_TOKEN"},
        {"a sign-in with another server's secret",
         Confirm(SignedIn(rankedSession, ProcessSecretOf(computerSession)), players[0].id, kRanked, kWin),
         "ERR_INVALID_TOKEN"},
        {"a sign-in for a session that the fleet forgot",
         Confirm(SignedIn(forgotten, forgottenSecret), players[0].id, kRanked, kWin), "ERR_INVALID_TOKEN"},
        {"the server of a session that the fleet forgot", Confirm(forgottenServer, players[0].id, kRanked, kWin),
         "ERR_INVALID_TOKEN"},
        {"another kind of match", Confirm(rankedServer, players[0].id, kComputer, kWin), "ERR_MISMATCH_KEY"},
        {"no result", Confirm(rankedServer, players[0].id, kRanked, 0), "ERR_INVALID_PACKET"},
        {"a record of another match's player",
         SendRecord("Ingame/SendGameRecordData", rankedServer, players[0].id, players[2].id, kWin),
         "ERR_INVALID_TOKEN"},
        {"the computer in a ranked match",
         SendRecord("Ingame/SendGameRecordData", rankedServer, players[0].id, "AiPlayer", kWin), "ERR_INVALID_TOKEN"},
        {"a friend's record of a ranked match",
         SendRecord("Ingame/SendFriendGameRecordData", rankedServer, players[0].id, players[1].id, kWin),
         "ERR_MISMATCH_KEY"},
    };
    for (const Case& each : cases) EXPECT_EQ(each.answer.body, each.word) << each.what;
    // One check after all the cases is enough: had any of them settled the match, the score, the
    // game count or the history would show it.
    EXPECT_EQ(AccountOf(players[0]).rankScore, before.rankScore);
    EXPECT_EQ(AccountOf(players[0]).totalGameCount, before.totalGameCount);
    EXPECT_TRUE(backend->SettlementStore().History(players[0].id).empty());
}

TEST_F(Settlement, AComputerMatchSettlesItsPlayerAgainstTheComputer) {
    const devserver::Account before = AccountOf(players[2]);
    EXPECT_EQ(Opened(Confirm(computerServer, players[2].id, kComputer, kLose)).Write(),
              R"([{"type":5,"contents":"-12"}])");
    // Here "AiPlayer" is accepted as the opponent, while the server of a ranked match is refused
    // with the same ID.
    EXPECT_EQ(SendRecord("Ingame/SendGameRecordData", computerServer, players[2].id, "AiPlayer", kLose).body,
              "SUCCEED");
    EXPECT_EQ(AccountOf(players[2]).rankScore, before.rankScore - 12);
    EXPECT_EQ(AccountOf(players[2]).losingStreak, 1);
    EXPECT_EQ(backend->SettlementStore().History(players[2].id).at(0).opponentId, "AiPlayer");
}

// A friend match moves nothing of either player; its records go into the history as a friend's.
TEST_F(Settlement, AFriendMatchKeepsItsRecordsAndMovesNothing) {
    constexpr int kFriend = 3;
    const devserver::Fleet::GameSession& session =
        backend->MatchFleet().Place("FriendMatch", {players[0].id, players[1].id});
    const std::string friendServer = ServerToken(session.gameSessionId);
    const devserver::Account before = AccountOf(players[0]);

    // The win is accepted but its answer is an empty list: no score change and no trophy.
    EXPECT_EQ(Opened(Confirm(friendServer, players[0].id, kFriend, kWin)).Write(), "[]");
    // The kind of match decides which command takes its record. The ranked match above refuses the
    // friend command with the same word.
    EXPECT_EQ(SendRecord("Ingame/SendGameRecordData", friendServer, players[0].id, players[1].id, kWin).body,
              "ERR_MISMATCH_KEY");
    EXPECT_EQ(SendRecord("Ingame/SendFriendGameRecordData", friendServer, players[0].id, players[1].id, kWin).body,
              "SUCCEED");
    // Each player's record is sent with that player as blue and with their own result. Player 0's
    // history still holds one entry afterwards, so the other record doesn't land there.
    EXPECT_EQ(SendRecord("Ingame/SendFriendGameRecordData", friendServer, players[1].id, players[0].id, kLose).body,
              "SUCCEED");
    const devserver::Account after = AccountOf(players[0]);
    EXPECT_EQ(after.rankScore, before.rankScore);
    EXPECT_EQ(after.totalGameCount, before.totalGameCount);
    EXPECT_EQ(after.winningStreak, before.winningStreak);
    EXPECT_FALSE(backend->TrophyStore().Slot(players[0].id));
    const auto history = backend->SettlementStore().History(players[0].id);
    ASSERT_EQ(history.size(), 1u);
    // The record itself says ranked, so the kind kept here can't come from its matchType.
    EXPECT_EQ(history[0].kind, devserver::SettledMatch::Friend);
    EXPECT_FALSE(history[0].record.empty());
}

TEST_F(Settlement, AWinAddsItsStreakBonusUpToTheLimitAndALossStopsAtNought) {
    // The streak is the number of wins before this match, and the score is the rank score before
    // it.
    struct Case {
        devserver::SettledResult result;
        int streak;
        int score;
        int change;
    };
    // One earlier win adds 2, giving 22. Nine would add 18 at that rate, but the result is 30, so
    // the bonus stops at 10. A loss costs 12 whatever the winning streak, yet at a score of 5 it
    // takes only 5, which leaves 0. A draw changes nothing, even after two wins.
    for (const Case& each :
         {Case{devserver::SettledResult::Win, 0, 40, 20}, Case{devserver::SettledResult::Win, 1, 40, 22},
          Case{devserver::SettledResult::Win, 9, 40, 30}, Case{devserver::SettledResult::Lose, 3, 40, -12},
          Case{devserver::SettledResult::Lose, 0, 5, -5}, Case{devserver::SettledResult::Draw, 2, 40, 0}}) {
        EXPECT_EQ(devserver::RankScoreChange(backend->GameRules(), each.result, each.streak, each.score), each.change)
            << static_cast<int>(each.result) << " after " << each.streak << " at " << each.score;
    }
}

// The opponent of the highest rank score that the player has reached, else the lowest; its own name and deck.
TEST_F(Settlement, AComputerMatchChoosesTheOpponentOfThePlayersRank) {
    struct Case {
        int rankScore;
        const char* nickname;
        const char* guid;
    };
    // The pair 249 and 250 pins the border: reaching exactly 250 is enough for the second
    // opponent. The score of 5000 checks that the highest one still answers far up the scale.
    for (const Case& each : {Case{0, "Pebble", "AI-ROOKIE-01"}, Case{249, "Pebble", "AI-ROOKIE-01"},
                             Case{250, "Marlow", "AI-SILVER-01"}, Case{5000, "Ysolde", "AI-GOLD-01"}}) {
        // Read again on each pass, because Save writes the whole account and an older copy would
        // put old values back.
        devserver::Account account = AccountOf(players[2]);
        account.rankScore = each.rankScore;
        backend->Store().Save(account);
        const Json opponent =
            Opened(Post("Gamelift/RequestPersonalAIMatch", {{"ID", players[2].id}, {"token", players[2].token}}));
        EXPECT_EQ(opponent.Get<std::string>("AINick"), each.nickname) << each.rankScore;
        EXPECT_EQ(opponent.Get<std::string>("AIDataGUID"), each.guid) << each.rankScore;
        // The deck is asked for with the token of this match's own server, so the sign-in has to
        // come before the request for the deck.
        const std::string server = ServerToken(opponent.Get<std::string>("PlacementID"));
        const Json deck = Opened(Post("Ingame/GetAIDataByGUID", {{"AIDataGUID", each.guid}, {"token", server}}));
        EXPECT_GT(deck["datas"].Count(), 0) << each.rankScore;
        // Its server ends it, so that the next one is placed.
        Post("Fleet/TerminateGameSession", {{"Process", ProcessSecretOf(opponent.Get<std::string>("PlacementID"))}});
    }
}

}  // namespace
}  // namespace duelgate::test
