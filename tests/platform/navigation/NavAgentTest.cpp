/*
 * Drives agents through a simulated arena and compares their place, speed and heading with figures
 * worked out from speed, acceleration and time. The movement cases follow one path: add agents,
 * give them a destination or a setting, let the stage run, then read them back. Two cases put
 * questions to WalkableArea through its static calls, which answer for whatever area currently
 * exists. The last case feeds extreme numbers to the setters and checks after each step that the
 * agents are still on the ground.
 */
#include <limits>

#include <gmock/gmock.h>

#include "platform/math/Random.h"
#include "platform/math/Scalar.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/WalkableArea.h"
#include "support/NavArena.h"

namespace duelgate::test {
namespace {

constexpr Vec3 kParkingPoint{0, -1000, 0};

bool IsAt(Ref<NavAgent> agent, Vec3 point) {
    return Distance(agent->Position(), point) < 0.02f;
}

TEST(navigation, walksAtItsSpeedAndComesToRest) {
    NavArena arena;
    const auto agent = arena.Add({-6, 0, 0});
    agent->SetDestination({6, 0, 0});
    // At 3 units a second, 2 seconds cover 6 of the 12 units, from -6 to 0; the tolerance is worth
    // about 0.02 seconds of travel.
    arena.stage.Run(2);
    EXPECT_NEAR(agent->Position().x, 0, 0.07f);
    EXPECT_NEAR(agent->Velocity().x, 3, 0.001f);
    EXPECT_NEAR(agent->GetObject()->Euler().y, 90, 0.01f);

    arena.stage.Run(2.1);
    EXPECT_TRUE(IsAt(agent, {6, 0, 0}));
    EXPECT_EQ(agent->Velocity(), Vec3(0));
}

TEST(navigation, followsTheSettingsOfItsTemplate) {
    NavArena arena;
    const auto agent = arena.stage
                           .Build(R"(
Unit:
  components:
    NavAgent: {speed: 4, acceleration: 2, turnSpeed: 45, stoppingDistance: 2}
)")
                           ->FindComponent<NavAgent>();
    agent->SetDestination({12, 0, 0});
    // After one second the acceleration of 2 has given half the top speed, and 45 degrees of
    // turning is halfway to the 90 that face the goal.
    arena.stage.Run(1);
    EXPECT_NEAR(agent->Velocity().x, 2, 0.05f);
    EXPECT_NEAR(agent->GetObject()->Euler().y, 45, 1);

    // Rest is due 2 units short of the goal, at 10. Braking from 4 at a rate of 2 takes 4 * 4 / (2
    // * 2) = 4 units, so at 9.5 the speed is already down to about 1.4.
    ASSERT_TRUE(arena.StepUntil([&] { return agent->Position().x > 9.5f; }, 10));
    EXPECT_LT(agent->Velocity().x, 2);
    arena.stage.Run(2);
    EXPECT_TRUE(IsAt(agent, {10, 0, 0}));

    agent->Warp({0, 0, 0});
    agent->SetDestination({12, 0, 0});
    agent->SetBrakesOnArrival(false);
    // Setting the velocity skips the run-up: 2.4 seconds at 4 make 9.6, where an agent that brakes
    // would be almost still.
    agent->SetVelocity({4, 0, 0});
    arena.stage.Run(2.4);
    EXPECT_NEAR(agent->Position().x, 9.6f, 0.1f);
    EXPECT_NEAR(agent->Velocity().x, 4, 0.01f);
}

TEST(navigation, aStopIsImmediateAndKeepsTheDestination) {
    NavArena arena;
    const auto agent = arena.Add({0, 0, 0});
    agent->SetDestination({0, 0, 9});
    arena.stage.Run(1);

    agent->SetStopped(true);
    // Read before another step runs, so the velocity must drop within the call itself.
    EXPECT_EQ(agent->Velocity(), Vec3(0));
    const Vec3 place = agent->Position();
    agent->GetObject()->SetEuler({0, 120, 0});
    arena.stage.Run(1);
    EXPECT_EQ(agent->Position(), place);
    EXPECT_EQ(agent->Velocity(), Vec3(0));
    EXPECT_NEAR(agent->GetObject()->Euler().y, 120, 0.01f);

    agent->SetStopped(false);
    EXPECT_TRUE(arena.StepUntil([&] { return IsAt(agent, {0, 0, 9}); }, 2.1f));
}

TEST(navigation, aParkedAgentComesBack) {
    NavArena arena;
    const auto agent = arena.Add({5, 0, 5});
    agent->Warp(kParkingPoint);
    agent->SetEnabled(false);
    // Off the mesh because it is disabled, not because of its place: once enabled it is on the
    // mesh at the same point.
    EXPECT_FALSE(agent->IsOnMesh());
    agent->SetEnabled(true);
    EXPECT_TRUE(agent->IsOnMesh());

    // It goes nowhere, nobody follows it, and the ground above it is free.
    agent->SetDestination({5, 0, 5});
    const auto follower = arena.Add({8, 0, 8});
    follower->SetDestination(agent->Position());
    const auto passer = arena.Add({0, 0, -3});
    passer->SetDestination({0, 0, 3});
    arena.stage.Run(2.1);
    EXPECT_EQ(agent->Position(), kParkingPoint);
    EXPECT_EQ(follower->Position(), Vec3(8, 0, 8));
    EXPECT_TRUE(IsAt(passer, {0, 0, 3}));

    agent->Warp({-4, 0, 17});
    arena.stage.Run(0.5);
    // The destination given while parked must not come back to life after the warp, or the agent
    // would already be moving.
    EXPECT_EQ(agent->Position(), Vec3(-4, 0, 17));
    agent->SetDestination({-4, 0, 11});
    EXPECT_TRUE(arena.StepUntil([&] { return IsAt(agent, {-4, 0, 11}); }, 2.1f));
}

TEST(navigation, theLowerPriorityKeepsItsCourse) {
    for (const auto quality : {AvoidanceQuality::None, AvoidanceQuality::Low, AvoidanceQuality::High}) {
        NavArena arena;
        const auto light = arena.Add({0.1f, 0, 6});
        const auto heavy = arena.Add({0, 0, -6});
        light->SetPriority(55);
        light->SetAvoidanceQuality(quality);
        // The smaller number wins: 30 holds its line while 55 goes round, even with a quality of
        // None.
        heavy->SetPriority(30);
        light->SetDestination({0, 0, -9});
        heavy->SetDestination({0, 0, 9});

        // The expectations sit inside the condition, so they hold during the approach and not just
        // at its end. The 15 units take 5 seconds, which leaves no time for a detour.
        EXPECT_TRUE(arena.StepUntil(
            [&] {
                EXPECT_NEAR(heavy->Position().x, 0, 0.001f);
                EXPECT_GT(Distance(heavy->Position(), light->Position()), 1.39f);
                return IsAt(heavy, {0, 0, 9});
            },
            5.1f));
        EXPECT_TRUE(arena.StepUntil([&] { return IsAt(light, {0, 0, -9}); }, 2));
    }
}

TEST(navigation, answersRaysAndNearestPoints) {
    Stage stage;
    EXPECT_TRUE(WalkableArea::IsWayBlocked({0, 0, 0}, {1, 0, 0}));
    const Ref<Object> field = stage.Build(R"(
Field:
  components:
    WalkableArea: {rectangles: [[-10, -10, 10, 10], [-2, 0, 2, 20]], holes: [[4, -2, 6, 2]]}
)");
    // Ends on the ground are not enough: from (-9, 9) to (0, 19) the straight line leaves the
    // first rectangle before it reaches the second. Heights are ignored, edges count as ground,
    // and a way of no length asks whether its point is on the ground.
    const struct {
        Vec3 from, to;
        bool isBlocked;
    } ways[] = {
        {{0, 0, -9}, {0, 0, 20}, false}, {{-9, 5, -9}, {2, 0, 2}, false}, {{10, 0, -10}, {10, 0, 10}, false},
        {{1, 0, 1}, {1, 0, 1}, false},   {{0, 0, 0}, {8, 0, 0}, true},    {{-9, 0, 9}, {0, 0, 19}, true},
        {{0, 0, 0}, {0, 0, 21}, true},   {{5, 0, 0}, {0, 0, 0}, true},
    };
    for (const auto& way : ways) {
        EXPECT_EQ(WalkableArea::IsWayBlocked(way.from, way.to), way.isBlocked) << &way - ways;
    }
    EXPECT_EQ(WalkableArea::NearestPoint({1.3f, 4, -7}), Vec3(1.3f, 0, -7));
    EXPECT_TRUE(IsNear(WalkableArea::NearestPoint({4.5f, 0, 0}), {4, 0, 0}));
    EXPECT_TRUE(IsNear(WalkableArea::NearestPoint({5, 0, 30}), {2, 0, 20}));

    field->DestroyNow();
    EXPECT_FALSE(Object::Create("Unit")->AddComponent<NavAgent>()->IsOnMesh());
    stage.Frames(2);
}

TEST(navigation, refusesAnAreaWithoutUsableGround) {
    // In turn: nothing at all, a minimum above its maximum, too wide, too thin, and ground that
    // its hole swallows whole.
    for (const std::string fields :
         {"{rectangles: []}", "{rectangles: [[3, 0, 1, 5]]}", "{rectangles: [[0, 0, 900, 5]]}",
          "{rectangles: [[0, 0, 0.001, 5]]}", "{rectangles: [[0, 0, 4, 4]], holes: [[-1, -1, 5, 5]]}"}) {
        Stage stage;
        stage.Build("Field: {components: {WalkableArea: " + fields + "}}");
        EXPECT_THAT(stage.TakeProblems(), testing::Contains(testing::HasSubstr("walkable area"))) << fields;
        EXPECT_FALSE(WalkableArea::Current());
    }
}

TEST(navigation, survivesAnyNumber) {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // 3e38 is close to the largest float, so doubling it overflows, while the square of 1e-38
    // underflows to zero.
    const std::vector<float> numbers{NAN, kInfinity, -kInfinity, 3e38f, -3e38f, 1e-38f, 0, -1, 2, 13};
    NavArena arena("[[-2, -2, 2, 2]]");
    for (int i = 0; i < 6; ++i) arena.Add({i, 0, 5});
    Random random(1);
    for (int step = 0; step < 2000; ++step) {
        const Ref<NavAgent> agent = random.Pick(arena.agents);
        const Vec3 point{random.Pick(numbers), 0, random.Pick(numbers)};
        const float number = random.Pick(numbers);
        const std::vector<std::function<void()>> calls{
            [&] { agent->SetDestination(point); },
            [&] { agent->Warp(point); },
            [&] { agent->SetVelocity(point); },
            [&] { agent->SetSpeed(number); },
            [&] { agent->SetAcceleration(number); },
            [&] { agent->SetTurnSpeed(number); },
            [&] { agent->SetRadius(number); },
            [&] { agent->SetStoppingDistance(number); },
            [&] { NavAgent::SetPredictionSeconds(number); },
        };
        random.Pick(calls)();
        arena.Step();
        for (const Ref<NavAgent> each : arena.agents) {
            ASSERT_FALSE(WalkableArea::IsWayBlocked(each->Position(), each->Position())) << step;
            ASSERT_TRUE(IsFinite(each->Velocity()) && IsFinite(each->GetObject()->Forward())) << step;
        }
    }

    // Objects that were put somewhere senseless behind their agents' backs hold up nobody.
    for (size_t i = 0; i < arena.agents.size(); ++i) {
        // The random calls may have left any radius behind, so each agent gets a usable one again.
        arena.agents[i]->SetRadius(0.5f);
        arena.agents[i]->SetPosition({numbers[i], 0, numbers[i]});
    }
    const auto walker = arena.Add({0, 0, -6});
    walker->SetDestination({0, 0, 6});
    EXPECT_TRUE(arena.StepUntil([&] { return IsAt(walker, {0, 0, 6}); }, 10));
}

}  // namespace
}  // namespace duelgate::test
