/*
 * Spawns units on a simulated stage and lets time pass to check two things: a zone that strikes a
 * strip ahead of its attacker in cycles, and a body timer that runs only once set. In the first
 * test the units exist before the zone is set; the stage then runs until the zone is gone, and the
 * hit points show who was struck.
 */
#include <gmock/gmock.h>

#include "UnitFixture.h"
#include "game/battle/units/DamageZone.h"
#include "platform/time/Clock.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;

TEST(unit, a_damage_zone_hits_the_enemies_in_its_strip_each_cycle) {
    UnitWorld world;
    const Ref<ServedUnit> attacker = world.Spawn(FieldType::SOUTH, 100, 10, {0, 0, -1});
    const Ref<ServedUnit> ahead = world.Spawn(FieldType::NORTH, 100, 10, {0, 0, 3});
    // The edge of the strip is probed from both sides: x 0.99 is hit, x 1.6 is not.
    const Ref<ServedUnit> beside = world.Spawn(FieldType::NORTH, 100, 10, {0.99f, 0, 2});
    const Ref<ServedUnit> outside = world.Spawn(FieldType::NORTH, 100, 10, {1.6f, 0, 2});
    const Ref<ServedUnit> ally = world.Spawn(FieldType::SOUTH, 100, 10, {0, 0, 2});
    const Ref<ServedUnit> behind = world.Spawn(FieldType::NORTH, 100, 10, {0, 0, -3});
    const Ref<DamageZone> zone = Object::Create("DamageZone")->AddComponent<DamageZone>();

    zone->Set(attacker, "KFX_0008", 5, 2, 5, 3, 1);
    EXPECT_THAT(world.TakeEffects(), ElementsAre("KFX_0008", "KFX_0008"));
    // The reference is tested first because the zone may be gone altogether rather than switched
    // off.
    ASSERT_TRUE(world.stage.RunUntil([&] { return !zone || !zone->GetObject()->IsActive(); }, 5));

    EXPECT_EQ(ahead->nowHp, 80) << "the frame after the effects, then after each second";
    EXPECT_EQ(beside->nowHp, 80) << "just within half the width of the centre line";
    EXPECT_EQ(outside->nowHp, 100);
    EXPECT_EQ(ally->nowHp, 100);
    EXPECT_EQ(behind->nowHp, 100);
    EXPECT_EQ(attacker->nowHp, 100);
}

TEST(unit, a_dead_body_counts_only_while_set) {
    Stage stage;
    const Ref<DeadBody> body = Object::Create("DeadBody")->AddComponent<DeadBody>();
    // Time passes before `Set`, so a timer that ran from creation would fail here.
    stage.Run(0.5);
    EXPECT_FLOAT_EQ(body->Time(), 0);
    body->Set(true);
    EXPECT_TRUE(body->isMine());
    EXPECT_FALSE(body->isUsed());
    stage.Frames(3);
    EXPECT_NEAR(body->Time(), 3 * Stage::kFrameSeconds, 1e-4);
}

}  // namespace
}  // namespace duelgate::test
