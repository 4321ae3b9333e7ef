#include <chrono>
#include <csignal>
#include <thread>

#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include "devserver/LocalBackend.h"
#include "platform/text/Format.h"
#include "platform/time/Clock.h"

namespace duelgate::test {
namespace {

constexpr int kNoSuchProcess = 4'000'000;

class Matchmaking : public LocalBackend {
protected:
    Matchmaking() {
        backend->MatchFleet().SetLauncher([this](int port, const std::string& secret) -> std::optional<int> {
            secrets.push_back(secret);
            processSecrets[port] = secret;
            return kNoSuchProcess;
        });
        north = NewVeteran("north-device");
        south = NewVeteran("south-device");
        // Both are new enough for the game to send them to the computer, and may search the queue as well.
        MakeNewcomer(north);
        MakeNewcomer(south);
    }

    devserver::HttpAnswer ComputerMatch(const Player& player) {
        return Post("Gamelift/RequestPersonalAIMatch", {{"ID", player.id}, {"token", player.token}});
    }
    ~Matchmaking() override { Clock::FollowSystem(); }

    std::string StartTicket(const Player& player, const std::string& ticketId, const std::string& configuration) {
        return Post("GameLift/StartMatchmaking", {{"TicketId", ticketId},
                                                  {"ConfigurationName", configuration},
                                                  {"ID", player.id},
                                                  {"Latency", Json::Object()},
                                                  {"token", player.token}})
            .body;
    }

    /// The one ticket that the player's poll lists.
    Json Ticket(const Player& player, const std::string& ticketId) {
        const Json list = Opened(
            Post("GameLift/DescribeMatchmaking", {{"TicketId", ticketId}, {"ID", player.id}, {"token", player.token}}));
        EXPECT_EQ(list["TicketList"].Count(), 1);
        return list["TicketList"].Count() == 1 ? list["TicketList"][0] : Json();
    }

    void SetRankScore(const Player& player, int rankScore) {
        devserver::Account account = *backend->Store().Find(player.id);
        account.rankScore = rankScore;
        backend->Store().Save(account);
    }

    /// The match servers that the fleet started listen now.
    void ServersListen() {
        for (const std::string& secret : secrets) Post("Fleet/ActivateGameSession", {{"Process", secret}});
    }

    std::vector<std::string> secrets;
    Player north;
    Player south;
};

// Both players make the same ticket id in the same second; the backend keeps them apart by user.
TEST_F(Matchmaking, TwoTicketsOfOneConfigurationArePairedAndEachPlayerSeesOnlyTheirOwnSession) {
    ASSERT_EQ(StartTicket(north, "same123", "DEVPersonalMatch-Bronze"), "SUCCEED");
    ASSERT_EQ(StartTicket(south, "same123", "DEVPersonalMatch-Bronze"), "SUCCEED");
    EXPECT_EQ(Ticket(north, "same123").Get<std::string>("Status"), "PLACING");
    EXPECT_EQ(Ticket(south, "same123").Get<std::string>("Status"), "PLACING");
    ASSERT_EQ(secrets.size(), 1);  // One match for the two.

    ServersListen();
    const Json northTicket = Ticket(north, "same123");
    const Json southTicket = Ticket(south, "same123");
    EXPECT_EQ(northTicket.Get<std::string>("Status"), "COMPLETED");
    // A poll whose answer was lost is answered again.
    EXPECT_EQ(Ticket(north, "same123"), northTicket);
    const Json& connection = northTicket["GameSessionConnectionInfo"];
    const std::string gameSessionId = connection.Get<std::string>("GameSessionArn");
    const devserver::Fleet::GameSession* session = backend->MatchFleet().FindGameSession(gameSessionId);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->matchType, "PsersonalMatch");
    EXPECT_EQ(connection.Get<int>("Port"), session->port);
    EXPECT_EQ(southTicket["GameSessionConnectionInfo"].Get<std::string>("GameSessionArn"), gameSessionId);

    // Every player is listed; a player session id is shown to its own player only, here and when the sessions are
    // asked for again.
    const Json players = Opened(Post("GameLift/DescribePlayerSessions",
                                     {{"GameSessionId", gameSessionId}, {"token", south.token}}))["PlayerSessions"];
    for (const Json* list : {&connection["MatchedPlayerSessions"], &players}) {
        ASSERT_EQ(list->Count(), 2);
        for (const Json& player : list->Items()) {
            const bool isOwn = player.Get<std::string>("PlayerId") == (list == &players ? south.id : north.id);
            const auto& real = session->playerSessions[player.Get<std::string>("PlayerId") == north.id ? 0 : 1];
            EXPECT_EQ(player.Get<std::string>("PlayerSessionId"), isOwn ? real.playerSessionId : "");
        }
    }
}

// The configuration is the one that the player's own rank score gives, as the game names it: below 250 the bronze
// one. Two players who agree on another name are refused, and so are never paired with each other alone.
TEST_F(Matchmaking, ATicketSearchesOnlyTheConfigurationOfItsPlayersOwnRankScore) {
    const struct {
        int rankScore;
        const char* configuration;
        const char* answer;
    } cases[] = {
        {40, "DEVPersonalMatch-Bronze", "SUCCEED"},
        {40, "DEVPersonalMatch", "ERR_CANNOT_MATCHING"},
        {249, "DEVPersonalMatch-Bronze", "SUCCEED"},
        {250, "DEVPersonalMatch", "SUCCEED"},
        {250, "DEVPersonalMatch-Bronze", "ERR_CANNOT_MATCHING"},
        {40, "QAPersonalMatch-Bronze", "ERR_CANNOT_MATCHING"},
        {40, "TradingRoom", "ERR_CANNOT_MATCHING"},
        {3000, "DEVPersonalMatch", "SUCCEED"},
    };
    for (const auto& [rankScore, configuration, answer] : cases) {
        SetRankScore(north, rankScore);
        EXPECT_EQ(StartTicket(north, "north1", configuration), answer) << rankScore << " " << configuration;
    }

    SetRankScore(north, 40);
    EXPECT_EQ(StartTicket(north, "north2", "TradingRoom"), "ERR_CANNOT_MATCHING");
    EXPECT_EQ(StartTicket(south, "south2", "TradingRoom"), "ERR_CANNOT_MATCHING");
    for (const auto& [player, ticketId] : {std::pair{&north, "north2"}, std::pair{&south, "south2"}}) {
        const Json list = Opened(Post("GameLift/DescribeMatchmaking",
                                      {{"TicketId", ticketId}, {"ID", player->id}, {"token", player->token}}));
        EXPECT_EQ(list["TicketList"].Count(), 0);
    }
    EXPECT_TRUE(secrets.empty());
}

TEST_F(Matchmaking, ALoneTicketTimesOutForTheComputerAndAStoppedOneStaysCancelled) {
    Clock::Stop(Clock::UtcNow());
    const Player east = NewVeteran("east-device");
    // Different configurations are not paired.
    SetRankScore(north, 250);
    SetRankScore(east, 300);
    StartTicket(north, "north1", "DEVPersonalMatch");
    StartTicket(south, "south1", "DEVPersonalMatch-Bronze");
    StartTicket(east, "east1", "DEVPersonalMatch");
    EXPECT_EQ(Post("GameLift/StopMatchmaking", {{"TicketId", "east1"}, {"token", east.token}}).body, "SUCCEED");
    EXPECT_EQ(Ticket(east, "east1").Get<std::string>("Status"), "CANCELLED");
    EXPECT_EQ(Ticket(north, "north1").Get<std::string>("Status"), "QUEUED");
    EXPECT_TRUE(secrets.empty());

    Clock::Step(devserver::Matchmaking::kLoneTicketSeconds);
    EXPECT_EQ(Ticket(north, "north1").Get<std::string>("Status"), "TIMED_OUT");
    EXPECT_EQ(Ticket(south, "south1").Get<std::string>("Status"), "TIMED_OUT");
    EXPECT_EQ(Ticket(east, "east1").Get<std::string>("Status"), "CANCELLED");
    // A stopped ticket is not paired with a new one, and stays stopped.
    SetRankScore(south, 260);
    StartTicket(south, "south2", "DEVPersonalMatch");
    EXPECT_EQ(Ticket(south, "south2").Get<std::string>("Status"), "QUEUED");
    EXPECT_TRUE(secrets.empty());
    EXPECT_EQ(Ticket(east, "east1").Get<std::string>("Status"), "CANCELLED");
}

// A player holds one ticket: a new one takes the place of the one before, and one that has ended is told to every poll
// of its player, whose answer may be lost, until the player starts another or a while after its end. Ticket ids are the
// player's id and the date, so a longer one is refused.
TEST_F(Matchmaking, APlayerHoldsOneTicketWhichIsToldForAWhileAfterItsEnd) {
    Clock::Stop(Clock::UtcNow());
    const auto listed = [&](const Player& player, const std::string& ticketId) {
        return Opened(Post("GameLift/DescribeMatchmaking",
                           {{"TicketId", ticketId}, {"ID", player.id}, {"token", player.token}}))["TicketList"]
            .Count();
    };
    StartTicket(north, "north1", "DEVPersonalMatch-Bronze");
    StartTicket(north, "north2", "DEVPersonalMatch-Bronze");
    EXPECT_EQ(listed(north, "north1"), 0);
    EXPECT_EQ(Ticket(north, "north2").Get<std::string>("Status"), "QUEUED");

    Clock::Step(devserver::Matchmaking::kLoneTicketSeconds);
    EXPECT_EQ(Ticket(north, "north2").Get<std::string>("Status"), "TIMED_OUT");
    Clock::Step(devserver::Matchmaking::kEndedTicketSeconds - 1);
    EXPECT_EQ(Ticket(north, "north2").Get<std::string>("Status"), "TIMED_OUT");
    Clock::Step(1);
    EXPECT_EQ(listed(north, "north2"), 0);

    StartTicket(north, "north3", "DEVPersonalMatch-Bronze");
    EXPECT_EQ(Post("GameLift/StopMatchmaking", {{"TicketId", "north3"}, {"token", north.token}}).body, "SUCCEED");
    EXPECT_EQ(Ticket(north, "north3").Get<std::string>("Status"), "CANCELLED");
    EXPECT_EQ(Ticket(north, "north3").Get<std::string>("Status"), "CANCELLED");
    StartTicket(north, "north4", "DEVPersonalMatch-Bronze");
    EXPECT_EQ(listed(north, "north3"), 0);

    const std::string longest(64, '7');
    EXPECT_EQ(StartTicket(north, longest, "DEVPersonalMatch-Bronze"), "SUCCEED");
    EXPECT_EQ(StartTicket(north, longest + "7", "DEVPersonalMatch-Bronze"), "ERR_CANNOT_MATCHING");
    EXPECT_EQ(StartTicket(north, std::string(100'000, 'x'), "DEVPersonalMatch-Bronze"), "ERR_CANNOT_MATCHING");
    EXPECT_EQ(Ticket(north, longest).Get<std::string>("Status"), "QUEUED");
}

TEST_F(Matchmaking, ATicketIsOnlyItsOwnPlayersAndNeedsADeck) {
    StartTicket(north, "north1", "DEVPersonalMatch-Bronze");
    // Another player's token neither starts, reads nor stops it.
    EXPECT_EQ(
        Post("GameLift/DescribeMatchmaking", {{"TicketId", "north1"}, {"ID", north.id}, {"token", south.token}}).body,
        "ERR_INVALID_TOKEN");
    EXPECT_EQ(Opened(Post("GameLift/DescribeMatchmaking",
                          {{"TicketId", "north1"}, {"ID", south.id}, {"token", south.token}}))["TicketList"]
                  .Count(),
              0);
    EXPECT_EQ(Post("GameLift/StopMatchmaking", {{"TicketId", "north1"}, {"token", south.token}}).body, "ERR_NO_DATA");
    EXPECT_EQ(Ticket(north, "north1").Get<std::string>("Status"), "QUEUED");

    const Player starter = NewPlayer("starter-device");
    EXPECT_EQ(StartTicket(starter, "starter1", "DEVPersonalMatch-Bronze"), "ERR_LACK_CARD");
    EXPECT_EQ(Post("Gamelift/RequestPersonalAIMatch", {{"ID", starter.id}, {"token", starter.token}}).body,
              "ERR_LACK_CARD");
}

// The placement of a match against the computer is polled until its server listens.
TEST_F(Matchmaking, AComputerMatchIsPlacedForThePlayerAlone) {
    const Json opponent = Opened(Post("Gamelift/RequestPersonalAIMatch", {{"ID", north.id},
                                                                          {"GameSessionQueueName", "DEVQueueDefault"},
                                                                          {"GameSessionName", "DEVPersonalAIMatch"},
                                                                          {"PlayerLatencies", Json::Array()},
                                                                          {"token", north.token}}));
    for (const char* key : {"AINick", "AIMainCard", "AIDataGUID", "PlacementID", "CreationDate"}) {
        EXPECT_TRUE(opponent[key].IsText()) << key;
    }
    EXPECT_TRUE(opponent["AIRankScore"].IsNumber());
    const std::string placementId = opponent.Get<std::string>("PlacementID");
    const devserver::Fleet::GameSession* session = backend->MatchFleet().FindGameSession(placementId);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->matchType, "PersonalMatchAI");
    ASSERT_EQ(session->playerSessions.size(), 1);

    const auto placement = [&](const Player& player) {
        return Opened(
            Post("GameLift/DescribeGameSessionPlacement", {{"PlacementId", placementId}, {"token", player.token}}));
    };
    EXPECT_EQ(placement(north).Get<std::string>("Status"), "PENDING");
    EXPECT_EQ(placement(north)["PlacedPlayerSessions"].Count(), 0);
    ServersListen();
    const Json fulfilled = placement(north);
    EXPECT_EQ(fulfilled.Get<std::string>("Status"), "FULFILLED");
    EXPECT_EQ(fulfilled.Get<int>("Port"), session->port);
    EXPECT_EQ(fulfilled.Get<std::string>("GameSessionArn"), placementId);
    EXPECT_EQ(fulfilled["PlacedPlayerSessions"][0].Get<std::string>("PlayerSessionId"),
              session->playerSessions[0].playerSessionId);
    // Somebody else's placement tells nothing.
    EXPECT_EQ(placement(south).Get<std::string>("Status"), "FAILED");
    EXPECT_EQ(placement(south)["PlacedPlayerSessions"].Count(), 0);

    // The chosen opponent is read again by its player and by the server of that match, and forgotten.
    const std::string server = ServerToken(placementId);
    EXPECT_EQ(Opened(Post("Ingame/RequestGetCurMatchingAIInfo", {{"ID", north.id}, {"token", north.token}})), opponent);
    EXPECT_EQ(Opened(Post("Ingame/RequestGetCurMatchingAIInfo", {{"ID", north.id}, {"token", server}})), opponent);
    EXPECT_EQ(Post("Ingame/RequestGetCurMatchingAIInfo", {{"ID", north.id}, {"token", south.token}}).body,
              "ERR_INVALID_TOKEN");
    EXPECT_EQ(Post("Ingame/RemoveCurMatchingAIInfo", {{"ID", north.id}, {"token", server}}).body, "SUCCEED");
    EXPECT_EQ(Post("Ingame/RequestGetCurMatchingAIInfo", {{"ID", north.id}, {"token", north.token}}).body,
              "ERR_NO_DATA");
}

TEST_F(Matchmaking, AComputerMatchWhoseServerCannotStartIsRefused) {
    backend->MatchFleet().SetLauncher([](int, const std::string&) -> std::optional<int> { return std::nullopt; });
    EXPECT_EQ(Post("Gamelift/RequestPersonalAIMatch", {{"ID", north.id}, {"token", north.token}}).body,
              "ERR_FAILED_PLACEMENT");
    EXPECT_EQ(Post("Ingame/RequestGetCurMatchingAIInfo", {{"ID", north.id}, {"token", north.token}}).body,
              "ERR_NO_DATA");
    // The fleet forgets the session of the server that never started, as it does an ended one.
    backend->MatchFleet().Reap();
    EXPECT_TRUE(backend->MatchFleet().GameSessionsOfPlayer(north.id).empty());
    EXPECT_EQ(Post("Gamelift/CheckGameSessionActive", {{"ID", north.id}, {"token", north.token}}).body, "ERR_NO_DATA");
}

// A player plays one match at a time: while one is placed or runs and has not been settled for them, asking for a
// computer match again answers that placement, and a search is refused. Once it is settled, the next one is placed.
TEST_F(Matchmaking, APlayerHoldsOneLivePlacementUntilItsMatchIsSettled) {
    const auto computerMatch = [&](const Player& player) {
        return Opened(Post("Gamelift/RequestPersonalAIMatch", {{"ID", player.id}, {"token", player.token}}));
    };
    const Json first = computerMatch(north);
    const std::string placement = first.Get<std::string>("PlacementID");
    for (int again = 0; again < 12; ++again) EXPECT_EQ(computerMatch(north), first);
    ServersListen();
    EXPECT_EQ(computerMatch(north), first);
    EXPECT_EQ(secrets.size(), 1u);
    EXPECT_EQ(StartTicket(north, "north1", "DEVPersonalMatch-Bronze"), "ERR_CANNOT_MATCHING");

    // A ranked match holds its players too.
    ASSERT_EQ(StartTicket(south, "south1", "DEVPersonalMatch-Bronze"), "SUCCEED");
    const Player east = NewVeteran("east-device");
    ASSERT_EQ(StartTicket(east, "east1", "DEVPersonalMatch-Bronze"), "SUCCEED");
    EXPECT_EQ(Ticket(south, "south1").Get<std::string>("Status"), "PLACING");
    EXPECT_EQ(Post("Gamelift/RequestPersonalAIMatch", {{"ID", east.id}, {"token", east.token}}).body,
              "ERR_CANNOT_MATCHING");
    EXPECT_EQ(secrets.size(), 2u);

    const std::string server = ServerToken(placement);
    ASSERT_TRUE(Opened(Post("Ingame/ConfirmRewardData_New",
                            {{"lID", north.id}, {"type", 6}, {"result", 2}, {"endTurnCount", 7}, {"token", server}}))
                    .IsArray());
    EXPECT_NE(computerMatch(north).Get<std::string>("PlacementID"), placement);
    EXPECT_EQ(secrets.size(), 3u);
}

// The fleet runs so many match servers at once, for all players together, and refuses a placement past them.
TEST_F(Matchmaking, TheFleetRefusesAMatchPastItsNumberOfServers) {
    devserver::BackendSettings choices = Choices();
    choices.matchServers = 2;
    Start(choices);
    LaunchNoServers();
    const Player east = NewVeteran("east-device");
    MakeNewcomer(east);
    // The backend that started again knows no connection: the players come back on new ones.
    for (Player* player : {&north, &south}) {
        player->channel = Connect();
        player->token = LogIn(player->channel, player->id, player == &north ? "north-device" : "south-device");
    }
    for (const Player* player : {&north, &south}) {
        EXPECT_TRUE(
            Opened(Post("Gamelift/RequestPersonalAIMatch", {{"ID", player->id}, {"token", player->token}})).IsObject());
    }
    EXPECT_EQ(Post("Gamelift/RequestPersonalAIMatch", {{"ID", east.id}, {"token", east.token}}).body,
              "ERR_FAILED_PLACEMENT");
    EXPECT_EQ(processSecrets.size(), 2u);
}

TEST_F(Matchmaking, APlayerKeepsTheMatchedSessionUntilThePlayerOrThatMatchsServerForgetsIt) {
    const Json stored = {{"ID", north.id},
                         {"matchType", 1},
                         {"matchTicketId", "north1"},
                         {"gameSessionId", "fleet-session-1"},
                         {"serverIp", "127.0.0.1"},
                         {"serverPort", 7400},
                         {"playerIds", Json::Array({north.id, south.id}).Write()},
                         {"token", north.token}};
    EXPECT_EQ(Post("Ingame/GetMatchingInfo", {{"ID", north.id}, {"token", north.token}}).body, "ERR_NO_DATA");
    EXPECT_EQ(Post("Ingame/InsertMatchingInfo", stored).body, "SUCCEED");
    const Json info = Opened(Post("Ingame/GetMatchingInfo", {{"ID", north.id}, {"token", north.token}}));
    EXPECT_EQ(info.Get<int>("matchType"), 1);
    EXPECT_EQ(info.Get<std::string>("gameSessionId"), "fleet-session-1");
    EXPECT_EQ(info.Get<int>("serverPort"), 7400);
    EXPECT_EQ(info["matchedPlayerIds"], Json::Array({north.id, south.id}));
    EXPECT_TRUE(info["creationDate"].IsText());

    // Not another player, nor the server of a match that the player is not in.
    Json forged = stored;
    forged.Set("token", south.token);
    EXPECT_EQ(Post("Ingame/InsertMatchingInfo", forged).body, "ERR_INVALID_TOKEN");
    EXPECT_EQ(Post("Ingame/RemoveMatchingInfo", {{"ID", north.id}, {"token", south.token}}).body, "ERR_INVALID_TOKEN");
    const Player east = NewVeteran("east-device");
    const std::string otherMatch = backend->MatchFleet().Place("PsersonalMatch", {south.id, east.id}).gameSessionId;
    EXPECT_EQ(Post("Ingame/RemoveMatchingInfo", {{"ID", north.id}, {"token", ServerToken(otherMatch)}}).body,
              "ERR_INVALID_TOKEN");
    EXPECT_EQ(Post("Ingame/RemoveMatchingInfo", {{"token", ServerToken(otherMatch)}}).body, "ERR_INVALID_PACKET");

    const std::string ownMatch = backend->MatchFleet().Place("PsersonalMatch", {north.id, south.id}).gameSessionId;
    EXPECT_EQ(Post("Ingame/RemoveMatchingInfo", {{"ID", north.id}, {"token", ServerToken(ownMatch)}}).body, "SUCCEED");
    EXPECT_EQ(Post("Ingame/GetMatchingInfo", {{"ID", north.id}, {"token", north.token}}).body, "ERR_NO_DATA");
}

// A server that dies, or ends before it listens, cannot forget its match: the fleet's sweep does, for its players.
// A stored matched session holds what the game stores: a ticket id, a game session id, an address and the two players.
// One of megabytes is refused, and the one before it stays.
TEST_F(Matchmaking, AStoredMatchedSessionIsNoLargerThanTheGamesOwn) {
    const auto keep = [&](const std::string& ticketId, const Json& playerIds) {
        return Post("Ingame/InsertMatchingInfo", {{"ID", north.id},
                                                  {"matchType", 1},
                                                  {"matchTicketId", ticketId},
                                                  {"gameSessionId", "fleet-session-1-0123abcd"},
                                                  {"serverIp", "127.0.0.1"},
                                                  {"serverPort", 7400},
                                                  {"playerIds", playerIds.Write()},
                                                  {"token", north.token}})
            .body;
    };
    EXPECT_EQ(keep(north.id + "20261230003659", Json::Array({north.id, south.id})), "SUCCEED");
    EXPECT_EQ(keep(std::string(1 << 20, 'x'), Json::Array({north.id})), "ERR_EXCEED_LENGTH");
    Json many = Json::Array();
    for (int id = 0; id < 100; ++id) many.Add(Format("PLAYER{0:D4}", id));
    EXPECT_EQ(keep("north1", many), "ERR_EXCEED_LENGTH");
    EXPECT_EQ(Opened(Post("Ingame/GetMatchingInfo", {{"ID", north.id}, {"token", north.token}}))["matchedPlayerIds"],
              Json::Array({north.id, south.id}));
}

// What a player keeps for the way back into a running match, and the computer opponent chosen for it, outlive a restart
// of the backend while the match's server runs, so that a game started again meanwhile finds its match. Once that
// server has ended they are gone, also from the store.
TEST_F(Matchmaking, WhatThePlayersKeptOfARunningMatchOutlivesARestartOfTheBackend) {
    struct Sleeper {
        ~Sleeper() {
            if (id > 0 && waitpid(id, nullptr, WNOHANG) == 0) End();
        }
        void End() const {
            kill(id, SIGKILL);
            waitpid(id, nullptr, 0);
        }
        pid_t id = 0;
    } sleeper;
    backend->MatchFleet().SetLauncher([&](int port, const std::string& secret) -> std::optional<int> {
        processSecrets[port] = secret;
        sleeper.id = fork();
        if (sleeper.id == 0) {
            execl("/bin/sleep", "sleep", "60", nullptr);
            _exit(1);
        }
        return sleeper.id;
    });
    const Json opponent = Opened(ComputerMatch(north));
    const std::string placementId = opponent.Get<std::string>("PlacementID");
    const std::string secret = ProcessSecretOf(placementId);
    const devserver::Fleet::GameSession& session = *backend->MatchFleet().FindGameSession(placementId);
    EXPECT_EQ(Post("Fleet/ProcessReady", {{"Process", secret}, {"Port", session.port}}).body, "SUCCEED");
    EXPECT_EQ(Post("Fleet/ActivateGameSession", {{"Process", secret}}).body, "SUCCEED");
    EXPECT_EQ(Post("Fleet/AcceptPlayerSession",
                   {{"Process", secret}, {"PlayerSessionId", session.playerSessions[0].playerSessionId}})
                  .body,
              "SUCCEED");
    EXPECT_EQ(Post("Ingame/InsertMatchingInfo", {{"ID", north.id},
                                                 {"matchType", 6},
                                                 {"matchTicketId", "PersonalAIMatchTicket"},
                                                 {"gameSessionId", placementId},
                                                 {"serverIp", "127.0.0.1"},
                                                 {"serverPort", session.port},
                                                 {"playerIds", Json::Array({north.id}).Write()},
                                                 {"token", north.token}})
                  .body,
              "SUCCEED");
    const auto ask = [&](const char* command) { return Post(command, {{"ID", north.id}, {"token", north.token}}); };
    const Json kept = Opened(ask("Ingame/GetMatchingInfo"));

    Start();
    EXPECT_EQ(Opened(ask("Ingame/RequestGetCurMatchingAIInfo")), opponent);
    EXPECT_EQ(Opened(ask("Ingame/GetMatchingInfo")), kept);
    // Asked again while its match runs, the backend answers that match again.
    EXPECT_EQ(Opened(ComputerMatch(north)), opponent);

    sleeper.End();
    backend->MatchFleet().Reap();
    backend->Matches().ForgetEndedMatches(backend->MatchFleet());
    Start();
    for (const char* command : {"Ingame/GetMatchingInfo", "Ingame/RequestGetCurMatchingAIInfo"}) {
        EXPECT_EQ(ask(command).body, "ERR_NO_DATA") << command;
    }
}

TEST_F(Matchmaking, WhatThePlayersKeptOfAMatchWhoseServerEndedIsForgotten) {
    const auto keep = [&](const Player& player, const std::string& gameSessionId) {
        return Post("Ingame/InsertMatchingInfo", {{"ID", player.id},
                                                  {"matchType", 6},
                                                  {"matchTicketId", "FriendMatchTicket"},
                                                  {"gameSessionId", gameSessionId},
                                                  {"serverIp", "127.0.0.1"},
                                                  {"serverPort", 7400},
                                                  {"playerIds", Json::Array({player.id}).Write()},
                                                  {"token", player.token}})
            .body;
    };
    devserver::Fleet& fleet = backend->MatchFleet();
    const auto launcher = [](int, const std::string&) -> std::optional<int> { return kNoSuchProcess; };
    fleet.SetLauncher(devserver::Fleet::MatchServers("/bin/true", "http://127.0.0.1:1/cluster/"));
    const std::string ended =
        Opened(Post("Gamelift/RequestPersonalAIMatch", {{"ID", north.id}, {"token", north.token}}))
            .Get<std::string>("PlacementID");
    EXPECT_EQ(keep(north, ended), "SUCCEED");
    fleet.SetLauncher(launcher);
    const std::string running =
        Opened(Post("Gamelift/RequestPersonalAIMatch", {{"ID", south.id}, {"token", south.token}}))
            .Get<std::string>("PlacementID");
    EXPECT_EQ(keep(south, running), "SUCCEED");

    for (int wait = 0; wait < 500 && fleet.FindGameSession(ended); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        fleet.Reap();
        backend->Matches().ForgetEndedMatches(fleet);
    }
    ASSERT_FALSE(fleet.FindGameSession(ended));
    for (const char* command : {"Ingame/GetMatchingInfo", "Ingame/RequestGetCurMatchingAIInfo"}) {
        EXPECT_EQ(Post(command, {{"ID", north.id}, {"token", north.token}}).body, "ERR_NO_DATA") << command;
        EXPECT_EQ(Opened(Post(command, {{"ID", south.id}, {"token", south.token}})).IsObject(), true) << command;
    }
}

// A ticket ends at its time limit whether its player polled or not: a searcher who left long ago is not paired with
// a newcomer, who would wait for a room that never fills. Nor is one whose player's channel has closed, until the
// player comes back on another connection within the ticket's time.
TEST_F(Matchmaking, ATicketIsPairedOnlyWithinItsTimeAndWhileItsPlayerIsThere) {
    Clock::Stop(Clock::UtcNow());
    ASSERT_EQ(StartTicket(north, "north1", "DEVPersonalMatch-Bronze"), "SUCCEED");
    Clock::Step(devserver::Matchmaking::kLoneTicketSeconds + 45);
    ASSERT_EQ(StartTicket(south, "south1", "DEVPersonalMatch-Bronze"), "SUCCEED");
    EXPECT_EQ(Ticket(south, "south1").Get<std::string>("Status"), "QUEUED");
    EXPECT_EQ(Ticket(north, "north1").Get<std::string>("Status"), "TIMED_OUT");
    EXPECT_TRUE(secrets.empty());

    const Player east = NewVeteran("east-device");
    ASSERT_EQ(StartTicket(east, "east1", "DEVPersonalMatch-Bronze"), "SUCCEED");
    backend->OnChannelClose(east.channel);
    EXPECT_EQ(Ticket(south, "south1").Get<std::string>("Status"), "QUEUED");
    EXPECT_EQ(Ticket(east, "east1").Get<std::string>("Status"), "QUEUED");
    EXPECT_TRUE(secrets.empty());
    const Player back{east.id, LogIn(Connect(), east.id, "east-device"), lastChannel};
    EXPECT_EQ(Ticket(south, "south1").Get<std::string>("Status"), "PLACING");
    EXPECT_EQ(Ticket(back, "east1").Get<std::string>("Status"), "PLACING");
    EXPECT_EQ(secrets.size(), 1u);
}

// A match is placed only with a deck that the deck page would let its player take: 30 cards, each owned.
TEST_F(Matchmaking, AMatchNeedsADeckThatTheDeckPageAccepts) {
    const std::string someCard = backend->Store().Deck(north.id, 0).front().first;
    const struct {
        const char* name;
        const char* change;
    } cases[] = {
        {"one card short", "UPDATE decks SET count = count - 1 WHERE account_id = ?1 AND card_no = ?2"},
        {"a card it does not own", "UPDATE cards SET count = 0 WHERE account_id = ?1 AND card_no = ?2"},
        {"one card alone", "DELETE FROM decks WHERE account_id = ?1 AND card_no <> ?2"},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        const Player player = NewVeteran(std::string(name) + "-device");
        MakeNewcomer(player);
        devserver::Database(Choices().database).Run(change, {player.id, someCard});
        EXPECT_EQ(StartTicket(player, "ticket1", "DEVPersonalMatch-Bronze"), "ERR_LACK_CARD");
        EXPECT_EQ(ComputerMatch(player).body, "ERR_LACK_CARD");
    }
    EXPECT_TRUE(secrets.empty());
    EXPECT_TRUE(Opened(ComputerMatch(north)).IsObject());
}

// The computer plays a player whom the game's battle button sends to it: three games or fewer, or a losing streak of
// two. Anyone else plays it only once a ranked search has found nobody, and once for that search.
TEST_F(Matchmaking, TheComputerPlaysOnlyThoseWhomTheGameSendsToIt) {
    Clock::Stop(Clock::UtcNow());
    const struct {
        int games;
        int losingStreak;
        bool isPlaced;
    } cases[] = {{0, 0, true}, {3, 0, true}, {4, 0, false}, {4, 1, false}, {4, 2, true}, {90, 5, true}};
    int device = 0;
    for (const auto& [games, losingStreak, isPlaced] : cases) {
        SCOPED_TRACE(Format("{0} games, losing streak {1}", games, losingStreak));
        const Player player = NewVeteran(Format("player-{0}", ++device));
        devserver::Account account = *backend->Store().Find(player.id);
        account.totalGameCount = games;
        account.losingStreak = losingStreak;
        backend->Store().Save(account);
        const auto answer = ComputerMatch(player);
        EXPECT_EQ(answer.body == "ERR_CANNOT_MATCHING", !isPlaced) << answer.body;
    }

    const Player veteran = NewVeteran("veteran-device");
    ASSERT_EQ(ComputerMatch(veteran).body, "ERR_CANNOT_MATCHING");
    ASSERT_EQ(StartTicket(veteran, "veteran1", "DEVPersonalMatch-Bronze"), "SUCCEED");
    Clock::Step(devserver::Matchmaking::kLoneTicketSeconds);
    ASSERT_EQ(Ticket(veteran, "veteran1").Get<std::string>("Status"), "TIMED_OUT");
    const std::string placement = Opened(ComputerMatch(veteran)).Get<std::string>("PlacementID");
    Post("Fleet/TerminateGameSession", {{"Process", ProcessSecretOf(placement)}});
    EXPECT_EQ(ComputerMatch(veteran).body, "ERR_CANNOT_MATCHING") << "the search has led to its match";
}

// One person holds no more of the fleet than a connection's share and an address's share: a connection that signs in
// account after account, or many connections from one address, leave the rest of the fleet to others. This machine's
// own players are not one person.
TEST_F(Matchmaking, AConnectionAndAnAddressHoldOnlyTheirShareOfTheFleet) {
    devserver::BackendSettings choices = Choices();
    choices.matchServersPerConnection = 1;
    choices.matchServersPerAddress = 2;
    Start(choices);
    LaunchNoServers();
    const auto veteranAt = [&](const std::string& device, const std::string& address) {
        {
            devserver::Database database(Choices().database);
            devserver::Accounts(database, backend->GameRules()).MarkVeteranDevice(device);
        }
        const devserver::ChannelId channel = Connect(address);
        const std::string id = SignUpGuest(channel, device);
        const Player player{id, LogIn(channel, id, device), channel};
        MakeNewcomer(player);
        return player;
    };
    const Player first = veteranAt("first-device", "10.0.0.5");
    EXPECT_TRUE(Opened(ComputerMatch(first)).IsObject());
    const Player second = veteranAt("second-device", "10.0.0.6");
    const Player switched{second.id, LogIn(first.channel, second.id, "second-device"), first.channel};
    EXPECT_EQ(ComputerMatch(switched).body, "ERR_FAILED_PLACEMENT");
    EXPECT_EQ(StartTicket(switched, "second1", "DEVPersonalMatch-Bronze"), "ERR_CANNOT_MATCHING");

    EXPECT_TRUE(Opened(ComputerMatch(veteranAt("third-device", "10.0.0.5"))).IsObject());
    EXPECT_EQ(ComputerMatch(veteranAt("fourth-device", "10.0.0.5")).body, "ERR_FAILED_PLACEMENT");
    EXPECT_TRUE(Opened(ComputerMatch(veteranAt("fifth-device", "10.0.0.7"))).IsObject());
    EXPECT_EQ(processSecrets.size(), 3u);

    // On this machine's own addresses every player of the machine shares one address, so no address share holds
    // there: each connection's share, its sign-ups and the cap on connections bound a script on it.
    int device = 0;
    for (const char* local : {"127.0.0.1", "127.0.0.2", "::1", "::ffff:127.0.0.1"}) {
        for (int player = 0; player < 3; ++player) {
            EXPECT_TRUE(Opened(ComputerMatch(veteranAt(Format("local-{0}", ++device), local))).IsObject()) << local;
        }
    }
    EXPECT_EQ(processSecrets.size(), 15u);
}

// A rejoining client asks whether its match still runs; a match it does not play in is described as empty.
TEST_F(Matchmaking, ARejoiningPlayerLearnsOnlyOfTheirOwnMatch) {
    const std::string gameSessionId = backend->MatchFleet().Place("PsersonalMatch", {north.id, south.id}).gameSessionId;
    ServersListen();
    const Player outsider = NewVeteran("outsider-device");
    const Json details =
        Opened(Post("GameLift/DescribeGameSessionDetails", {{"GameSessionId", gameSessionId}, {"token", north.token}}));
    ASSERT_EQ(details["GameSessionDetails"].Count(), 1);
    EXPECT_EQ(details["GameSessionDetails"][0]["GameSession"].Get<std::string>("Status"), "ACTIVE");
    for (const char* command : {"GameLift/DescribeGameSessionDetails", "GameLift/DescribePlayerSessions"}) {
        const Json answer = Opened(Post(command, {{"GameSessionId", gameSessionId}, {"token", outsider.token}}));
        EXPECT_EQ(answer.Items().size() + answer["GameSessionDetails"].Count() + answer["PlayerSessions"].Count(), 0)
            << command;
    }
}

}  // namespace
}  // namespace duelgate::test
