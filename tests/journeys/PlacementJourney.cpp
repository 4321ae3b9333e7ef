#include <gmock/gmock.h>

#include "journeys/Journey.h"

namespace duelgate::test {
namespace {

// The south player plays a standby and a battle of the real match scene by pointer alone, hosted by the driven
// client: a card dragged onto the own half stands there with its lock button, the lock keeps it, a second card on the
// same spot or on the middle of the field is refused with a toast that says why, a spell card dragged onto a stone
// fills that stone's button, complete ends the standby, and in the battle the button and a tap on the enemy's half cast
// the spell. The shots are there to look at each step.
TEST(journey, placement) {
    Journey journey(2);
    journey.driverProgram = "placement-driver";
    journey.Set("client.firstScene", "PlacementPlay");

    Client host = journey.StartClient();
    host.Wait("Standby");
    EXPECT_TRUE(host.Shows("HandC0016_1"));
    EXPECT_FALSE(host.Shows("RightSpell/Button within 0"));
    host.Shot("1-standby");

    host.Drag("HandC0016_1", "@2,0,14");
    host.Wait("IngameUI_UnitLockBtn/Group");
    host.Pause(0.5);
    host.Shot("2-placed");
    host.Tap("IngameUI_UnitLockBtn");
    host.Pause(0.6);
    host.Shot("3-locked");

    host.Drag("HandC0016_2", "@2,0,14");
    host.Wait("LobbyMessageUI/~close to another unit");
    host.Shot("4-too-close");
    host.Drag("HandC0016_3", "@0,0,0");
    host.Wait("LobbyMessageUI/~own field");
    EXPECT_TRUE(host.Shows("HandC0016_3"));

    host.Drag("HandS0001_1", "RightStone");
    host.Wait("RightSpell/Button");
    host.Pause(0.5);
    host.Shot("5-spell-on-stone");

    host.Tap("Complete");
    host.Wait("Battle");
    host.Shot("6-battle");
    host.Tap("RightSpell/Button");
    host.Tap("@0,0,-14");
    host.Wait("CFX_0019");
    host.Pause(0.3);
    host.Shot("7-cast");
    host.WaitGone("RightSpell/Button");
    host.Quit();
}

}  // namespace
}  // namespace duelgate::test
