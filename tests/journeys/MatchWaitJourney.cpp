// The matchmaking wait screens, which nothing in the lobby opens, shown on a scene of their own.
#include <gmock/gmock.h>

#include "journeys/Journey.h"

namespace duelgate::test {
namespace {

TEST(journey, match_wait) {
    Journey journey;
    journey.driverProgram = "matchwait-driver";
    journey.Set("client.firstScene", "MatchWaitEntry");

    Client player = journey.StartClient();
    player.Tap("Menu/PopUp");
    player.Wait("MatchingPopUp/~Looking for an opponent");
    player.Pause(1.2);
    player.Shot("1-pop-up");
    player.Tap("MatchingPopUp/Cancel");
    player.Wait("MatchingPopUp/~Cancelling the search");
    // Only the button goes; the pop-up stays up with its cancelling text for the second shot,
    // until Escape closes it.
    player.WaitGone("MatchingPopUp/Cancel");
    player.Pause(0.8);
    player.Shot("2-pop-up-cancelling");
    player.Press("Escape");
    player.WaitGone("MatchingPopUp");

    player.Tap("Menu/Ranked");
    player.Wait("MatchingUI/~Looking for an opponent");
    player.Pause(1.2);
    player.Shot("3-overlay");
    player.Tap("MatchingUI/Cancel");
    player.Wait("MatchingUI/~Cancelling the search");
    player.Pause(0.8);
    player.Shot("4-overlay-cancelling");

    // A second client, as the first is left on its cancelling overlay. The tap on Menu/Korean
    // comes before the overlay opens, since the wait below looks for Korean text.
    Client reader = journey.StartClient("ko");
    reader.Tap("Menu/Korean");
    reader.Tap("Menu/Adventure");
    reader.Wait("MatchingUI/~떠나는 중");
    // Checked only after the leaving text shows: with no overlay up, Cancel would be missing too,
    // and its absence would prove nothing.
    EXPECT_FALSE(reader.Shows("MatchingUI/Cancel"));
    reader.Pause(1.2);
    reader.Shot("5-overlay-adventure-ko");
}

}  // namespace
}  // namespace duelgate::test
