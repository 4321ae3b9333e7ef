/*
 * Drives a unit's animator relay directly and reads the outcome from the animator: triggers, the
 * AttackSpeed number and the isMove flag. Relay spawns one served unit and holds its relay and
 * animator side by side. Triggers stay set until something clears them, so a test that looks at
 * several calls in turn has to clear in between.
 */
#include <gmock/gmock.h>

#include "UnitFixture.h"
#include "platform/animation/Animator.h"

namespace duelgate::test {
namespace {

struct Relay : UnitWorld {
    Relay() : unit(Spawn(FieldType::SOUTH, 100)), relay(unit->unAnimator), animator(unit->animator) {}

    // Names come back in the order of this list, not in the order they were set, so front() in a
    // test is the first listed name that is triggered.
    std::vector<std::string> Triggered() const {
        std::vector<std::string> names;
        for (const char* name : {"Attack0", "Attack1", "Attack2", "Refresh", "Skill", "BattleReady"}) {
            if (animator->IsTriggered(name)) names.emplace_back(name);
        }
        return names;
    }

    Ref<ServedUnit> unit;
    Ref<UnitNetworkAnimator> relay;
    Ref<Animator> animator;
};

TEST(unit, attack_animations_take_turns) {
    Relay world;
    std::vector<std::string> played;
    for (int attack = 0; attack < 5; ++attack) {
        world.relay->ClientAttack(1.0f);
        played.push_back(world.Triggered().front());
        // Without this Attack0 would stay set and be the front name after each later attack.
        world.animator->ClearTriggers();
    }
    EXPECT_THAT(played, testing::ElementsAre("Attack0", "Attack1", "Attack2", "Attack0", "Attack1"));
}

TEST(unit, the_relay_adds_the_attack_offset_except_when_it_restores) {
    Relay world;
    world.relay->ClientAttack(1.0f);
    EXPECT_FLOAT_EQ(world.animator->Number("AttackSpeed"), 1.2f);
    // UpdateAnimState writes 1.0 as it is, whereas ClientAttack(1.0f) gave 1.0 + 0.2 and
    // ClientAttack(0) gives 0.2.
    world.relay->UpdateAnimState();
    EXPECT_FLOAT_EQ(world.animator->Number("AttackSpeed"), 1.0f);
    world.relay->ClientAttack(0);
    EXPECT_FLOAT_EQ(world.animator->Number("AttackSpeed"), 0.2f);
    world.relay->RpcSyncAnimState(0, 0, true);
    EXPECT_FLOAT_EQ(world.animator->Number("AttackSpeed"), 0.2f);
    EXPECT_TRUE(world.animator->Flag("isMove"));
}

TEST(unit, a_refresh_leaves_only_its_own_trigger) {
    Relay world;
    world.relay->ClientSetTrigger("Skill");
    world.relay->ClientAttack(1.0f);
    world.relay->Refresh();
    EXPECT_THAT(world.Triggered(), testing::ElementsAre("Refresh"));
    world.relay->ClientBattleReady();
    EXPECT_THAT(world.Triggered(), testing::ElementsAre("Refresh"));
}

TEST(unit, a_battle_start_stops_the_walk) {
    Relay world;
    world.relay->SetIsMove(true);
    world.relay->SetIsMove(true);
    EXPECT_TRUE(world.relay->IsMove());
    world.relay->SetAttackSpeed(1.5f);
    EXPECT_FLOAT_EQ(world.relay->AttackSpeed(), 1.5f);
    world.unit->BattleReady(true);
    EXPECT_FALSE(world.relay->IsMove()) << "a battle start stops the walk";
}

}  // namespace
}  // namespace duelgate::test
