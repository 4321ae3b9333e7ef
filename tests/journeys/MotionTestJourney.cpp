#include <gmock/gmock.h>

#include "journeys/Journey.h"

namespace duelgate::test {
namespace {

using testing::HasSubstr;

// The developer's motion test, entered directly as its own scene: the device hosts the match, the tester picks cards
// from the whole catalogue and places characters and a spell on north, the first placement brings the row of dummy
// enemies on south, the battle button runs a battle in which both sides fight and switches it off again, and the reset
// takes the tester's units off the field, so that a card goes on the same cell again. The shots are there to look at
// each step.
TEST(journey, motion_test) {
    Journey journey;
    journey.Set("client.firstScene", "MotionTest");

    Client tester = journey.StartClient();
    tester.WaitGone("Controls/Notice");
    EXPECT_FALSE(tester.Shows("UseAllSkill within 0"));
    tester.Shot("1-standby");

    tester.Tap("AllocateCard");
    tester.Wait("Picker/CardC0001");
    EXPECT_THAT(tester.Text("Picker/CardC0001"), HasSubstr("x 9999"));
    tester.Shot("2-picker");
    tester.Tap("Picker/CardC0001");
    tester.WaitGone("Picker");
    tester.Tap("@0,0,-14");
    tester.Wait("IngameUI_UnitLockBtn");
    tester.Tap("AllocateCard");
    tester.Tap("Picker/CardC0016");
    tester.Tap("@-8,0,-14");
    tester.Wait("IngameUI_UnitLockBtn#2");
    // The spells lie further down the picker; one goes on a stone of north's.
    tester.Tap("AllocateCard");
    for (int page = 0; page < 4; ++page) tester.Drag("@540,500", "+0,1100");
    tester.Tap("Picker/CardS0001");
    tester.Tap("North/LeftStone");
    tester.Wait("LeftSpell/Button");
    tester.Pause(0.5);
    tester.Shot("3-placed");

    // The battle: the dummies come up the field, and both sides fight until the tester stops it.
    tester.Tap("StartBattle");
    tester.Wait("UseAllSkill");
    EXPECT_FALSE(tester.Shows("AllocateCard within 0"));
    EXPECT_THAT(tester.Text("StartBattle"), HasSubstr("종료"));
    tester.Pause(6);
    tester.Shot("4-battle");
    tester.Tap("UseAllSkill");
    tester.Pause(1);
    tester.Shot("5-all-skills");
    tester.Tap("StartBattle");
    tester.Wait("AllocateCard");
    EXPECT_THAT(tester.Text("StartBattle"), HasSubstr("시작"));
    tester.Wait("Turn/~2");
    tester.Pause(2);
    tester.Shot("6-standby-again");

    // The reset takes the tester's standing units off the field, so that their cells are free again.
    tester.Tap("InitField");
    tester.Pause(1);
    tester.Shot("7-reset");
    tester.Tap("AllocateCard");
    for (int page = 0; page < 4; ++page) tester.Drag("@540,1400", "+0,-1100");
    tester.Tap("Picker/CardC0001");
    tester.Tap("@0,0,-14");
    EXPECT_FALSE(tester.Shows("LobbyMessageUI within 1")) << "the cell is free";
    tester.Pause(0.5);
    tester.Shot("8-placed-again");
    tester.Quit();
}

}  // namespace
}  // namespace duelgate::test
