/*
 * Tests the driver itself on a scene of objects that cannot be tapped, each for its own reason,
 * and one that can. `Done` stays inactive until the good button is pressed, so it tells whether a
 * mere wait pressed anything.
 */
#include <gmock/gmock.h>

#include "journeys/Journey.h"

namespace duelgate::test {
namespace {

using testing::HasSubstr;
using testing::Optional;

TEST(journey, driver) {
    Journey journey;
    journey.Set("client.firstScene", "DriverTraps");
    Client player = journey.StartClient();
    player.WaitScene("DriverTraps");

    const std::pair<const char*, const char*> refusals[] = {
        {"Nowhere", "is missing"},
        {"Done", "is inactive"},
        {"Under", "is covered by Canvas/Lid"},
        {"Away", "is off screen"},
        {"List/Scrolled", "is off screen"},
        {"Unbound", "nothing listens"},
        {"Picture", "takes no touches"},
    };
    for (const auto& [selector, reason] : refusals) {
        EXPECT_THAT(player.Refusal({"tap", selector}), Optional(HasSubstr(reason))) << selector;
    }
    // A wait that runs out must also tell what the screen held, here the caption with its position
    // and text.
    EXPECT_THAT([&] { player.Do({"wait", "Done", "within", "0.2"}); },
                testing::ThrowsMessage<std::runtime_error>(HasSubstr("Caption @540,1560 \"Press me\"")));
    std::filesystem::remove(journey.ShotFolder() / "failure.png");

    // Waiting until a tap would reach an object judges it as a tap does, and presses nothing.
    EXPECT_THAT(player.Refusal({"wait", "tappable", "Unbound"}), Optional(HasSubstr("nothing listens")));
    EXPECT_EQ(player.Refusal({"wait", "tappable", "Good/~Press"}), std::nullopt);
    // Has to come before the real tap below, which brings `Done` up.
    EXPECT_FALSE(player.Shows("Done"));

    player.Tap("Good/~Press");
    EXPECT_EQ(player.Text("Done"), "It was pressed");
    player.Quit();
}

}  // namespace
}  // namespace duelgate::test
