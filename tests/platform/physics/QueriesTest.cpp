/*
 * Exercises ray casts, sphere and box overlaps and the shape functions beneath them. The fixture
 * builds one small scene for each test, and the PhysicsQueries tests put questions to it, compare
 * the names of the objects found, and then change the scene to see that the answers follow. The
 * PhysicsShapes tests need no scene: they hand capsules and oriented boxes straight to
 * EntryDistance, DistanceTo and Touches, and check these against each other or against distances
 * worked out by hand.
 */
#include <gmock/gmock.h>

#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Queries.h"
#include "support/Stage.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Keeps the order of the answer, so that ElementsAre checks the order as well as the names.
std::vector<std::string> Names(const std::vector<Ref<Object>>& objects) {
    std::vector<std::string> names;
    for (const Ref<Object> object : objects) names.push_back(object->Name());
    return names;
}

class PhysicsQueries : public testing::Test {
protected:
    Stage stage;
    const LayerMask units = Layer("Unit");
    // In world space Ground is a flat sheet at height -1 that reaches 12 along x and 10 along z,
    // because its scale doubles the size. Wall's quarter turn carries its centre offset from z to
    // x, so it fills x from 8 to 10 and z from -3 to 3. The expected numbers in the tests rest on
    // these places.
    const Ref<Object> field = stage.Build(R"(
Field:
  children:
    Ground: {position: [0, -1, 0], scale: [2, 1, 2], components: {BoxCollider: {size: [12, 0, 10]}}}
    Far: {layer: Unit, position: [0, 0, 6], components: {CapsuleCollider: {radius: 1, rise: 2}}}
    Near: {layer: Unit, position: [0, 0, 3], components: {CapsuleCollider: {radius: 1}}}
    Wall: {position: [8, 0, 0], rotation: [0, 90, 0], components: {BoxCollider: {center: [0, 0, 1], size: [6, 1, 2]}}}
)");
};

TEST_F(PhysicsQueries, RaysFindTheNearestColliderThatTheyEnter) {
    // Cases without a name expect a miss. A ray that starts inside a collider does not find it:
    // from the middle of Near the answer is Far, 2 away, where its surface begins at z 5. At
    // height 1.5 the ray passes over Near and meets Far, whose top is at 2 + 1 = 3. A ray without
    // a direction finds nothing.
    const struct {
        Ray ray;
        float maxDistance;
        LayerMask layers;
        std::string name;
        float distance;
    } cases[] = {
        {{{0, 0, 0}, kForward}, 10, units, "Near", 2},
        {{{0, 0, 0}, kForward}, 1.9f, units},
        {{{0, 0, 3}, kForward}, 10, units, "Far", 2},
        {{{0, 0, 8}, kForward}, 10, units},
        {{{0, 1.5f, 0}, kForward}, 10, units, "Far", 5},
        {{{0, 9, 6}, -kUp}, 10000, LayerMask::All(), "Far", 6},
        {{{0, 9, 6}, -kUp}, 10000, ~units, "Ground", 10},
        {{{11.9f, 9, 9.9f}, -kUp}, 10000, ~units, "Ground", 10},
        {{{12.1f, 9, 0}, -kUp}, 10000, ~units},
        {{{0, 0, 2.9f}, kRight}, 10, ~units, "Wall", 8},
        {{{9, 0, 0}, kRight}, 10, ~units},
        {{{0, 0, 0}, Vec3(0)}, 10, LayerMask::All()},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(&test - cases);
        const auto hit = CastRay(test.ray, test.maxDistance, test.layers);
        ASSERT_EQ(hit ? hit->object->Name() : "", test.name);
        // Comparing points rather than distances also checks that the reported point lies on the
        // ray.
        if (hit) EXPECT_LT(Distance(hit->point, test.ray.PointAt(test.distance)), 0.001f);
    }
}

TEST_F(PhysicsQueries, OverlapsAnswerInTheOrderOfEnabling) {
    // Near is the closest but comes last, since the order is that of the scene and not of
    // distance. Far's axis is 3 away and its radius is 1, so a sphere of radius 2.1 reaches it and
    // one of 1.9 does not.
    EXPECT_THAT(Names(FindTouchingSphere({0, 0, 3}, 2.1f)), ElementsAre("Ground", "Far", "Near"));
    EXPECT_THAT(Names(FindTouchingSphere({0, 0, 3}, 1.9f, units)), ElementsAre("Near"));

    // Unturned, the beam runs along z from -2.1 to 8.1 at x 3, between Near, which ends at x 1,
    // and Wall, which starts at x 8.
    OrientedBox beam{.center = {3, 0, 3}, .halfSize = {0.2f, 0.2f, 5.1f}};
    EXPECT_THAT(FindTouchingBox(beam), IsEmpty());
    // The turn swings one end to about (-0.6, 0, 6.6), so the beam passes through Far's axis at
    // (0, 0, 6) and stays clear of Near.
    beam.rotation = FromEuler({0, -45, 0});
    EXPECT_THAT(Names(FindTouchingBox(beam)), ElementsAre("Far"));
    // Now the beam lies along x from -2.1 to 8.1 at z 3. It crosses Near and enters Wall by 0.1.
    beam.rotation = FromEuler({0, 90, 0});
    EXPECT_THAT(Names(FindTouchingBox(beam)), ElementsAre("Near", "Wall"));
}

TEST_F(PhysicsQueries, SeeChangesWithoutAFrame) {
    // The layer mask keeps Ground and Wall out, which a radius of 20 would otherwise include.
    const auto found = [&] { return Names(FindTouchingSphere({0, 0, 0}, 20, units)); };
    field->FindChild("Near")->SetPosition({0, -1000, 0});
    EXPECT_THAT(found(), ElementsAre("Far"));
    field->FindChild("Near")->SetPosition({5, 0, 0});
    field->FindChild("Far")->SetActive(false);
    EXPECT_THAT(found(), ElementsAre("Near"));
    // Destroying the parent must take its children out of the queries at once.
    field->DestroyNow();
    EXPECT_THAT(found(), IsEmpty());
}

// A shape once found is kept for later queries, and must not outlive a move of its parent, a new scale or size.
TEST_F(PhysicsQueries, ShapesFollowTheirParentsScaleAndSize) {
    const Ref<Object> near = field->FindChild("Near");
    // Casts anew on each call, so every change below comes after a query that has already used the
    // earlier shape.
    const auto distance = [&] { return CastRay({{0, 0, 0}, kForward}, 100, units).value().distance; };
    // Near's centre is at 3 with radius 1, which gives 2. The parent's move puts the centre at 4,
    // the scale makes the radius 2, and a radius of 0.5 under that scale counts as 1, so the
    // distances are 3, 2 and 3.
    EXPECT_FLOAT_EQ(distance(), 2);
    field->SetPosition({0, 0, 1});
    EXPECT_FLOAT_EQ(distance(), 3);
    near->SetLocalScale(2);
    EXPECT_FLOAT_EQ(distance(), 2);
    near->FindComponent<CapsuleCollider>()->radius = 0.5f;
    EXPECT_FLOAT_EQ(distance(), 3);
}

TEST_F(PhysicsQueries, WhatIsNotFiniteFindsAndHidesNothing) {
    for (const float bad : {NAN, INFINITY}) {
        EXPECT_FALSE(CastRay({{bad, 9, 0}, -kUp}, 100));
        EXPECT_THAT(FindTouchingSphere({0, 0, 0}, bad), IsEmpty());
        EXPECT_THAT(FindTouchingBox({.halfSize = Vec3(bad)}), IsEmpty());
        // An object at such a place is not found itself, and it must not keep Far from being found
        // either.
        field->FindChild("Near")->SetPosition(Vec3(bad));
        EXPECT_THAT(Names(FindTouchingSphere({0, 0, 0}, 20, units)), ElementsAre("Far"));
    }
}

TEST(PhysicsShapes, RaysAgreeWithDistancesAtAnyAngle) {
    Random random(3);
    int hits = 0;
    const auto check = [&](const auto& shape) {
        const Vec3 origin = Normalized(random.InUnitSphere()) * 6.0f;
        // Aims from 6 units out at a random point near the centre, so that many rays hit while
        // others pass by.
        const Ray ray(origin, random.InUnitSphere() * 2.0f - origin);
        const std::optional<float> entry = EntryDistance(shape, ray);
        // Walks along the ray and demands open space up to the entry, or for 12 units if there is
        // none. The last 0.01 is left out because the distance there is too close to 0 to compare
        // strictly.
        for (float distance = 0; distance < entry.value_or(12) - 0.01f; distance += 0.05f) {
            ASSERT_GT(DistanceTo(shape, ray.PointAt(distance)), 0);
        }
        if (!entry) return;
        ++hits;
        EXPECT_LT(DistanceTo(shape, ray.PointAt(*entry)), 0.001f);
    };
    for (int i = 0; i < 300; ++i) {
        check(Capsule{random.InUnitSphere() * 2.0f, random.InUnitSphere() * 2.0f, random.Float(0.3f, 1.5f)});
        check(OrientedBox{random.InUnitSphere(), {0.5f, 1, 2}, FromEuler(random.InUnitSphere() * 360.0f)});
    }
    // Without enough hits, the check of the entry point would hardly have run.
    EXPECT_GT(hits, 100);
}

TEST(PhysicsShapes, CrossedEdgesAndTheMiddleOfACapsuleCount) {
    // Two bars, each standing on an edge, that cross one above the other: they meet at a height of 2.83.
    const OrientedBox bar{.halfSize = {1, 1, 5}, .rotation = RotationAbout(kForward, 45)};
    // Each bar reaches 1.414 from its axis to its edge. At 2.9 only the direction square to both
    // long edges separates them, so a test of face directions alone would report a touch.
    EXPECT_TRUE(Touches(bar, {{0, 2.8f, 0}, {5, 1, 1}, RotationAbout(kRight, 45)}));
    EXPECT_FALSE(Touches(bar, {{0, 2.9f, 0}, {5, 1, 1}, RotationAbout(kRight, 45)}));
    // The bar's top edge is at 1.414, which leaves 0.486 to the capsule's axis, less than its
    // radius of 0.5. At 1.95 the gap is 0.536. The nearest point is far from both ends of the
    // capsule, so its whole length has to count.
    EXPECT_TRUE(Touches(Capsule{{-9, 1.9f, 0}, {4, 1.9f, 0}, 0.5f}, bar));
    EXPECT_FALSE(Touches(Capsule{{-9, 1.95f, 0}, {4, 1.95f, 0}, 0.5f}, bar));
}

}  // namespace
}  // namespace duelgate::test
