/*
 * Places matches between named accounts with the developer commands, then checks who may learn a
 * seat, load a player's data, ask for a match's status or end it. No match server runs: the tests
 * play its part themselves, posting with the secret that the launcher was given or with the token
 * of a server's sign-in. What the commands answer is compared with the fleet's own game session,
 * found by its id.
 */
#include <gmock/gmock.h>

#include "devserver/LocalBackend.h"

namespace duelgate::test {
namespace {

/// A process id that none of the tests' processes has.
constexpr int kNoSuchProcess = 4'000'000;

// Both players come from NewVeteran because loading a player's data needs a deck: the account from
// NewPlayer further down is refused with "ERR_NO_DECK".
class Match : public LocalBackend {
protected:
    // The backend is started first, since the launcher belongs to the fleet of the backend that
    // runs; a test that starts it again has to set the launcher again.
    Match() {
        StartWithDeveloperCommands();
        LaunchNoServers(kNoSuchProcess);
        north = NewVeteran("north-device");
        south = NewVeteran("south-device");
    }

    // For placements that should succeed, as it opens the answer. Tests of a refusal post the
    // command themselves and compare the plain body.
    Json Place(const Json& playerIds) {
        return Opened(Post("Dev/PlaceMatch", {{"PlayerIds", playerIds}, {"token", north.token}}));
    }

    Player north;
    Player south;
};

TEST_F(Match, ADeveloperPlacesAMatchOfTwoAccountsAndLearnsEachPlayersSession) {
    const Json placed = Place(Json::Array({north.id, south.id}));
    const std::string gameSessionId = placed.Get<std::string>("GameSessionId");
    const devserver::Fleet::GameSession* session = backend->MatchFleet().FindGameSession(gameSessionId);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->matchType, "PsersonalMatch");
    EXPECT_EQ(placed.Get<int>("Port"), session->port);
    // No server has reported that it listens, so the match is placed but not yet active.
    EXPECT_EQ(placed.Get<std::string>("Status"), "ACTIVATING");
    ASSERT_EQ(placed["PlayerSessions"].Count(), 2);
    for (int index = 0; index < 2; ++index) {
        EXPECT_EQ(placed["PlayerSessions"][index].Get<std::string>("PlayerId"),
                  session->playerSessions[index].playerId);
        EXPECT_EQ(placed["PlayerSessions"][index].Get<std::string>("PlayerSessionId"),
                  session->playerSessions[index].playerSessionId);
    }
    // Seats follow the order of the ids in the request: north was named first and has seat 0.
    // Later tests rely on this to find a player's session by index.
    EXPECT_EQ(session->playerSessions[0].playerId, north.id);

    // Two accounts that exist, and not one twice.
    EXPECT_EQ(Post("Dev/PlaceMatch", {{"PlayerIds", Json::Array({north.id, "NOBODY"})}, {"token", north.token}}).body,
              "ERR_MISMATCH_KEY");
    // The same account twice, a single account, and a bare id in place of a list are malformed
    // requests, which get another answer than a well-formed list with an unknown account.
    for (const Json& ids : {Json::Array({north.id, north.id}), Json::Array({north.id}), Json(north.id)}) {
        EXPECT_EQ(Post("Dev/PlaceMatch", {{"PlayerIds", ids}, {"token", north.token}}).body, "ERR_INVALID_PACKET");
    }
}

TEST_F(Match, ADeveloperTerminatesAPlacedMatchWhoseServerHearsOfItWhenItAsks) {
    std::string secret;
    // Set before the match is placed, because the secret is handed over when the fleet launches
    // the match's server. The returned process id makes the launch count as successful though
    // nothing was started.
    backend->MatchFleet().SetLauncher([&](int, const std::string& given) -> std::optional<int> {
        secret = given;
        return kNoSuchProcess;
    });
    const std::string gameSessionId = Place(Json::Array({north.id, south.id})).Get<std::string>("GameSessionId");
    // Polled before and after the termination, so that the change from false to true is shown to
    // come from the command.
    EXPECT_FALSE(Opened(Post("Fleet/PollProcess", {{"Process", secret}})).Get<bool>("Terminate"));
    EXPECT_EQ(Post("Dev/TerminateMatch", {{"GameSessionId", gameSessionId}, {"token", north.token}}).body, "SUCCEED");
    EXPECT_TRUE(Opened(Post("Fleet/PollProcess", {{"Process", secret}})).Get<bool>("Terminate"));
    EXPECT_EQ(Post("Dev/TerminateMatch", {{"GameSessionId", "made-up"}, {"token", north.token}}).body,
              "ERR_MISMATCH_KEY");
}

// Each player of a placed match learns its own seat, and nobody a seat of a match that has ended or is not theirs.
TEST_F(Match, APlayerOfAPlacedMatchLearnsItsOwnSeatUntilTheMatchEnds) {
    const Player stranger = NewVeteran("stranger-device");
    // Before any placement north has no seat, which gets the same answer as a stranger's request
    // and a match that has ended.
    EXPECT_EQ(Post("Dev/PlacedSeat", {{"token", north.token}}).body, "ERR_NO_DATA");
    const Json placed = Place(Json::Array({north.id, south.id}));
    for (const Player* player : {&north, &south}) {
        const Json seat = Opened(Post("Dev/PlacedSeat", {{"token", player->token}}));
        EXPECT_EQ(seat.Get<std::string>("GameSessionId"), placed.Get<std::string>("GameSessionId"));
        EXPECT_EQ(seat.Get<int>("Port"), placed.Get<int>("Port"));
        // The index in the placing answer: north was named first, south second.
        const int index = player == &north ? 0 : 1;
        EXPECT_EQ(seat.Get<std::string>("PlayerSessionId"),
                  placed["PlayerSessions"][index].Get<std::string>("PlayerSessionId"));
    }
    EXPECT_EQ(Post("Dev/PlacedSeat", {{"token", stranger.token}}).body, "ERR_NO_DATA");
    EXPECT_EQ(Post("Dev/TerminateMatch",
                   {{"GameSessionId", placed.Get<std::string>("GameSessionId")}, {"token", north.token}})
                  .body,
              "SUCCEED");
    // North ended the match, yet south's seat is gone too, and without the server having polled in
    // between.
    EXPECT_EQ(Post("Dev/PlacedSeat", {{"token", south.token}}).body, "ERR_NO_DATA");
}

TEST_F(Match, PlacingAMatchIsOffUnlessTheSettingAllowsIt) {
    // Starts the backend again without the developer commands. The accounts and their tokens
    // outlive the restart, so the refusals below come from the setting and not from a stale token.
    Start();
    LaunchNoServers(kNoSuchProcess);
    EXPECT_EQ(Post("Dev/PlaceMatch", {{"PlayerIds", Json::Array({north.id, south.id})}, {"token", north.token}}).body,
              "ERR_INVALID_TOKEN");
    // With the commands on, an unknown session id gets "ERR_MISMATCH_KEY"; the token error here
    // shows that the setting is checked before the id is looked up.
    EXPECT_EQ(Post("Dev/TerminateMatch", {{"GameSessionId", "any"}, {"token", north.token}}).body, "ERR_INVALID_TOKEN");
    EXPECT_EQ(Post("Dev/PlacedSeat", {{"token", north.token}}).body, "ERR_INVALID_TOKEN");
}

TEST_F(Match, AMatchServerLoadsTheProfileAndDeckOfItsOwnPlayersOnly) {
    const std::string gameSessionId = Place(Json::Array({north.id, south.id})).Get<std::string>("GameSessionId");
    const std::string token = ServerToken(gameSessionId);
    // Several checks below expect "ERR_INVALID_TOKEN", which an empty token might get for the
    // wrong reason.
    ASSERT_FALSE(token.empty());

    const Json data = Opened(Post("Ingame/GetInGamePlayerData_Single", {{"ID", south.id}, {"token", token}}));
    EXPECT_EQ(data["PlayerData"].Get<std::string>("ID"), south.id);
    for (const char* key : {"Nickname", "mainCardNo"}) EXPECT_TRUE(data["PlayerData"][key].IsText()) << key;
    for (const char* key : {"winningStreak", "currentSeasonRankScore", "losingStreak"}) {
        EXPECT_TRUE(data["PlayerData"][key].IsNumber()) << key;
    }
    // Adds up the copies and not the entries, since one entry may stand for several copies of a
    // card.
    int cards = 0;
    for (const Json& card : data["PlayerDeck"].Items()) {
        cards += card.Get<int>("cardCount");
        EXPECT_GE(card.Get<int>("level"), 1);
    }
    EXPECT_EQ(cards, 30);  // The starter deck.
    EXPECT_TRUE(data["PlayerEmoticonIDList"].IsArray());

    // A player without a deck has nothing to play with.
    const Player starter = NewPlayer("starter-device");
    // Placing accepts an account without a deck; the refusal comes when the server loads the
    // player. North is placed here while its first match still stands, which the developer's
    // command allows.
    const std::string starterMatch = Place(Json::Array({starter.id, north.id})).Get<std::string>("GameSessionId");
    EXPECT_EQ(
        Post("Ingame/GetInGamePlayerData_Single", {{"ID", starter.id}, {"token", ServerToken(starterMatch)}}).body,
        "ERR_NO_DECK");

    // The player's own device, which hosts a later tutorial match for itself, loads that player alone.
    EXPECT_EQ(
        Opened(Post("Ingame/GetInGamePlayerData_Single", {{"ID", south.id}, {"token", south.token}}))["PlayerData"]
            .Get<std::string>("ID"),
        south.id);
    // Not another player's token, not another match's server, not about a player of another match.
    const Player stranger = NewVeteran("stranger-device");
    const std::string otherMatch = Place(Json::Array({stranger.id, north.id})).Get<std::string>("GameSessionId");
    EXPECT_EQ(Post("Ingame/GetInGamePlayerData_Single", {{"ID", south.id}, {"token", north.token}}).body,
              "ERR_INVALID_TOKEN");
    // Checked in both directions: the other match's server may not load south, and the first
    // match's server may not load the stranger. North plays in both matches, which opens neither
    // to the other's server.
    EXPECT_EQ(Post("Ingame/GetInGamePlayerData_Single", {{"ID", south.id}, {"token", ServerToken(otherMatch)}}).body,
              "ERR_INVALID_TOKEN");
    EXPECT_EQ(Post("Ingame/GetInGamePlayerData_Single", {{"ID", stranger.id}, {"token", token}}).body,
              "ERR_INVALID_TOKEN");
    // A server that claims a session that the fleet never placed signs in to nothing.
    const Json madeUp{{"GameSessionId", "made-up-session"}, {"Process", ProcessSecretOf(gameSessionId)}};
    // The process secret is a real one, so the sign-in fails on the session id alone.
    EXPECT_EQ(Send(Connect(), "RequestGameliftServerConnect", madeUp).argument, "ERR_INVALID_TOKEN");
    // Without the secret, even the match's own id signs in to no match: a developer tool's token.
    const std::string toolToken =
        Opened(Send(Connect(), "RequestGameliftServerConnect", Json{{"GameSessionId", gameSessionId}}));
    // This sign-in does succeed and yields a token, but one tied to no match, so loading a player
    // of that very match is refused.
    EXPECT_EQ(Post("Ingame/GetInGamePlayerData_Single", {{"ID", south.id}, {"token", toolToken}}).body,
              "ERR_INVALID_TOKEN");
}

// A client that lost its match asks whether the match goes on; only the fleet's sessions of the player count.
TEST_F(Match, APlayerLearnsTheStatusOfTheMatchesThatTheFleetRunsForThem) {
    const Player outsider = NewVeteran("outsider-device");
    const std::string gameSessionId = Place(Json::Array({north.id, south.id})).Get<std::string>("GameSessionId");
    // Written straight into the fleet's session, in place of a server's report that it listens.
    backend->MatchFleet().FindGameSession(gameSessionId)->status = "ACTIVE";

    const Json details = Opened(Post("Gamelift/CheckGameSessionActive", {{"ID", south.id}, {"token", south.token}}));
    ASSERT_EQ(details["GameSessionDetails"].Count(), 1);
    EXPECT_EQ(details["GameSessionDetails"][0]["GameSession"].Get<std::string>("Status"), "ACTIVE");
    EXPECT_EQ(details["GameSessionDetails"][0]["GameSession"].Get<std::string>("GameSessionId"), gameSessionId);

    // The outsider asks about itself with its own token, so the request is allowed and merely
    // finds no match; asking about south with that token is refused as such.
    EXPECT_EQ(Post("Gamelift/CheckGameSessionActive", {{"ID", outsider.id}, {"token", outsider.token}}).body,
              "ERR_NO_DATA");
    // Nobody asks about another player.
    EXPECT_EQ(Post("Gamelift/CheckGameSessionActive", {{"ID", south.id}, {"token", outsider.token}}).body,
              "ERR_INVALID_TOKEN");
}

}  // namespace
}  // namespace duelgate::test
