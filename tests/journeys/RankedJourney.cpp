// The battle button's search for a ranked match: two veterans paired by the backend's matchmaking and seated on a
// match server of its fleet, a search cancelled before anything is placed, and a lone search that ends in a match
// against the computer.
#include <csignal>

#include <gmock/gmock.h>

#include "journeys/ComputerMatch.h"
#include "journeys/Journey.h"
#include "journeys/LocalBackend.h"
#include "platform/text/Format.h"
#include "support/Wait.h"

namespace duelgate::test {
namespace {

using namespace std::chrono_literals;

/// Until the fleet has no match server left running.
bool NoMatchServerLeft(const Process& backend) {
    return WaitFor([&] { return MatchServerIds(backend).empty(); }, 30s);
}

// Two veterans press the battle button: each searches, the backend pairs their tickets of the same configuration,
// and its fleet starts one match server for both. They play it until one surrenders; each sees its result, and the
// match server ends with the match, which moves their rank scores.
TEST(journey, ranked) {
    TwoInLobby players("first", "second", 2);
    auto& [journey, backend, server, first, second] = players;
    const std::string firstId = SignedInId(first.GetProcess());
    const std::string secondId = SignedInId(second.GetProcess());
    const int firstScore = std::stoi(first.Text("RankMark/Score"));
    const int secondScore = std::stoi(second.Text("RankMark/Score"));

    first.Tap("Home/UserInfo/Battle");
    first.Wait("Home/UserInfo/Battle/~Cancel");
    first.Shot("1-searching");
    second.Tap("Home/UserInfo/Battle");
    for (Client* player : {&first, &second}) player->Do({"wait", "scene", "InGameIntro", "within", "120"});
    first.Shot("2-intro");
    EXPECT_EQ(CountLines(server, Format("matched {0} and {1}", firstId, secondId)) +
                  CountLines(server, Format("matched {0} and {1}", secondId, firstId)),
              1);
    EXPECT_EQ(CountLines(server, "a match server starts on port"), 1);
    EXPECT_EQ(CountLines(first.GetProcess(), "Ticket Status(COMPLETED)"), 1);
    EXPECT_EQ(CountLines(second.GetProcess(), "Ticket Status(COMPLETED)"), 1);

    // The first standby begins with its whole time.
    EXPECT_GT(FirstTouchTimerFill(first, "2-first-touch"), 0.85);
    second.Do({"wait", "BottomUI/Band/Timer", "within", "120"});
    EXPECT_EQ(first.Text("TopBar/Nexus/MyName"), second.Text("TopBar/Nexus/OtherName"));
    SurrenderAndGoBackToTheLobby(first, second);
    // The match was settled: the winner gained rank score, the loser lost some.
    EXPECT_LT(std::stoi(first.Text("RankMark/Score")), firstScore);
    EXPECT_GT(std::stoi(second.Text("RankMark/Score")), secondScore);
    EXPECT_TRUE(NoMatchServerLeft(server));
    for (Client* player : {&first, &second}) player->Quit();
}

// A search cancelled while its ticket waits places nothing: no match server starts, and a player who starts the game
// again finds no match to rejoin. A search that finds nobody within its time plays the computer instead.
TEST(journey, ranked_alone) {
    Journey journey(2);
    LocalBackend backend(journey);
    Process& server = backend.Start();
    Client player = EnterLobby(journey, "alone");

    // The button takes no cancel in its first two seconds.
    player.Tap("Home/UserInfo/Battle");
    player.Wait("Home/UserInfo/Battle/~Cancel");
    player.Pause(3);
    player.Tap("Home/UserInfo/Battle");
    player.Wait("MainLobby_LayeredUI/Matching/~Cancelling");
    player.Shot("1-cancelling");
    player.Wait("Home/UserInfo/Battle/~Battle");
    // 25 s of real time on the doubled clock: longer than a lone ticket waits for a partner.
    player.Pause(2 * 25);
    player.Shot("2-cancelled");
    EXPECT_EQ(CountLines(player.GetProcess(), "MatchCallback, CANCELLED"), 1);
    EXPECT_EQ(CountLines(player.GetProcess(), "MatchCallback, SUCCEED"), 0);
    EXPECT_EQ(CountLines(server, "a match server starts on port"), 0);
    EXPECT_EQ(CountLines(server, "plays the computer"), 0);
    EXPECT_TRUE(MatchServerIds(server).empty());
    player.Quit();

    player = journey.StartClient("alone");
    player.Do({"wait", "scene", "LobbyMain", "within", "60"});
    EXPECT_EQ(CountLines(player.GetProcess(), "Ingame/GetMatchingInfo Response : ERR_NO_DATA"), 1);
    player.Wait("Home/UserInfo/Battle/~Battle");

    // Alone, the search times out and the computer is placed against the player.
    player.Tap("Home/UserInfo/Battle");
    player.Do({"wait", "scene", "InGameIntro", "within", "120"});
    player.Shot("3-computer");
    EXPECT_EQ(CountLines(player.GetProcess(), "Ticket Status(TIMED_OUT)"), 1);
    EXPECT_EQ(CountLines(server, "plays the computer"), 1);
    EXPECT_EQ(CountLines(server, "a match server starts on port"), 1);
    EXPECT_GT(FirstTouchTimerFill(player, "4-computer-standby"), 0.85);
    player.Quit();
}

// A match server that ends before its match is placed: both players are back in the lobby with the message that no
// opponent was found, no server is left running, their scores have not moved, and no match is stored for a rejoin.
TEST(journey, ranked_server_fails) {
    TwoInLobby players("first", "second", 2);
    auto& [journey, backend, server, first, second] = players;
    const std::string firstScore = first.Text("RankMark/Score");
    const std::string secondScore = second.Text("RankMark/Score");

    first.Tap("Home/UserInfo/Battle");
    first.Wait("Home/UserInfo/Battle/~Cancel");
    second.Tap("Home/UserInfo/Battle");
    // Ended as soon as the fleet starts it, long before it listens.
    std::vector<int> started;
    ASSERT_TRUE(WaitFor([&] { return !(started = MatchServerIds(server)).empty(); }, 60s));
    for (const int processId : started) kill(processId, SIGKILL);
    // The message shows for a second only, too short to look for on both screens one after the other: the second
    // player's log tells that its lobby had the same answer.
    first.Do({"wait", "LobbyMessageUI/~No opponent was found", "within", "60"});
    first.Shot("1-failed");
    EXPECT_TRUE(second.GetProcess().WaitForError("MatchCallback, FAILED", 60s));
    for (Client* player : {&first, &second}) player->Wait("Home/UserInfo/Battle/~Battle");
    EXPECT_EQ(CountLines(first.GetProcess(), "Ticket Status(FAILED)"), 1);
    EXPECT_EQ(CountLines(second.GetProcess(), "Ticket Status(FAILED)"), 1);
    EXPECT_EQ(CountLines(first.GetProcess(), "MatchCallback, SUCCEED"), 0);
    EXPECT_TRUE(NoMatchServerLeft(server));
    EXPECT_EQ(first.Text("RankMark/Score"), firstScore);
    EXPECT_EQ(second.Text("RankMark/Score"), secondScore);

    first.Quit();
    first = journey.StartClient("first");
    first.Do({"wait", "scene", "LobbyMain", "within", "60"});
    EXPECT_EQ(CountLines(first.GetProcess(), "Ingame/GetMatchingInfo Response : ERR_NO_DATA"), 1);
    for (Client* player : {&first, &second}) player->Quit();
}

}  // namespace
}  // namespace duelgate::test
