#include <gmock/gmock.h>

#include "UnitStandIns.h"
#include "game/battle/units/Character.h"
#include "platform/object/Object.h"
#include "support/Stage.h"

namespace duelgate::test {
namespace {

using enum AIStateKind;

struct CharacterWorld {
    Stage stage;
    Ref<Character> character = Object::Create("Fighter")->AddComponent<Character>();
    std::shared_ptr<AiBase> ai;

    CharacterWorld() {
        UnitStandIns::answers.clear();
        UnitStandIns::monsterTurn = false;
        character->ChangeAi(EAiType::Character_Normal);
        ai = character->BattleAI();
        character->positionState = EPositionState::Battle;
    }
    ~CharacterWorld() { UnitStandIns::answers.clear(); }

    UnitAnswers& answers() { return UnitStandIns::Of(character.Get()); }

    AIStateKind Step() {
        ai->FrameMove();
        return ai->CurrentState();
    }
};

TEST(UnitAi, ACharacterWalksToItsTargetAttacksItAndWalksOnWhenItLeaves) {
    CharacterWorld world;
    ASSERT_EQ(world.ai->AIType(), EAiType::Character_Normal);
    EXPECT_EQ(world.Step(), MOVE);  // no target and no nexus near: it walks
    world.answers().validTarget = true;
    EXPECT_EQ(world.Step(), MOVE);
    world.answers().inRange = true;
    EXPECT_EQ(world.Step(), ATTACK);
    EXPECT_EQ(world.Step(), ATTACK);
    world.answers().inRange = false;
    EXPECT_EQ(world.Step(), MOVE);
    // Dead, it stops.
    world.character->isDie = true;
    EXPECT_EQ(world.Step(), IDLE);
    EXPECT_EQ(world.Step(), IDLE);
}

TEST(UnitAi, ACharacterAttacksTheNexusInReachButNotInTheMonsterTurn) {
    CharacterWorld world;
    world.answers().nexusInReach = true;
    EXPECT_EQ(world.Step(), ATTACK);
    world.Step();
    EXPECT_EQ(world.answers().nexusAttacks, 1);

    CharacterWorld monsterTurn;
    UnitStandIns::monsterTurn = true;
    monsterTurn.answers().nexusInReach = true;
    // With no target near the nexus it neither walks nor attacks.
    EXPECT_EQ(monsterTurn.Step(), IDLE);
    EXPECT_EQ(monsterTurn.Step(), IDLE);
    EXPECT_EQ(monsterTurn.answers().nexusAttacks, 0);
}

TEST(UnitAi, ACrowdControlledCharacterWaitsUntilItIsNormalAgain) {
    CharacterWorld world;
    world.answers().validTarget = world.answers().inRange = true;
    EXPECT_EQ(world.Step(), ATTACK);
    world.answers().state = EUnitState::Stun;
    EXPECT_EQ(world.Step(), UNCONTROLABLE);
    world.answers().state = EUnitState::Provoke;
    EXPECT_EQ(world.Step(), UNCONTROLABLE);
    world.answers().state = EUnitState::Normal;
    EXPECT_EQ(world.Step(), IDLE);
    EXPECT_EQ(world.Step(), ATTACK);

    // From idle the attack is tested first, then the walk, then the crowd control.
    world.answers().state = EUnitState::Stun;
    EXPECT_EQ(world.Step(), UNCONTROLABLE);
    world.answers().state = EUnitState::Normal;
    EXPECT_EQ(world.Step(), IDLE);
    world.answers().inRange = false;
    world.answers().state = EUnitState::Fear;
    EXPECT_EQ(world.Step(), MOVE);
    EXPECT_EQ(world.Step(), UNCONTROLABLE);
}

TEST(UnitAi, ACharacterInStandbyOrStoppedDoesNotWalk) {
    CharacterWorld world;
    EXPECT_EQ(world.Step(), MOVE);
    world.character->positionState = EPositionState::Stop;
    EXPECT_EQ(world.Step(), IDLE);
    EXPECT_EQ(world.Step(), IDLE);  // outside battle position nothing leads out of idle
    world.character->positionState = EPositionState::Standby;
    EXPECT_EQ(world.Step(), IDLE);
}

}  // namespace
}  // namespace duelgate::test
