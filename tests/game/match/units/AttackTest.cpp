#include <gmock/gmock.h>

#include "KindsWorld.h"
#include "UnitStandIns.h"
#include "game/battle/units/AttackComponent.h"
#include "game/battle/units/Character.h"
#include "platform/math/Random.h"
#include "platform/time/Clock.h"
#include "support/Stage.h"

namespace duelgate::test {
namespace {

using testing::Each;
using testing::HasSubstr;

// The first draw of [0, 100) that a seed gives.
uint64_t SeedDrawing(int draw) {
    for (uint64_t seed = 1;; ++seed) {
        Random random(seed);
        if (random.Int(0, 100) == draw) return seed;
    }
}

struct Duel {
    Stage stage;
    Ref<Character> attacker;
    Ref<Character> target;
    Ref<AttackComponent> attack;

    Duel() {
        UnitStandIns::answers.clear();
        KindsWorld::battleTurn = true;
        attacker = stage
                       .Build(R"(
Attacker:
  components:
    Character: {}
    CloseAttackComponent: {beforeDelayTime: 0.3}
)")
                       ->FindComponent<Character>();
        attack = attacker->FindComponent<AttackComponent>();
        target = stage.Build("Target:\n  components:\n    Character: {}\n")->FindComponent<Character>();
        attacker->positionState = target->positionState = EPositionState::Battle;
        attacker->SetTargetWithoutCheck(target);
        UnitStandIns::Of(attacker.Get()).validTarget = true;
        UnitStandIns::Of(attacker.Get()).inRange = true;
    }
    ~Duel() {
        UnitStandIns::answers.clear();
        KindsWorld::battleTurn = true;
    }

    std::vector<AttackInfo>& hits() { return UnitStandIns::Of(target.Get()).hits; }

    /// The clients' calls cannot go out from these unnetworked objects, which is logged.
    void ExpectOnlyCallsLogged() { EXPECT_THAT(stage.TakeProblems(), Each(HasSubstr("called on client"))); }
};

TEST(UnitAttack, HitsAtItsShareOfTheAttackTimeAndIsFreeAfterIt) {
    Duel duel;
    UnitStandIns::randomSeed = SeedDrawing(50);
    const double start = Clock::Now();
    duel.attack->AttackDecision();
    ASSERT_TRUE(duel.attack->IsAttackDelay());

    ASSERT_TRUE(duel.stage.RunUntil([&] { return !duel.hits().empty(); }, 3));
    // 0.1 s before the wind-up, then 0.3 of 1.5 s; a frame may pass at each step.
    EXPECT_NEAR(Clock::Now() - start, 0.1 + 0.45, 3 * Stage::kFrameSeconds);
    ASSERT_EQ(duel.hits().size(), 1u);
    EXPECT_EQ(duel.hits()[0].dmg, 7);
    EXPECT_EQ(duel.hits()[0].dmgType, DamageType::Melee);
    EXPECT_FALSE(duel.hits()[0].isCriticalDmg);
    EXPECT_TRUE(duel.attack->IsAttackDelay());

    ASSERT_TRUE(duel.stage.RunUntil([&] { return !duel.attack->IsAttackDelay(); }, 3));
    EXPECT_NEAR(Clock::Now() - start, 0.1 + 1.5, 3 * Stage::kFrameSeconds);
    EXPECT_EQ(duel.hits().size(), 1u);
    duel.ExpectOnlyCallsLogged();
}

TEST(UnitAttack, ADrawOfFourIsCriticalAndFiveIsNot) {
    for (const auto& [draw, damage, critical] : {std::tuple{4, 10, true}, std::tuple{5, 7, false}}) {
        Duel duel;
        UnitStandIns::randomSeed = SeedDrawing(draw);
        duel.attack->AttackDecision();
        ASSERT_TRUE(duel.stage.RunUntil([&] { return !duel.hits().empty(); }, 3));
        EXPECT_EQ(duel.hits()[0].dmg, damage) << draw;  // trunc(7 x 1.5)
        EXPECT_EQ(duel.hits()[0].isCriticalDmg, critical) << draw;
        duel.ExpectOnlyCallsLogged();
    }
}

TEST(UnitAttack, NoAttackOutOfRangeAndACancelWhenTheTargetDiesOrTheBattleEnds) {
    {
        Duel outOfRange;
        UnitStandIns::Of(outOfRange.attacker.Get()).inRange = false;
        outOfRange.attack->AttackDecision();
        EXPECT_FALSE(outOfRange.attack->IsAttackDelay());
        outOfRange.ExpectOnlyCallsLogged();
    }

    for (const bool byDeath : {true, false}) {
        Duel duel;
        duel.attack->AttackDecision();
        duel.stage.Run(0.3);
        if (byDeath) {
            duel.target->isDie = true;
        } else {
            KindsWorld::battleTurn = false;
        }
        ASSERT_TRUE(duel.stage.RunUntil([&] { return !duel.attack->IsAttackDelay(); }, 1));
        duel.stage.Run(1);
        EXPECT_TRUE(duel.hits().empty()) << byDeath;
        const auto problems = duel.stage.TakeProblems();
        EXPECT_THAT(problems, testing::Contains(HasSubstr("RpcCancelAttack"))) << byDeath;
    }
}

}  // namespace
}  // namespace duelgate::test
