/*
 * Flies projectile trajectories frame by frame, without the projectile that normally owns them.
 * Flight launches a movement from its settings onto a bare object and counts the arrival
 * callbacks. Each step advances the stage clock first and then calls Move with the current
 * destination. The straight, parabolic and curved kinds are covered, then the choice of kind from
 * template data. Movement depends on the battle turn, a switch shared by the tests here, which
 * Flight turns on when it is built.
 */
#include <gmock/gmock.h>

#include "game/battle/units/ProjectileMovement.h"
#include "platform/object/Object.h"
#include "platform/storage/DataNode.h"
#include "support/Stage.h"
#include "support/TestTurn.h"

namespace duelgate::test {
namespace {

constexpr float kFrame = 0.005f;

// Shared by the whole file: a test that turns it off must turn it on again before it launches
// another flight, unless it builds a new Flight.
TestTurn battleTurn;

struct Flight {
    Stage stage;
    Ref<Object> body = Object::Create("Projectile");
    int arrivals = 0;

    Flight() { battleTurn = true; }
    ~Flight() { GameTurnBase::ReleaseStatics(); }

    // The arrival callback holds a pointer to this Flight, so the Flight must outlive the movement
    // returned.
    std::shared_ptr<ProjectileMovement> Launch(const ProjectileMovementBasicData& settings, Vec3 from, Vec3 to,
                                               EMovingType type, float value) {
        body->SetPosition(from);
        return settings.CreateMovement({body, from, to, type, value, nullptr, [this] { ++arrivals; }});
    }

    /// Flies toward `to` until it arrives; answers the seconds flown.
    float FlyOut(ProjectileMovement& movement, Vec3 to, float limit = 5) {
        float flown = 0;
        // The time limit ends the loop for a movement that does not arrive; the checks on time and
        // arrivals then fail instead of the test hanging.
        while (!movement.isArrived && flown < limit) {
            stage.Frame(kFrame);
            movement.Move(to);
            flown += kFrame;
        }
        return flown;
    }
};

TEST(ProjectileFlight, ArrivesWhenNinetyNineHundredthsAreFlown) {
    const StraightMovementData straight;
    struct Case {
        EMovingType type;
        float value;
        float distance;
        float seconds;
    };
    // The seconds are 0.99 of the full flight: 0.5 s gives 0.495, 5 units at 10 a second also take
    // 0.5 s, and 20 units take 2 s and give 1.98.
    const Case cases[] = {
        {EMovingType::DURATION, 0.5f, 5, 0.495f},  // the value is the flight's time
        {EMovingType::VELOCITY, 10, 5, 0.495f},    // the value is a speed
        {EMovingType::VELOCITY, 10, 20, 1.98f},
    };
    for (const auto& c : cases) {
        Flight flight;
        const Vec3 to{c.distance, 0, 0};
        const auto movement = flight.Launch(straight, {0, 0, 0}, to, c.type, c.value);
        ASSERT_EQ(movement->movementType(), ProjectileMovementBasicData::EMovementType::StraightMovement);
        // Arrival is noticed only on a frame, so the time may be off by one frame; the extra
        // hundredth absorbs rounding.
        EXPECT_NEAR(flight.FlyOut(*movement, to), c.seconds, kFrame * 1.01f) << c.distance;
        EXPECT_EQ(flight.arrivals, 1);
        // It is left where its last frame put it, short of the end, and moves no more.
        EXPECT_LT(flight.body->Position().x, c.distance);
        movement->Move(to);
        EXPECT_EQ(flight.arrivals, 2);  // the projectile stops flying it; the trajectory itself does not guard
    }
}

TEST(ProjectileFlight, FollowsAMovingDestinationAndItsSpeed) {
    Flight flight;
    const StraightMovementData straight;
    const auto movement = flight.Launch(straight, {0, 0, 0}, {5, 0, 0}, EMovingType::VELOCITY, 10);
    for (int i = 0; i < 40; ++i) {
        flight.stage.Frame(kFrame);
        movement->Move({5, 0, 0});
    }
    EXPECT_NEAR(flight.body->Position().x, 2, 0.001f);  // 0.2 s at 10 a second
    // The target walks off to 10: the progress falls back to a fifth of the longer way.
    flight.stage.Frame(kFrame);
    movement->Move({10, 0, 0});
    // After 41 frames 0.205 s have passed, and 10 units at 10 a second take 1 s, so progress is
    // 0.205 and x is 2.05. Progress was 0.4 on the shorter way, yet the body moves on from 2
    // without a jump.
    EXPECT_NEAR(flight.body->Position().x, 10 * 0.205f * 10 / 10, 0.01f);
    EXPECT_FALSE(movement->isArrived);
}

TEST(ProjectileFlight, ArrivesAtOnceOutsideABattleTurnAndParksOffTheField) {
    Flight flight;
    const StraightMovementData straight;
    const auto movement = flight.Launch(straight, {0, 0, 0}, {5, 0, 0}, EMovingType::DURATION, 0.5f);
    // Turned off after the launch, so it is the step and not the launch that has to notice it.
    battleTurn = false;
    flight.stage.Frame(kFrame);
    movement->Move({5, 0, 0});
    EXPECT_TRUE(movement->isArrived);
    EXPECT_EQ(flight.arrivals, 1);

    battleTurn = true;
    const auto parked = flight.Launch(straight, {0, 0, 0}, {5, 0, 0}, EMovingType::DURATION, 0.5f);
    flight.stage.Frame(kFrame);
    // A destination at y = -1000 is taken as a parking place: the body goes there in a single
    // step, and no arrival is reported. The count stays at the 1 left by the first flight.
    parked->Move({0, -1000, 0});
    EXPECT_EQ(flight.body->Position(), (Vec3{0, -1000, 0}));
    EXPECT_FALSE(parked->isArrived);
    EXPECT_EQ(flight.arrivals, 1);
}

TEST(ProjectileFlight, AParabolaPeaksAtItsHeightPerDistanceAndLooksBack) {
    Flight flight;
    ParabolaMovementData parabola;
    parabola.maxHeightPerDistance = 0.2f;
    parabola.isLookDestinaion = true;
    const auto movement = flight.Launch(parabola, {0, 0, 0}, {10, 0, 0}, EMovingType::DURATION, 0.5f);
    // The height grows with the distance at launch: 0.2 × 10 = 2.
    EXPECT_FLOAT_EQ(std::static_pointer_cast<ParabolaMovement>(movement)->maxHeight, 2);
    // 50 frames of 0.005 s make 0.25 s, half of the 0.5 s flight.
    for (int i = 0; i < 50; ++i) {
        flight.stage.Frame(kFrame);
        movement->Move({10, 0, 0});
    }
    // Half way: sin(1.57) of the height, above the middle.
    EXPECT_NEAR(flight.body->Position().x, 5, 0.001f);
    EXPECT_NEAR(flight.body->Position().y, 2 * std::sin(1.57f), 0.0001f);
    // It faces back along its path, toward -x and downward.
    EXPECT_LT(flight.body->Forward().x, 0);
}

TEST(ProjectileFlight, ACurveFliesStraightUnderEightAndKeysItsCurvesBeyond) {
    CurveMovementData curve;
    curve.widthRangePerDistance = 0.5f;
    curve.heightRangePerDistance = 0.5f;
    curve.curveX = Curve({{0, 1}, {0.25f, 3}, {0.5f, 2}, {1, 1}});
    curve.curveY = Curve({{0, 1}, {1, 3}});

    struct Case {
        float distance;
        std::vector<float> keyTimes;
    };
    // Longer flights get more inner keys, spread evenly: none at 7.9, one at 12 and two at 16, at
    // the thirds.
    const Case cases[] = {{7.9f, {0, 1}}, {12, {0, 0.5f, 1}}, {16, {0, 1.0f / 3, 2.0f / 3, 1}}};
    for (const auto& c : cases) {
        Flight flight;
        const auto movement = std::static_pointer_cast<CurveMovement>(
            flight.Launch(curve, {0, 0, 0}, {c.distance, 0, 0}, EMovingType::DURATION, 1));
        EXPECT_FLOAT_EQ(movement->widthRange, c.distance * 0.5f);
        std::vector<float> times;
        for (const auto& key : movement->CurveX().Keys()) times.push_back(key.time);
        EXPECT_THAT(times, testing::Pointwise(testing::FloatEq(), c.keyTimes)) << c.distance;
        for (const auto& key : movement->CurveX().Keys()) {
            // Inner keys take the asset curve's value at their own time, so at 16 the key at 1/3
            // is read between the asset's keys at 0.25 and 0.5. The end keys are left out of this
            // check.
            if (key.time > 0 && key.time < 1) EXPECT_FLOAT_EQ(key.value, curve.curveX.Evaluate(key.time));
        }
    }
    // Two keys of curveY are too few for two inner keys: the asset's own curve is used.
    Flight flight;
    const auto longer =
        std::static_pointer_cast<CurveMovement>(flight.Launch(curve, {0, 0, 0}, {16, 0, 0}, EMovingType::DURATION, 1));
    // Still two keys, where curveX, with four in the asset, was rebuilt with four at even times.
    EXPECT_EQ(longer->CurveY().KeyCount(), 2);
    EXPECT_FLOAT_EQ(longer->CurveY().Evaluate(1), 3);

    // Flat curves make no offset: the short flight stays on its line.
    Flight straight;
    const auto shortFlight = straight.Launch(curve, {0, 0, 0}, {7.9f, 0, 0}, EMovingType::DURATION, 1);
    // 100 frames make 0.5 s of a 1 s flight, so the body ends at half of 7.9.
    for (int i = 0; i < 100; ++i) {
        straight.stage.Frame(kFrame);
        shortFlight->Move({7.9f, 0, 0});
        ASSERT_EQ(straight.body->Position().y, 0);
        ASSERT_EQ(straight.body->Position().z, 0);
    }
    EXPECT_NEAR(straight.body->Position().x, 7.9f * 0.5f, 0.001f);
}

TEST(ProjectileFlight, ReadsItsKindFromTheTemplate) {
    Stage stage;
    const auto parabola = ProjectileMovementBasicData::FromData(
        DataNode::ParseYaml("{kind: ParabolaMovement, maxHeightPerDistance: 0.2, isLookDestinaion: true}", "test"));
    ASSERT_TRUE(parabola);
    EXPECT_EQ(parabola->movementType(), ProjectileMovementBasicData::EMovementType::ParabolaMovement);
    EXPECT_FLOAT_EQ(static_cast<const ParabolaMovementData&>(*parabola).maxHeightPerDistance, 0.2f);

    // An unknown kind gives a null result and a logged problem rather than a default trajectory,
    // so callers have to check for null.
    EXPECT_FALSE(ProjectileMovementBasicData::FromData(DataNode::ParseYaml("{kind: Spiral}", "test")));
    EXPECT_THAT(stage.TakeProblems(),
                testing::ElementsAre(testing::HasSubstr("MovementType(Spiral) is not implemented !")));
}

}  // namespace
}  // namespace duelgate::test
