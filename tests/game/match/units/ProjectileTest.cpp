#include <gmock/gmock.h>

#include "KindsWorld.h"
#include "UnitStandIns.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/Projectile.h"
#include "game/battle/units/ProjectileMovement.h"
#include "platform/time/Clock.h"
#include "support/Stage.h"

namespace duelgate::test {
namespace {

struct Shot {
    Stage stage;
    Ref<Character> attacker = Spawn({0, 0, 0});
    Ref<Character> target = Spawn({5, 0, 0});
    Ref<Projectile> projectile = stage
                                     .Build(R"(
Arrow:
  components:
    Projectile: {type: Target, movingType: DURATION, movingValue: 0.5, movementData: {kind: StraightMovement}}
)")
                                     ->FindComponent<Projectile>();

    Shot() {
        UnitStandIns::answers.clear();
        KindsWorld::battleTurn = true;
        target->nowHp = 10;
    }
    ~Shot() { UnitStandIns::answers.clear(); }

    Ref<Character> Spawn(Vec3 at) {
        const auto unit = stage.Build("Unit:\n  components:\n    Character: {}\n")->FindComponent<Character>();
        unit->SetPosition(at);
        unit->isActive = true;
        return unit;
    }

    std::vector<AttackInfo>& hits() { return UnitStandIns::Of(target.Get()).hits; }
};

TEST(UnitProjectile, FliesToTheTargetAndLandsItsDamageOnce) {
    Shot shot;
    const double start = Clock::Now();
    shot.projectile->SetProjectile("Arrow", shot.attacker, shot.target, 9, true);
    EXPECT_EQ(shot.projectile->Position(), (Vec3{0, 1, 0}));
    ASSERT_TRUE(shot.stage.RunUntil([&] { return !shot.hits().empty(); }, 2));
    EXPECT_NEAR(Clock::Now() - start, 0.495, 2 * Stage::kFrameSeconds);
    ASSERT_EQ(shot.hits().size(), 1u);
    EXPECT_EQ(shot.hits()[0].dmg, 9);
    EXPECT_EQ(shot.hits()[0].dmgType, DamageType::Range);
    EXPECT_TRUE(shot.hits()[0].isCriticalDmg);
    shot.stage.Run(0.5);
    EXPECT_EQ(shot.hits().size(), 1u);
}

TEST(UnitProjectile, ATargetThatDiesOrATurnThatEndsLandsNothing) {
    for (const bool byDeath : {true, false}) {
        Shot shot;
        shot.projectile->SetProjectile("Arrow", shot.attacker, shot.target, 9, false);
        shot.stage.Run(0.2);
        if (byDeath) {
            shot.target->isDie = true;
        } else {
            KindsWorld::battleTurn = false;
        }
        shot.stage.Run(1);
        EXPECT_TRUE(shot.hits().empty()) << byDeath;
    }
}

}  // namespace
}  // namespace duelgate::test
