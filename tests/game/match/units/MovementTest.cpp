/*
 * Walks a real Character over a navigation arena and checks that Movement drives its NavAgent as
 * told. Walker puts agent, unit and movement on one object, and its Walk issues StartMove and Move
 * before each frame. The tests then read speed, place and priority back through Movement, and the
 * stopped and enabled flags from the agent itself.
 */
#include <gmock/gmock.h>

#include "game/battle/units/Character.h"
#include "game/battle/units/FieldArea.h"
#include "game/battle/units/Movement.h"
#include "platform/navigation/NavAgent.h"
#include "support/NavArena.h"

namespace duelgate::test {
namespace {

struct Walker {
    // Declared first, so the arena is there before the agent is added and outlives the object
    // during teardown.
    NavArena arena;
    Ref<Object> object = Object::Create("Walker");
    Ref<NavAgent> agent;
    Ref<Character> unit;
    Ref<Movement> movement;

    Walker() {
        agent = object->AddComponent<NavAgent>();
        agent->SetRadius(0.5f);
        agent->Warp({0, 0, 0});
        unit = object->AddComponent<Character>();
        movement = object->AddComponent<Movement>();
        // A ranged row that walks 3 a second.
        auto row = std::make_shared<UnitData>();
        row->attackRange = UnitData::kRangedFromTiles;
        // Movement speed is given in tiles, so dividing by the tile size makes the unit walk 3
        // world units a second.
        row->moveSpeed = 3 / FieldArea::tileSizeAvg;
        unit->SetData(row);
        unit->positionState = EPositionState::Battle;
    }

    // Walks toward the target for the given time, a step a frame, as the AI does.
    void Walk(Vec3 target, float forceSpeed, double seconds) {
        const double end = Clock::Now() + seconds;
        // The small margin keeps rounding in the summed frame times from adding one more frame.
        while (Clock::Now() < end - 1e-6) {
            movement->StartMove();
            movement->Move(target, forceSpeed);
            arena.stage.Frame();
        }
    }
};

TEST(UnitMovement, WalksAtItsOwnOrAForcedSpeedAndStopsDead) {
    struct Case {
        float forceSpeed;
        float speed;
    };
    for (const auto& [forceSpeed, speed] : {Case{0, 3}, Case{5, 5}}) {
        Walker walker;
        walker.Walk({0, 0, 20}, forceSpeed, 1);
        EXPECT_NEAR(walker.movement->GetVelocity(), speed, 0.01f) << forceSpeed;
        // After one second the distance equals the speed; the 0.25 leaves room for getting under
        // way.
        EXPECT_NEAR(walker.movement->Position().z, speed, 0.25f) << forceSpeed;
        EXPECT_EQ(walker.movement->GetPriority(), 65);  // ranged

        walker.movement->StopMove(true);
        // Read before another frame runs: the stop must take hold within the call, with no slowing
        // down.
        EXPECT_EQ(walker.agent->Velocity(), Vec3(0));
        EXPECT_TRUE(walker.agent->IsStopped());
        EXPECT_EQ(walker.movement->GetPriority(), 60);
        const Vec3 stoppedAt = walker.movement->Position();
        walker.arena.stage.Run(0.5);
        EXPECT_EQ(walker.movement->Position(), stoppedAt);
        EXPECT_EQ(walker.movement->GetVelocity(), 0);
    }
}

TEST(UnitMovement, DoesNotWalkInStandbyStopOrDeath) {
    for (const EPositionState state : {EPositionState::Standby, EPositionState::Stop, EPositionState::Die_Locked}) {
        Walker walker;
        walker.Walk({0, 0, 20}, 0, 0.5);
        // Makes sure the unit was really walking, or the stop checked below would prove nothing.
        ASSERT_GT(walker.movement->GetVelocity(), 0);
        walker.unit->positionState = state;
        walker.movement->Move({0, 0, 20}, 0);
        EXPECT_TRUE(walker.agent->IsStopped()) << NameOf(state);
        EXPECT_EQ(walker.agent->Velocity(), Vec3(0)) << NameOf(state);
        // Released again, the step stops it again at once.
        walker.Walk({0, 0, 20}, 0, 0.2);
        EXPECT_EQ(walker.movement->GetVelocity(), 0) << NameOf(state);
    }
}

TEST(UnitMovement, AWarpPutsTheAgentThereAtRest) {
    Walker walker;
    walker.movement->ServerWarp({2, 0, -3}, FromEuler(Vec3{0, 90, 0}));
    walker.arena.stage.Run(0.5);
    EXPECT_NEAR(Distance(walker.movement->Position(), Vec3{2, 0, -3}), 0, 0.001f);
    EXPECT_NEAR(walker.object->Euler().y, 90, 0.01f);
    EXPECT_EQ(walker.movement->GetVelocity(), 0);

    // Unlike StopMove, which leaves the agent marked as stopped, this switches the agent component
    // off.
    walker.movement->StopMovement();
    EXPECT_FALSE(walker.agent->IsEnabled());
}

}  // namespace
}  // namespace duelgate::test
