#include <gmock/gmock.h>

#include "journeys/Journey.h"
#include "journeys/LocalBackend.h"

namespace duelgate::test {
namespace {

TEST(journey, lobby) {
    Journey journey;
    LocalBackend backend(journey);
    backend.Start();
    ASSERT_EQ(journey.Start("duelgate-devserver", {"veteran", "veteran"}).Wait(), 0);

    Client player = journey.StartClient("veteran");
    player.Wait("MessagePopUp/~File Size");
    player.Tap("MessagePopUp/Yes");
    player.WaitScene("LobbyMain");
    player.Pause(3);
    player.Shot("1-arrived");
    player.Tap("MessagePopUpUI/No");
    player.Pause(1);
    player.Shot("2-home");
    std::cerr << player.Do({"tree"}) << "\n";
    player.Quit();
}

}  // namespace
}  // namespace duelgate::test
