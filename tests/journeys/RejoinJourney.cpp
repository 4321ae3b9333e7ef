// A ranked match that loses one of its programs in the middle: a player's game, which rejoins the match when it starts
// again, or the match server, which leaves both players in the lobby with nothing kept of the match.
#include <csignal>

#include <gmock/gmock.h>

#include "journeys/Journey.h"
#include "journeys/LocalBackend.h"
#include "support/Wait.h"

namespace duelgate::test {
namespace {

using namespace std::chrono_literals;

// The first player's game is killed in the match's first standby. Started again, it goes from its loading straight
// back into that match, whose server has kept the seat, and the two play it to its end.
TEST(journey, rejoin) {
    TwoInLobby players("first", "second", 2);
    auto& [journey, backend, server, first, second] = players;
    EnterRankedMatch(first, second);
    const std::string opponent = first.Text("TopBar/Nexus/OtherName");
    first.Shot("1-standby");

    StartTheFirstAgainIntoTheMatch(players, opponent);
    // Until the server has given the killed game's link up, the seat is still held and the loading tries again.
    EXPECT_GE(CountLines(first.GetProcess(), "Reconnect!!!"), 1);

    SurrenderAfterComingBack(first, second);
    EXPECT_EQ(CountLines(server, "a match server starts on port"), 1);
    for (Client* player : {&first, &second}) player->Quit();
}

// The match server is killed in the first standby. Each player's game loses its link and offers to rejoin; the
// match is gone, so the button leads to the lobby. Nothing is left running or kept for a rejoin, and no score moved.
TEST(journey, rejoin_lost_server) {
    TwoInLobby players("first", "second", 2);
    auto& [journey, backend, server, first, second] = players;
    const std::string firstScore = first.Text("RankMark/Score");
    const std::string secondScore = second.Text("RankMark/Score");
    EnterRankedMatch(first, second);
    const std::vector<int> running = MatchServerIds(server);
    ASSERT_EQ(running.size(), 1u);
    kill(running.front(), SIGKILL);

    for (Client* player : {&first, &second}) {
        player->Do({"wait", "Reconnect/Rejoin", "within", "90"});
        player->Shot("1-link-lost");
        player->Tap("Reconnect/Rejoin");
        player->Do({"wait", "scene", "LobbyMain", "within", "60"});
        player->Wait("Home/UserInfo/Battle/~Battle");
    }
    first.Shot("2-lobby");
    EXPECT_TRUE(WaitFor([&] { return MatchServerIds(server).empty(); }, 30s));
    EXPECT_EQ(first.Text("RankMark/Score"), firstScore);
    EXPECT_EQ(second.Text("RankMark/Score"), secondScore);
    EXPECT_EQ(CountLines(first.GetProcess(), "RpcGameEnd"), 0);

    // Started again, the game finds no match to rejoin and opens the lobby.
    first.Quit();
    first = journey.StartClient("first");
    first.Do({"wait", "scene", "LobbyMain", "within", "60"});
    EXPECT_EQ(CountLines(first.GetProcess(), "Ingame/GetMatchingInfo Response : ERR_NO_DATA"), 1);
    for (Client* player : {&first, &second}) player->Quit();
}

}  // namespace
}  // namespace duelgate::test
