#include <gmock/gmock.h>

#include "UnitStandIns.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/Monster.h"
#include "game/battle/units/SubCharacter.h"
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

TEST(UnitAi, AMonsterStaysIdleUntilItIsHurtAndIdlesAgainWhenHealed) {
    Stage stage;
    UnitStandIns::answers.clear();
    const auto monster = stage.Build("Monster:\n  components:\n    Monster: {}\n")->FindComponent<Monster>();
    monster->positionState = EPositionState::Battle;
    MonsterAI ai(monster);
    auto& answers = UnitStandIns::Of(monster.Get());
    answers.validTarget = true;
    monster->nowHp = answers.maxHp;
    for (int step = 0; step < 3; ++step) ai.FrameMove();
    EXPECT_EQ(ai.CurrentState(), IDLE);  // enemies about, but untouched

    monster->nowHp = answers.maxHp - 1;
    ai.FrameMove();
    EXPECT_EQ(ai.CurrentState(), MOVE);
    answers.inRange = true;
    ai.FrameMove();
    EXPECT_EQ(ai.CurrentState(), ATTACK);
    // A nexus in reach never draws a monster.
    answers.nexusInReach = true;
    ai.FrameMove();
    EXPECT_EQ(answers.nexusAttacks, 0);

    monster->nowHp = answers.maxHp;
    ai.FrameMove();
    EXPECT_EQ(ai.CurrentState(), MOVE);
    ai.FrameMove();
    EXPECT_EQ(ai.CurrentState(), IDLE);
    UnitStandIns::answers.clear();
}

TEST(UnitAi, ASubCharacterIsUncontrolledOnlyWhenItCanNeitherMoveNorAttack) {
    Stage stage;
    UnitStandIns::answers.clear();
    const auto sub = stage.Build("Sub:\n  components:\n    SubCharacter: {}\n")->FindComponent<SubCharacter>();
    sub->positionState = EPositionState::Battle;
    SubCharacterNormalAi ai(sub);
    auto& answers = UnitStandIns::Of(sub.Get());
    answers.validTarget = answers.inRange = true;
    answers.state = EUnitState::Fear;  // unmoveable, not unattackable
    ai.FrameMove();
    EXPECT_EQ(ai.CurrentState(), ATTACK);
    ai.FrameMove();
    EXPECT_EQ(ai.CurrentState(), ATTACK);
    answers.state = EUnitState::Stun;
    ai.FrameMove();
    EXPECT_EQ(ai.CurrentState(), UNCONTROLABLE);
    answers.state = EUnitState::Normal;
    ai.FrameMove();
    EXPECT_EQ(ai.CurrentState(), IDLE);

    // In reach of the nexus it attacks it, in the monster turn too.
    answers.validTarget = answers.inRange = false;
    answers.nexusInReach = true;
    UnitStandIns::monsterTurn = true;
    ai.FrameMove();  // from idle the nexus leads it on only outside the monster turn
    ai.FrameMove();
    EXPECT_EQ(ai.CurrentState(), IDLE);
    UnitStandIns::monsterTurn = false;
    ai.FrameMove();
    EXPECT_EQ(ai.CurrentState(), ATTACK);
    UnitStandIns::monsterTurn = true;
    ai.FrameMove();
    EXPECT_EQ(answers.nexusAttacks, 1);
    UnitStandIns::monsterTurn = false;
    UnitStandIns::answers.clear();
}

}  // namespace
}  // namespace duelgate::test
