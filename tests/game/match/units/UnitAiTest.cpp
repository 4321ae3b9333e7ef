#include <cmath>

#include <gmock/gmock.h>

#include "game/battle/units/Character.h"
#include "game/battle/units/Monster.h"
#include "game/battle/units/Nexus.h"
#include "game/battle/units/SubCharacter.h"
#include "game/battle/units/UnitStateController.h"
#include "platform/object/Object.h"
#include "support/Stage.h"
#include "support/TestTurn.h"

namespace duelgate::test {
namespace {

using enum AIStateKind;

/// A unit of a kind at the origin with an enemy it may aim at and the enemy's nexus it may reach, in a battle. The
/// test moves them in and out of reach: the attack reaches 2, the nexus 3.
struct AiWorld {
    Stage stage;
    TestTurn turn;
    Ref<Character> enemy;
    Ref<Nexus> nexus = Object::Create("Nexus")->AddComponent<Nexus>();
    std::shared_ptr<UnitData> row = std::make_shared<UnitData>();
    int nexusAttacks = 0;

    AiWorld() {
        turn = true;
        row->hp = 100;
        row->attackRange = 1;
        enemy = Place<Character>("Character", FieldType::NORTH);
        enemy->SetPosition({10, 0, 0});
        nexus->SetPosition({0, 0, 50});
    }
    ~AiWorld() { GameTurnBase::ReleaseStatics(); }

    template <class Kind>
    Ref<Kind> Place(const char* kind, FieldType side) {
        const auto unit = stage
                              .Build(Format("Unit:\n  components:\n    {0}: {{unitStateCon: .}}\n    "
                                            "UnitStateController: {{refUnit: .}}\n",
                                            kind))
                              ->template FindComponent<Kind>();
        unit->SetData(row);
        unit->ownerFieldType = side;
        unit->isActive = true;
        unit->nowHp = 100;
        unit->positionState = EPositionState::Battle;
        return unit;
    }

    /// Sets up the unit under test: aimed at the enemy, headed for the nexus.
    void Aim(Unit& unit) {
        unit.SetTargetNexus(nexus);
        unit.unitActionEvents.OnAttackNexus.Add([this](Ref<Unit>) { ++nexusAttacks; });
    }

    void Target(Unit& unit, bool valid) { unit.SetTargetWithoutCheck(valid ? Ref<Unit>(enemy) : Ref<Unit>()); }
    void EnemyInRange(bool inRange) { enemy->SetPosition({inRange ? 1.0f : 10.0f, 0, 0}); }
    void NexusInReach(bool inReach) { nexus->SetPosition({0, 0, inReach ? 2.0f : 50.0f}); }
    void MonsterTurn(bool isMonsterTurn) {
        GameTurnBase::Notifier()->turnType = isMonsterTurn ? EStateType::MonsterPhase : EStateType::Battleable;
    }

    /// Puts the unit under a crowd control, or frees it of all.
    static void Control(Unit& unit, EUnitState state) {
        if (state == EUnitState::Normal) {
            unit.unitStateCon->ClearUnitState();
        } else {
            unit.unitStateCon->ApplyCrowdControl(state, 100, "");
        }
        ASSERT_EQ(unit.UnitState(), state);
    }
};

struct CharacterWorld : AiWorld {
    Ref<Character> character = Place<Character>("Character", FieldType::SOUTH);
    std::shared_ptr<AiBase> ai;

    CharacterWorld() {
        character->ChangeAi(EAiType::Character_Normal);
        ai = character->BattleAI();
        Aim(*character);
    }

    AIStateKind Step() {
        ai->FrameMove();
        return ai->CurrentState();
    }
};

TEST(UnitAi, ACharacterWalksToItsTargetAttacksItAndWalksOnWhenItLeaves) {
    CharacterWorld world;
    ASSERT_EQ(world.ai->AIType(), EAiType::Character_Normal);
    EXPECT_EQ(world.Step(), MOVE);  // no target and no nexus near: it walks
    world.Target(*world.character, true);
    EXPECT_EQ(world.Step(), MOVE);
    world.EnemyInRange(true);
    EXPECT_EQ(world.Step(), ATTACK);
    EXPECT_EQ(world.Step(), ATTACK);
    world.EnemyInRange(false);
    EXPECT_EQ(world.Step(), MOVE);
    // Dead, it stops.
    world.character->isDie = true;
    EXPECT_EQ(world.Step(), IDLE);
    EXPECT_EQ(world.Step(), IDLE);
    world.stage.TakeProblems();
}

TEST(UnitAi, ACharacterAttacksTheNexusInReachButNotInTheMonsterTurn) {
    CharacterWorld world;
    world.NexusInReach(true);
    EXPECT_EQ(world.Step(), ATTACK);
    world.Step();
    EXPECT_EQ(world.nexusAttacks, 1);
    world.stage.TakeProblems();

    CharacterWorld monsterTurn;
    monsterTurn.MonsterTurn(true);
    monsterTurn.NexusInReach(true);
    // With no target near the nexus it neither walks nor attacks.
    EXPECT_EQ(monsterTurn.Step(), IDLE);
    EXPECT_EQ(monsterTurn.Step(), IDLE);
    EXPECT_EQ(monsterTurn.nexusAttacks, 0);
    monsterTurn.stage.TakeProblems();
}

// A character that stood in attack once its target was gone kept a monster phase going for ever while the monster
// was out of its sight.
TEST(UnitAi, ACharacterThatLosesItsTargetInTheMonsterTurnWalksOnAsInABattle) {
    for (const bool isMonsterTurn : {false, true}) {
        SCOPED_TRACE(isMonsterTurn ? "monster turn" : "battle");
        CharacterWorld world;
        world.MonsterTurn(isMonsterTurn);
        world.Target(*world.character, true);
        world.EnemyInRange(true);
        EXPECT_EQ(world.Step(), ATTACK);
        world.Target(*world.character, false);
        EXPECT_EQ(world.Step(), MOVE);
        EXPECT_EQ(world.Step(), MOVE);
        world.stage.TakeProblems();
    }

    // Beside the nexus too, and it leaves the nexus alone in the monster turn.
    CharacterWorld world;
    world.MonsterTurn(true);
    world.NexusInReach(true);
    world.Target(*world.character, true);
    world.EnemyInRange(true);
    EXPECT_EQ(world.Step(), ATTACK);
    world.Target(*world.character, false);
    EXPECT_EQ(world.Step(), MOVE);
    for (int step = 0; step < 3; ++step) world.Step();
    EXPECT_EQ(world.nexusAttacks, 0);
    world.stage.TakeProblems();
}

TEST(UnitAi, ACrowdControlledCharacterWaitsUntilItIsNormalAgain) {
    CharacterWorld world;
    Unit& unit = *world.character;
    world.Target(unit, true);
    world.EnemyInRange(true);
    EXPECT_EQ(world.Step(), ATTACK);
    AiWorld::Control(unit, EUnitState::Stun);
    EXPECT_EQ(world.Step(), UNCONTROLABLE);
    AiWorld::Control(unit, EUnitState::Provoke);
    EXPECT_EQ(world.Step(), UNCONTROLABLE);
    AiWorld::Control(unit, EUnitState::Normal);
    EXPECT_EQ(world.Step(), IDLE);
    EXPECT_EQ(world.Step(), ATTACK);

    // From idle the attack is tested first, then the walk, then the crowd control.
    AiWorld::Control(unit, EUnitState::Stun);
    EXPECT_EQ(world.Step(), UNCONTROLABLE);
    AiWorld::Control(unit, EUnitState::Normal);
    EXPECT_EQ(world.Step(), IDLE);
    world.EnemyInRange(false);
    AiWorld::Control(unit, EUnitState::Fear);
    EXPECT_EQ(world.Step(), MOVE);
    EXPECT_EQ(world.Step(), UNCONTROLABLE);
    world.stage.TakeProblems();
}

TEST(UnitAi, ACharacterInStandbyOrStoppedDoesNotWalk) {
    CharacterWorld world;
    EXPECT_EQ(world.Step(), MOVE);
    world.character->positionState = EPositionState::Stop;
    EXPECT_EQ(world.Step(), IDLE);
    EXPECT_EQ(world.Step(), IDLE);  // outside battle position nothing leads out of idle
    world.character->positionState = EPositionState::Standby;
    EXPECT_EQ(world.Step(), IDLE);
    world.stage.TakeProblems();
}

TEST(UnitAi, AMonsterStaysIdleUntilItIsHurtAndIdlesAgainWhenHealed) {
    AiWorld world;
    const auto monster = world.Place<Monster>("Monster", FieldType::NONE);
    world.Aim(*monster);
    MonsterAI ai(monster);
    world.Target(*monster, true);
    for (int step = 0; step < 3; ++step) ai.FrameMove();
    EXPECT_EQ(ai.CurrentState(), IDLE);  // enemies about, but untouched

    monster->nowHp = 99;
    ai.FrameMove();
    EXPECT_EQ(ai.CurrentState(), MOVE);
    world.EnemyInRange(true);
    ai.FrameMove();
    EXPECT_EQ(ai.CurrentState(), ATTACK);
    // A nexus in reach never draws a monster.
    world.NexusInReach(true);
    ai.FrameMove();
    EXPECT_EQ(world.nexusAttacks, 0);

    monster->nowHp = 100;
    ai.FrameMove();
    EXPECT_EQ(ai.CurrentState(), MOVE);
    ai.FrameMove();
    EXPECT_EQ(ai.CurrentState(), IDLE);
    world.stage.TakeProblems();
}

TEST(UnitAi, ASubCharacterIsUncontrolledOnlyWhenItCanNeitherMoveNorAttack) {
    AiWorld world;
    const auto sub = world.Place<SubCharacter>("SubCharacter", FieldType::SOUTH);
    world.Aim(*sub);
    SubCharacterNormalAi ai(sub);
    world.Target(*sub, true);
    world.EnemyInRange(true);
    AiWorld::Control(*sub, EUnitState::Fear);  // unmoveable, not unattackable
    ai.FrameMove();
    EXPECT_EQ(ai.CurrentState(), ATTACK);
    ai.FrameMove();
    EXPECT_EQ(ai.CurrentState(), ATTACK);
    AiWorld::Control(*sub, EUnitState::Stun);
    ai.FrameMove();
    EXPECT_EQ(ai.CurrentState(), UNCONTROLABLE);
    AiWorld::Control(*sub, EUnitState::Normal);
    ai.FrameMove();
    EXPECT_EQ(ai.CurrentState(), IDLE);

    // In reach of the nexus it attacks it, in the monster turn too.
    world.Target(*sub, false);
    world.EnemyInRange(false);
    world.NexusInReach(true);
    world.MonsterTurn(true);
    ai.FrameMove();  // from idle the nexus leads it on only outside the monster turn
    ai.FrameMove();
    EXPECT_EQ(ai.CurrentState(), IDLE);
    world.MonsterTurn(false);
    ai.FrameMove();
    EXPECT_EQ(ai.CurrentState(), ATTACK);
    world.MonsterTurn(true);
    ai.FrameMove();
    EXPECT_EQ(world.nexusAttacks, 1);
    world.stage.TakeProblems();
}

// Arriving does not end a scripted walk: the one who commands it asks whether it has arrived and tells it to stop.
TEST(UnitAi, AProductionAiWalksUntilItIsToldToStop) {
    AiWorld world;
    const auto actor = world.Place<Character>("Character", FieldType::SOUTH);
    ProductionAi ai(actor);
    EXPECT_EQ(ai.AIType(), EAiType::Production);
    EXPECT_TRUE(world.stage.log.Contains("####### ProductionAi(0)"));
    ai.FrameMove();
    EXPECT_EQ(ai.CurrentState(), IDLE);

    ai.MoveToWorldPos({0.3f, 0, 0.3f});
    EXPECT_FLOAT_EQ(ai.RemainDistanceToMoveDes(), std::sqrt(0.18f));
    EXPECT_TRUE(ai.IsArrivalToMoveDes());
    for (int step = 0; step < 3; ++step) ai.FrameMove();
    EXPECT_EQ(ai.CurrentState(), MOVE);

    // A target wins over the point.
    ai.MoveToTarget(world.enemy->GetObject());
    EXPECT_FLOAT_EQ(ai.RemainDistanceToMoveDes(), 10);
    EXPECT_FALSE(ai.IsArrivalToMoveDes());

    ai.Stop();
    EXPECT_EQ(ai.CurActionType(), ProductionAi::EActionType::Stop);
    EXPECT_FLOAT_EQ(ai.RemainDistanceToMoveDes(), 0);
    ai.FrameMove();
    EXPECT_EQ(ai.CurrentState(), IDLE);
    world.stage.TakeProblems();
}

}  // namespace
}  // namespace duelgate::test
