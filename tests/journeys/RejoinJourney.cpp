// A ranked match that loses one of its programs in the middle: a player's game, which rejoins the match when it starts
// again, or the match server, which leaves both players in the lobby with nothing kept of the match.
#include <csignal>
#include <iostream>
#include <stdexcept>

#include <gmock/gmock.h>

#include "journeys/ComputerMatch.h"
#include "journeys/Journey.h"
#include "journeys/LocalBackend.h"
#include "support/Wait.h"

namespace duelgate::test {
namespace {

using namespace std::chrono_literals;

/// Whether the game that was started again rebuilt its match in a standby, once it has rebuilt it.
bool RejoinedInAStandby(Client& player) {
    constexpr std::string_view kRebuilt = "OnClientReconnect TurnType(";
    if (!player.GetProcess().WaitForError(kRebuilt)) throw std::runtime_error("The game did not rebuild its match");
    return CountLines(player.GetProcess(), std::string(kRebuilt) + "Allocateable)") == 1;
}

// The first player's game is killed in the match's first standby. Started again, it goes from its loading straight
// back into that match, whose server has kept the seat, and the two play it to its end. Back in the standby that it
// left, its hourglass bar shows what is left of it, as the other player's does.
TEST(journey, rejoin) {
    TwoInLobby players("first", "second", 2);
    auto& [journey, backend, server, first, second] = players;
    EnterRankedMatch(first, second);
    const std::string opponent = first.Text("TopBar/Nexus/OtherName");
    first.Shot("1-standby");

    StartTheFirstAgainIntoTheMatch(players, opponent);
    // A start slow enough to miss the rest of that standby is killed again in the next one.
    for (int kills = 1; !RejoinedInAStandby(first); ++kills) {
        ASSERT_LT(kills, 3) << "The game never came back during a standby";
        first.Do({"wait", "TurnBanner/Plate/~READY", "within", "120"});
        StartTheFirstAgainIntoTheMatch(players, opponent);
    }
    // Until the server has given the killed game's link up, the seat is still held and the loading tries again.
    EXPECT_GE(CountLines(first.GetProcess(), "Reconnect!!!"), 1);

    // The other's bar is read before and after the rejoined one's, as both drain.
    first.Do({"wait", "tappable", "BottomUI/Band/Complete", "within", "60"});
    first.Pause(0.5);  // Until the panel has risen into its place.
    const double otherBefore = TimerFill(second, "2-standby-other");
    const double rejoined = TimerFill(first, "2-standby-rejoined");
    const double otherAfter = TimerFill(second, "2-standby-other-after");
    std::cout << "The bars after the rejoin: " << rejoined << " for the rejoined player, " << otherBefore << " and "
              << otherAfter << " for the other\n";
    ASSERT_LT(otherBefore, 0.8) << "The standby had hardly begun, so a full bar would look right";
    EXPECT_LE(rejoined, otherBefore + 0.1);
    EXPECT_GE(rejoined, otherAfter - 0.1);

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
