/*
 * Runs the MotionTest scene as a match that hosts itself and drives it through its root manager
 * and the battle switch. Both tests load the scene, wait for the standby turn and place a unit,
 * because that placement is what brings the dummies that the later steps work on. Warp, Transform
 * and Return are routines, so starting one proves nothing by itself: simulated time has to pass
 * before the positions and states are read.
 */
#include <gmock/gmock.h>

#include "game/battle/units/Character.h"
#include "game/battle/units/FieldArea.h"
#include "game/match/GameTurnBase.h"
#include "game/match/PlayerInfo.h"
#include "game/match/devmodes/MotionTestGameManager.h"
#include "game/match/devmodes/MotionTestGameNetworkManager.h"
#include "game/match/net/NetworkSpawner.h"
#include "game/ui/devmodes/UIManager_MotionTest.h"
#include "platform/scene/Scenes.h"
#include "support/LoadedStage.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;

// Keeps the order of the list and leaves out null, inactive and dead characters, so the result can
// be shorter than the list. Positions are turned into cells from south's side, the side the
// dummies are placed on.
std::vector<IntVector2> CellsOf(const std::vector<Ref<Character>>& characters) {
    std::vector<IntVector2> cells;
    for (const Ref<Character>& each : characters) {
        if (each && each->isActive && !each->isDie) {
            cells.push_back(FieldArea::GetGridPosFromAllocatePos(each->GetObject()->Position(), FieldType::SOUTH));
        }
    }
    return cells;
}

// The scene hosts itself: the tester on north under the free rules, the placeholder on south, and the dummies that the
// first placement brings, which the warp lines up on row 3.
TEST(devmodes, motion_test_dummies_come_once_and_the_warp_lines_up_the_living_ones) {
    LoadedStage stage;
    Scenes::Load("MotionTest");
    ASSERT_TRUE(stage.RunUntil([] { return GameTurnBase::IsStandbyTurn(); }, 20));
    const Ref<MotionTestGameManager> root = Scenes::FindActive<MotionTestGameManager>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->MatchType(), EMatchType::NONE);
    const Ref<PlayerInfo> north = PlayerInfo::GetPlayerInfo(FieldType::NORTH);
    EXPECT_EQ(north->id.Get(), "User");
    // The cost is held at ten times the figure in the rules, so the two agree only after the
    // multiplication.
    EXPECT_EQ(north->HaveCost(), IngameNetworkLayer_PersonalMatch_MotionTest::Rules()->StartCost * 10);
    EXPECT_EQ(PlayerInfo::GetPlayerInfo(FieldType::SOUTH)->id.Get(), "AiPlayer");

    root->OnAllocatedUnit("C0001", Vec3(0));
    root->OnAllocatedUnit("C0001", Vec3(0));
    // Two placements were made, so dummies brought by each would give twelve here.
    ASSERT_EQ(root->enemyChars.size(), 6u) << "the dummies come with the first placement only";
    EXPECT_THAT(CellsOf(root->enemyChars), ElementsAre(IntVector2(1, 5), IntVector2(3, 5), IntVector2(5, 5),
                                                       IntVector2(7, 5), IntVector2(9, 5), IntVector2(11, 5)));
    for (const Ref<Character>& each : root->enemyChars)
        EXPECT_EQ(each->level.Get(), MotionTestGameManager::kDummyLevel);

    // The dummies at index 1 and 4 stood in columns 3 and 9, which leaves columns 1, 5, 7 and 11.
    // The warp packs the four survivors into 1, 3, 5 and 7, so a column follows from the place
    // among the living, not from the old column or the list index.
    root->enemyChars[1]->OnDie(true, false);
    root->enemyChars[4]->OnDie(true, false);
    stage.Run(1);
    root->StartRoutine(root->Warp());
    stage.Run(2);
    EXPECT_THAT(CellsOf(root->enemyChars),
                ElementsAre(IntVector2(1, 3), IntVector2(3, 3), IntVector2(5, 3), IntVector2(7, 3)));

    // The battle switch follows the phase it is pressed in.
    const Ref<UIManager_MotionTest> ui = UIManagerBase::GetManager<UIManager_MotionTest>();
    // Pressed in standby, the switch sets the flag at once, while the battle turn itself comes
    // some time later. Pressed in battle, it clears the flag and brings back standby, now of turn
    // 2.
    ui->StartBattleAndStop();
    EXPECT_TRUE(ui->IsReadyBattle);
    ASSERT_TRUE(stage.RunUntil([] { return GameTurnBase::IsBattleTurn(); }, 5));
    ui->StartBattleAndStop();
    EXPECT_FALSE(ui->IsReadyBattle);
    ASSERT_TRUE(stage.RunUntil([] { return GameTurnBase::IsStandbyTurn(); }, 10));
    EXPECT_EQ(GameTurnBase::NowTurn(), 2);
    GameManagerBase::Release();
}

// In battle: the transformation turns north's fighters for its two seconds, and the return sends the dummies home.
TEST(devmodes, motion_test_transformation_and_return) {
    LoadedStage stage;
    Scenes::Load("MotionTest");
    ASSERT_TRUE(stage.RunUntil([] { return GameTurnBase::IsStandbyTurn(); }, 20));
    const Ref<MotionTestGameManager> root = Scenes::FindActive<MotionTestGameManager>();
    // One placement is enough here: it brings the dummies, and enemyChars[0] is read further down.
    root->OnAllocatedUnit("C0001", Vec3(0));
    const Ref<UIManager_MotionTest> ui = UIManagerBase::GetManager<UIManager_MotionTest>();
    ui->StartBattleAndStop();
    ASSERT_TRUE(stage.RunUntil([] { return GameTurnBase::IsBattleTurn(); }, 5));
    stage.Run(1);
    const Ref<Character> fighter = NetworkSpawner::SpawnCharacter(
        FieldType::NORTH, "C0001", 1, FieldArea::GetAllocatePosFromGridPos(6, 2, FieldType::NORTH), kNoRotation,
        EPositionState::Battle);
    ASSERT_TRUE(fighter);
    stage.Frame();
    const Ref<Character> dummy = root->enemyChars[0];
    ASSERT_TRUE(fighter->IsBattlePosState());

    const auto isTransformed = [](const Ref<Character>& character) {
        return HasAll(character->UnitState(), EUnitState::Transformation);
    };
    root->StartRoutine(root->Transform());
    // Half a second lies inside the transformation. The next run adds its whole length, so the
    // second look comes half a second after its end.
    stage.Run(0.5);
    EXPECT_TRUE(isTransformed(fighter));
    EXPECT_FALSE(isTransformed(dummy)) << "only north's fighters are turned";
    stage.Run(MotionTestGameManager::kTransformSeconds);
    EXPECT_FALSE(isTransformed(fighter));

    root->StartRoutine(root->Warp());
    stage.Run(1);
    // Without this the check after Return would prove nothing, as a dummy that had not entered the
    // battle would pass it too.
    ASSERT_TRUE(dummy->IsBattlePosState()) << "the warp sends the dummies into the battle";
    root->StartRoutine(root->Return());
    stage.Run(0.5);
    for (const Ref<Character>& each : root->enemyChars) {
        // A dummy may have fallen during the battle, and the return concerns those still standing.
        if (each && each->isActive && !each->isDie) EXPECT_FALSE(each->IsBattlePosState());
    }
    EXPECT_TRUE(fighter->IsBattlePosState()) << "the tester's own fighters stay";
    GameManagerBase::Release();
}

}  // namespace
}  // namespace duelgate::test
