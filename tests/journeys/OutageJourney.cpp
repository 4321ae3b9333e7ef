#include <gmock/gmock.h>

#include "journeys/Journey.h"
#include "journeys/LocalBackend.h"

namespace duelgate::test {
namespace {

TEST(journey, outage) {
    Journey journey;
    LocalBackend backend(journey);
    backend.Start();
    Client player = journey.StartClient("player");
    player.Tap("MessagePopUp/Yes");
    player.WaitScene("InGameIntro_Tutorial");
    const std::string id = SignedInId(player.GetProcess());
    ASSERT_NE(id, "");
    EXPECT_EQ(CountLines(player.GetProcess(), "ReconnectResult"), 0);

    // While the backend is gone the channel keeps asking whether it is back.
    backend.Kill();
    ASSERT_TRUE(player.GetProcess().WaitForError("Login Server Socket Closed."));
    player.Pause(4);
    player.Shot("1-backend-gone");
    EXPECT_GE(CountLines(player.GetProcess(), "Trying reconnect.."), 1);

    // Once it is back, the channel connects again and logs the same player in by the session's token.
    const int connections = CountLines(player.GetProcess(), "Login Server Connected.");
    backend.Start();
    EXPECT_TRUE(WaitFor([&] { return CountLines(player.GetProcess(), "RegistUserResult : SUCCEED") == 2; }));
    EXPECT_EQ(CountLines(player.GetProcess(), "Login Server Connected."), connections + 1);
    EXPECT_EQ(CountLines(player.GetProcess(), "ReconnectResult : SUCCEED"), 1);
    player.Shot("2-backend-back");
    player.Quit();
}

}  // namespace
}  // namespace duelgate::test
