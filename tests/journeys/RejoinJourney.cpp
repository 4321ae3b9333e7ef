// A ranked match that loses one of its programs in the middle: a player's game, which rejoins the match when it starts
// again, or the match server, which leaves both players in the lobby with nothing kept of the match.
#include <cctype>
#include <csignal>
#include <future>
#include <iostream>
#include <stdexcept>
#include <string>

#include <gmock/gmock.h>

#include "journeys/ComputerMatch.h"
#include "journeys/Journey.h"
#include "journeys/LocalBackend.h"
#include "platform/text/Format.h"
#include "platform/text/Parse.h"
#include "platform/text/Regex.h"
#include "platform/text/Text.h"
#include "support/Wait.h"

namespace duelgate::test {
namespace {

using namespace std::chrono_literals;

/// Of a standby's clock, more than the rejoined panel takes to rise and the bars and strips of both players to be read.
constexpr double kReadingSeconds = 6;

/// Whether the game that was started again rebuilt its match in a standby, once it has rebuilt it.
bool RejoinedInAStandby(Client& player) {
    constexpr std::string_view kRebuilt = "OnClientReconnect TurnType(";
    if (!player.GetProcess().WaitForError(kRebuilt)) throw std::runtime_error("The game did not rebuild its match");
    return CountLines(player.GetProcess(), std::string(kRebuilt) + "Allocateable)") == 1;
}

/// What the standby's timer had left, in seconds of the game's clock, when the player's game came back into it.
double LeftOnComingBack(Client& player) {
    const auto found = Regex(R"(Standby \d+: [\d.]+ s, ([\d.]+) s left)").Match(player.GetProcess().Errors());
    return found ? Parse<double>(found->groups[1]) : 0;
}

/// The turn that the player's top bar shows.
int TurnOf(Client& player) {
    return std::stoi(player.Text("TopBar/Nexus/Turn/Number"));
}

/// The own side's share of the damage dealt to the monster, in percent, as the player's damage-share bar shows it.
int SharePercent(Client& player) {
    return std::stoi(player.Text("BossHpBar/Percent"));
}

/// Where the bar between the two halves shows on the player's screen: it stands while a standby is on and sinks into
/// the ground for a battle.
std::string GatewayBarPlace(Client& player) {
    const std::string tree = player.Do({"tree", "Map/Gateway/Bar"});
    return Text::Trim(tree.substr(tree.find('@')));
}

/// What the round strip above the hand marks, once it has slid in and marked the standby's turn: the turns with their
/// passed mark, and where across the screen the arrow points, if it shows. Read from one tree, in one frame.
std::string StripMarks(Client& player, std::string_view name) {
    const int turn = TurnOf(player);
    const bool pointsAtTurn = turn == 1 || turn == 6 || turn == 11;
    player.Do({"wait", pointsAtTurn ? "BottomUI/MonsterRound/Arrow" : Format("BottomUI/MonsterRound/S{0}/Passed", turn),
               "within", "30"});
    player.Pause(1);  // Until the turn's mark has been wiped in.
    player.Shot(name);
    std::string marks;
    std::string slot;
    for (const std::string& line : Text::Split(player.Do({"tree", "BottomUI/MonsterRound"}), '\n')) {
        const std::string item = Text::Trim(line);
        const std::string word = item.substr(0, item.find(' '));
        if (word.size() > 1 && word[0] == 'S' && std::isdigit(static_cast<unsigned char>(word[1]))) slot = word;
        if (word == "Passed") marks += slot + " ";
        // The arrow stands over the slot of its turn, at the slot's place across the screen.
        if (word == "Arrow")
            marks += "arrow at " + item.substr(item.find('@') + 1, item.find(',') - item.find('@') - 1);
    }
    return marks;
}

// The first player's game is killed in the match's first standby. Started again, it goes from its loading straight
// back into that match, whose server has kept the seat, and the two play it to its end. Back in the standby that it
// left, its hourglass bar shows what is left of it, as the other player's does, and its round strip the same turns.
TEST(journey, rejoin) {
    TwoInLobby players("first", "second", 2);
    auto& [journey, backend, server, first, second] = players;
    EnterRankedMatch(first, second);
    const std::string opponent = first.Text("TopBar/Nexus/OtherName");
    first.Shot("1-standby");

    StartTheFirstAgainIntoTheMatch(players, opponent);
    // A start slow enough to miss the rest of that standby, or to come back too late in it to read its bars and strips
    // before it ends, is killed again in the next one.
    for (int kills = 1; !RejoinedInAStandby(first) || LeftOnComingBack(first) < kReadingSeconds; ++kills) {
        ASSERT_LT(kills, 4) << "The game never came back early enough in a standby";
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
    // Its round strip, which slides in again as at the standby's opening, marks what the other's marks; the two are
    // read at once, before the standby ends.
    std::future<std::string> otherStrip =
        std::async(std::launch::async, [&] { return StripMarks(second, "2-strip-other"); });
    const std::string rejoinedStrip = StripMarks(first, "2-strip-rejoined");
    EXPECT_EQ(rejoinedStrip, otherStrip.get());

    SurrenderAfterComingBack(first, second);
    EXPECT_EQ(CountLines(server, "a match server starts on port"), 1);
    for (Client* player : {&first, &second}) player->Quit();
}

// Both players place a unit in the first standby and complete it, the first player's game is killed as it completes,
// and it is started again into the monster phase that follows, while the units fight the monster. Its damage-share
// bar shows the own side's share as the other player's shows theirs, the two adding up to the whole; neither shows the
// round strip in the fight, and in the next standby both strips mark the same turns.
TEST(journey, rejoin_into_a_monster_battle) {
    // At the game's own pace, so that the monster still stands by the time that the server has given the killed
    // game's link up and the game has come back.
    TwoInLobby players("first", "second", 1);
    auto& [journey, backend, server, first, second] = players;
    EnterRankedMatch(first, second);
    const std::string opponent = first.Text("TopBar/Nexus/OtherName");
    const bool firstIsNorth =
        Text::Contains(first.GetProcess().Errors(), "RpcSetPlayerField , NORTH, isLocalPlayer True");
    // A unit of the hand on the own half, near the middle of the field and away from the towers in its back corners;
    // a hand without one is rerolled. Each card has a spot of its own, apart from the others.
    const auto placeOne = [](Client& player, bool isNorth) {
        const auto spot = [isNorth](int card) {
            const int depth = card % 2 == 1 ? 11 : 14;
            return Format("@{0},0,{1}", 3 * (card - 3), isNorth ? -depth : depth);
        };
        if (!PlaceUnit(player, Water(player), spot, "Resources/Units/~1 /")) {
            throw std::runtime_error("No hand that the water paid for held a unit");
        }
    };
    std::future<void> secondPlaces = std::async(std::launch::async, [&] { placeOne(second, !firstIsNorth); });
    placeOne(first, firstIsNorth);
    secondPlaces.get();
    first.Shot("1-placed");
    first.Tap("BottomUI/Band/Complete");
    first.Do({"wait", "gone", "BottomUI/Band/Complete"});
    first.GetProcess().Kill();
    second.Tap("BottomUI/Band/Complete");
    second.Do({"wait", "TurnBanner/Plate/~MONSTER", "within", "60"});

    StartTheFirstAgainIntoTheMatch(players, opponent);
    ASSERT_TRUE(first.GetProcess().WaitForError("OnClientReconnect TurnType("));
    ASSERT_EQ(CountLines(first.GetProcess(), "OnClientReconnect TurnType(MonsterPhase)"), 1)
        << "The game came back after the monster phase";

    // The monster is fought meanwhile, so the other's bar is read before and after the rejoined one's, until the
    // two readings agree.
    first.Do({"wait", "BossHpBar/Percent", "within", "30"});
    int other = -1;
    int rejoined = -1;
    for (int tries = 0; tries < 20; ++tries) {
        other = SharePercent(second);
        rejoined = SharePercent(first);
        if (SharePercent(second) == other) break;
        other = -1;
    }
    // The rebuild sinks the bar between the halves as a battle's opening does, which takes a moment after the
    // damage-share bar shows: the field is shot once its bar stands where the other's does.
    const std::string otherBar = GatewayBarPlace(second);
    std::string rejoinedBar = GatewayBarPlace(first);
    for (int polls = 0; rejoinedBar != otherBar && polls < 20; ++polls) {
        first.Pause(0.25);
        rejoinedBar = GatewayBarPlace(first);
    }
    first.Shot("3-monster-rejoined");
    second.Shot("3-monster-other");
    EXPECT_EQ(rejoinedBar, otherBar) << "The rejoined field is still closed between its halves";
    std::cout << "The shares in the monster phase: " << rejoined << " % for the rejoined player, " << other
              << " % for the other\n";
    ASSERT_GE(other, 0) << "The other's share never held still";
    EXPECT_NEAR(rejoined + other, 100, 1);
    for (Client* player : {&first, &second}) EXPECT_FALSE(player->Shows("BottomUI/MonsterRound"));

    for (Client* player : {&first, &second}) {
        for (int polls = 0; TurnOf(*player) < 2; ++polls) {
            if (polls == 240) throw std::runtime_error("The second standby does not come");
            player->Pause(0.5);
        }
    }
    EXPECT_EQ(StripMarks(first, "4-standby-rejoined"), StripMarks(second, "4-standby-other"));

    SurrenderAfterComingBack(first, second);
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
