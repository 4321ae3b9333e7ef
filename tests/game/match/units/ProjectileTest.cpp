/*
 * Shoots a complete Projectile from one Character at another on a running match server and checks
 * the damage that lands. Shot builds the scene, starts the server, opens the battle turn and
 * records each hit through the target's OnAttacked event. The tests launch with SetProjectile and
 * let the stage's frames do the flying.
 */
#include <gmock/gmock.h>

#include "game/battle/units/Character.h"
#include "game/battle/units/Projectile.h"
#include "game/battle/units/ProjectileMovement.h"
#include "game/match/net/GameNetworkManagerBase.h"
#include "platform/replication/ReplicationManager.h"
#include "platform/time/Clock.h"
#include "support/Stage.h"
#include "support/TestTurn.h"

namespace duelgate::test {
namespace {

/// A shot on the match server: only there does an arrival land its damage.
struct Shot {
    Stage stage;
    TestTurn turn;
    // Spawn runs while the members are still being initialized and uses the stage, so the stage
    // has to stay declared above both units.
    Ref<Character> attacker = Spawn({0, 0, 0});
    Ref<Character> target = Spawn({5, 0, 0});
    Ref<Projectile> projectile = stage
                                     .Build(R"(
Arrow:
  components:
    Projectile: {type: Target, movingType: DURATION, movingValue: 0.5, movementData: {kind: StraightMovement}}
)")
                                     ->FindComponent<Projectile>();
    std::vector<AttackInfo> hits;

    Shot() {
        const auto server =
            stage.Build("Net: {components: {GameNetworkManagerBase: {}}}")->FindComponent<GameNetworkManagerBase>();
        server->StartNetServer("127.0.0.1", ReplicationManager::kNoPort, EMatchType::PERSONAL, false, "");
        stage.Frames(2);
        turn = true;
        target->nowHp = 10;
        target->unitActionEvents.OnAttacked.Add([this](const AttackInfo& info) { hits.push_back(info); });
    }
    ~Shot() { GameTurnBase::ReleaseStatics(); }

    Ref<Character> Spawn(Vec3 at) {
        const auto unit = stage.Build("Unit:\n  components:\n    Character: {}\n")->FindComponent<Character>();
        unit->SetPosition(at);
        // Set by hand, as no match flow runs here to bring the unit into battle.
        unit->isActive = true;
        unit->positionState = EPositionState::Battle;
        return unit;
    }
};

TEST(UnitProjectile, FliesToTheTargetAndLandsItsDamageOnce) {
    Shot shot;
    const double start = Clock::Now();
    shot.projectile->SetProjectile("Arrow", shot.attacker, shot.target, 9, true);
    // A unit without a launch point shoots from where it stands.
    EXPECT_EQ(shot.projectile->Position(), (Vec3{0, 0, 0}));
    ASSERT_TRUE(shot.stage.RunUntil([&] { return !shot.hits.empty(); }, 2));
    // The template's 0.5 s flight arrives at 0.99 of its time, 0.495 s, give or take two frames.
    EXPECT_NEAR(Clock::Now() - start, 0.495, 2 * Stage::kFrameSeconds);
    ASSERT_EQ(shot.hits.size(), 1u);
    EXPECT_EQ(shot.hits[0].dmg, 9);
    EXPECT_EQ(shot.hits[0].dmgType, DamageType::Range);
    EXPECT_TRUE(shot.hits[0].isCriticalDmg);
    // 10 points less the 9 of damage.
    EXPECT_EQ(shot.target->nowHp, 1);
    // A trajectory reports arrival again each time it is moved past its end, so the projectile
    // must stop moving it after the first; a second hit would show here.
    shot.stage.Run(0.5);
    EXPECT_EQ(shot.hits.size(), 1u);
    EXPECT_EQ(shot.target->nowHp, 1);
    shot.stage.TakeProblems();
}

TEST(UnitProjectile, ATargetThatDiesOrATurnThatEndsLandsNothing) {
    for (const bool byDeath : {true, false}) {
        Shot shot;
        shot.projectile->SetProjectile("Arrow", shot.attacker, shot.target, 9, false);
        // 0.2 s of 0.495 leaves the shot in mid-air when the target dies or the turn ends.
        shot.stage.Run(0.2);
        if (byDeath) {
            shot.target->isDie = true;
        } else {
            // Outside a battle turn a trajectory arrives at once, so the projectile itself has to
            // keep that arrival from doing damage.
            shot.turn = false;
        }
        shot.stage.Run(1);
        EXPECT_TRUE(shot.hits.empty()) << byDeath;
        EXPECT_EQ(shot.target->nowHp, 10) << byDeath;
        shot.stage.TakeProblems();
    }
}

}  // namespace
}  // namespace duelgate::test
