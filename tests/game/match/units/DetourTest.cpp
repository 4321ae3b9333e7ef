/*
 * Checks how a unit picks its way round whatever blocks it: the side it takes, the probe direction
 * it settles on, and what it does when none will serve. ChooseDetour gets its two questions,
 * whether a direction is free and whether the way to a point is cut off, as lambdas, so those
 * cases need no scene. IsByPassProbeFree is then tried against real colliders in a Stage. The last
 * tests cover the choice of side and the priority numbers.
 */
#include <gmock/gmock.h>

#include "game/battle/units/Movement.h"
#include "platform/math/Random.h"
#include "support/Stage.h"

namespace duelgate::test {
namespace {

using Probe = Movement::ByPassProbe;

// A unit at (1, 0, 1) facing +z, at speed 3, sliding at 0.05.
const Probe kProbe{{1, 0, 1}, {0, 0, 1}, {1, 0, 0}, 3, 0.05f};

TEST(UnitDetour, TakesTheFirstFreeProbeOfItsSide) {
    struct Case {
        int side;
        std::vector<Vec3> blocked;
        Vec3 point;
        int sideAfter;
    };
    // A diagonal probe covers the full speed of 3, so each axis gets 3 / √2, about 2.12: ahead
    // right of (1, 0, 1) is about (3.12, 0, 3.12).
    const float d = 3 / std::sqrt(2.0f);
    const Case cases[] = {
        {1, {}, {1 + d, 0, 1 + d}, 1},                              // ahead right
        {1, {{1, 0, 1}}, {1 + 0.05f * 3, 0, 1}, 1},                 // right, by the sliding speed
        {1, {{1, 0, 1}, {1, 0, 0}}, {1 + d, 0, 1 - d}, 1},          // behind right
        {-1, {{1, 0, 1}}, {1 - d, 0, 1 + d}, -1},                   // the left side mirrors the right
        {-1, {{-1, 0, 1}, {-1, 0, 0}, {-1, 0, -1}}, {1, 0, 1}, 1},  // all blocked: flip, stay
        {1, {{1, 0, 1}, {1, 0, 0}, {1, 0, -1}}, {1, 0, 1}, -1},
        {0, {}, {1, 0, 1}, 0},  // no side yet: stay
    };
    for (const auto& c : cases) {
        const auto isFree = [&](Vec3 direction) {
            for (const Vec3 blocked : c.blocked) {
                // The callback gets forward plus right unscaled, (1, 0, 1) for ahead right. Were
                // it normalized, no diagonal entry of `blocked` would match.
                if (Length(direction - blocked) < 1e-4f) return false;
            }
            return true;
        };
        const auto detour = Movement::ChooseDetour(kProbe, c.side, isFree, [](Vec3, Vec3) { return false; });
        EXPECT_NEAR(Length(detour.point - c.point), 0, 1e-4f) << c.side << " " << c.blocked.size();
        EXPECT_EQ(detour.side, c.sideAfter) << c.side << " " << c.blocked.size();
    }
}

TEST(UnitDetour, AnUnreachableDetourPointFlipsTheSideAndHoldsThePlace) {
    std::vector<std::pair<Vec3, Vec3>> asked;
    const auto detour = Movement::ChooseDetour(
        kProbe, 1, [](Vec3) { return true; },
        [&](Vec3 from, Vec3 to) {
            asked.emplace_back(from, to);
            return true;
        });
    // Not the point mirrored through the origin, across the field: the unit's own position.
    EXPECT_EQ(detour.point, kProbe.position);
    EXPECT_EQ(detour.side, -1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, kProbe.position);
    // The point asked about is the one ahead right, x = 1 + 2.12 = 3.12, not the place then held.
    EXPECT_GT(asked[0].second.x, 2);
}

TEST(UnitDetour, ItsProbesSeeTheUnitsAroundButNotTheirOwnUnit) {
    Stage stage;
    stage.Build(R"(
Self: {layer: Unit, position: [0, 0, 0], components: {CapsuleCollider: {radius: 0.5, rise: 1}}}
Ally: {layer: Unit, position: [1, 0, 1], components: {CapsuleCollider: {radius: 0.5, rise: 1}}}
Rock: {position: [-1, 0, 1], components: {CapsuleCollider: {radius: 0.5, rise: 1}}}
Far: {layer: Unit, position: [3, 0, 0], components: {CapsuleCollider: {radius: 0.5, rise: 1}}}
)");
    const Vec3 from{0, 0, 0};
    // Ally's centre is √2, about 1.41, away and within the probe's 2; Far's near edge is at 3 -
    // 0.5 = 2.5, past it.
    EXPECT_FALSE(Movement::IsByPassProbeFree(from, {1, 0, 1})) << "a unit ahead on the right";
    EXPECT_TRUE(Movement::IsByPassProbeFree(from, {-1, 0, 1})) << "what is not a unit is not seen";
    EXPECT_TRUE(Movement::IsByPassProbeFree(from, {1, 0, 0})) << "a unit beyond the probe's 2";
    EXPECT_TRUE(Movement::IsByPassProbeFree(from, {0, 0, -1})) << "nothing behind, and not the own collider";
}

TEST(UnitDetour, GoesRoundOnTheEmptierSideAndDrawsATie) {
    Random random(11);
    EXPECT_EQ(Movement::ByPassSideOf(0, 2, random), 1);
    EXPECT_EQ(Movement::ByPassSideOf(3, 1, random), -1);
    int right = 0;
    // An even draw gives about 200 of 400 with a standard deviation of 10, so the bounds lie five
    // deviations out.
    for (int draw = 0; draw < 400; ++draw) {
        const int side = Movement::ByPassSideOf(1, 1, random);
        ASSERT_TRUE(side == 1 || side == -1);
        right += side == 1;
    }
    EXPECT_GT(right, 150);
    EXPECT_LT(right, 250);
}

TEST(UnitDetour, GivesWayByWeight) {
    struct Case {
        EMovementType type;
        bool melee;
        int moving;
        int resting;
    };
    // For None, melee takes 10 off and resting 5 more; the heavy kinds keep one number for both.
    // The value 7 comes out as None does.
    const Case cases[] = {{EMovementType::None, true, 55, 50},
                          {EMovementType::None, false, 65, 60},
                          {EMovementType::Heavy, true, 30, 30},
                          {EMovementType::VeryHeavy, false, 25, 25},
                          {EMovementType{7}, true, 55, 50}};
    for (const auto& c : cases) {
        EXPECT_EQ(Movement::MovingPriorityOf(c.type, c.melee), c.moving) << static_cast<int>(c.type);
        EXPECT_EQ(Movement::RestingPriorityOf(c.type, c.melee), c.resting) << static_cast<int>(c.type);
    }
}

}  // namespace
}  // namespace duelgate::test
