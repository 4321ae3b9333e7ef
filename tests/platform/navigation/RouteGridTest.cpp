// The route grid keeps its cells from one plan to the next, and learns once how its ground hangs together; the walk
// mesh keeps the places that it has found. Neither may answer otherwise for it.

#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/navigation/RouteGrid.h"

namespace duelgate::test {
namespace {

/// Two fields of 10 by 10 with a gap of 4 between them, and a bridge across the gap only when asked.
WalkMesh TwoFields(bool withBridge) {
    std::vector<Rect> rectangles{{{0, 0}, {10, 10}}, {{14, 0}, {24, 10}}};
    if (withBridge) rectangles.push_back({{10, 4}, {14, 6}});
    return WalkMesh(rectangles, {});
}

/// A ring of standing agents round a point.
std::vector<Disc> RingAround(Vec2 center, float distance, int count) {
    std::vector<Disc> ring;
    for (int i = 0; i < count; ++i) {
        const float angle = static_cast<float>(i) * 6.2831853f / static_cast<float>(count);
        ring.push_back({center + Vec2(std::cos(angle), std::sin(angle)) * distance, 0.9f});
    }
    return ring;
}

/// A wall across the first field, two cells thick, that only a diagonal step passes: the cells of the lower row are
/// taken on the left half, those of the upper row on the right. Each obstacle takes just the cell that it stands in.
std::vector<Disc> StairWall() {
    constexpr float kCell = RouteGrid::kCellSize;
    std::vector<Disc> wall;
    for (int x = 0; x < 20; ++x) {
        const int row = x < 10 ? 10 : 11;
        wall.push_back({Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(row) + 0.5f) * kCell, 0.05f});
    }
    return wall;
}

struct PlanCase {
    const char* name;
    bool withBridge;
    Vec2 from;
    Vec2 to;
    std::vector<Disc> obstacles;
    bool isBarred;
    /// Whether there is a way over the ground, so that the route goes by cells, not straight to the goal.
    bool findsAWay;
};

std::vector<PlanCase> Cases() {
    return {
        {"free ground", true, {1, 1}, {8, 8}, {}, false, true},
        {"round a standing line", true, {5, 1}, {5, 9}, {{{3, 5}, 0.9f}, {{5, 5}, 0.9f}, {{7, 5}, 0.9f}}, false, true},
        {"across the bridge", true, {2, 5}, {20, 5}, {}, false, true},
        {"into a closed ring", true, {1, 1}, {5, 5}, RingAround({5, 5}, 2, 12), true, true},
        {"out of a closed ring", true, {5, 5}, {1, 1}, RingAround({5, 5}, 2, 12), true, true},
        {"through a bridge that stands full", true, {2, 5}, {20, 5}, {{{12, 5}, 1.2f}}, true, true},
        {"through a wall by a diagonal step", false, {2.75f, 1.25f}, {2.75f, 9.25f}, StairWall(), false, true},
        // Without ground between them no way is barred: there is none at all.
        {"to ground that is apart", false, {2, 5}, {20, 5}, {}, false, false},
        {"to ground that is apart, past a ring", false, {5, 5}, {20, 5}, RingAround({5, 5}, 2, 12), false, false},
    };
}

void ExpectSame(const Route& route, const Route& expected) {
    EXPECT_EQ(route.isBarred, expected.isBarred);
    ASSERT_EQ(route.waypoints.size(), expected.waypoints.size());
    for (size_t i = 0; i < route.waypoints.size(); ++i) EXPECT_EQ(route.waypoints[i], expected.waypoints[i]) << i;
}

TEST(navigation, routeGridTellsBarredWaysFromMissingGround) {
    for (const PlanCase& each : Cases()) {
        SCOPED_TRACE(each.name);
        RouteGrid grid(TwoFields(each.withBridge));
        const Route route = grid.Plan(each.from, each.to, each.obstacles);
        EXPECT_EQ(route.isBarred, each.isBarred);
        ASSERT_FALSE(route.waypoints.empty());
        EXPECT_EQ(route.waypoints.front(), each.to);
        EXPECT_EQ(route.waypoints.size() > 1, each.findsAWay);
        if (route.isBarred) continue;
        for (const Vec2 waypoint : route.waypoints) {
            for (const Disc& obstacle : each.obstacles) EXPECT_FALSE(obstacle.Contains(waypoint));
        }
    }
}

// A grid that has planned before must plan as a fresh one: whatever a search or a toll left in its cells is gone.
TEST(navigation, routeGridPlansAfterOtherPlansAsAFreshOne) {
    for (const bool withBridge : {true, false}) {
        const WalkMesh mesh = TwoFields(withBridge);
        RouteGrid reused(mesh);
        for (int round = 0; round < 2; ++round) {
            for (const PlanCase& each : Cases()) {
                if (each.withBridge != withBridge) continue;
                SCOPED_TRACE(each.name);
                RouteGrid fresh(mesh);
                ExpectSame(reused.Plan(each.from, each.to, each.obstacles),
                           fresh.Plan(each.from, each.to, each.obstacles));
            }
        }
    }
}

// More points than the mesh keeps places for, asked twice, the second time backwards: each answer is that of a mesh
// that has been asked nothing before.
TEST(navigation, walkMeshAnswersAsAFreshOneAfterManyPoints) {
    const WalkMesh reused = TwoFields(true);
    std::vector<Vec2> points;
    for (int x = -8; x < 56; ++x) {
        for (int y = -4; y < 28; ++y) points.push_back(Vec2(x, y) * 0.5f + Vec2(0.01f * static_cast<float>(y), 0));
    }
    const Vec2 move(0.7f, 0.3f);
    std::vector<Vec2> nearest;
    std::vector<Vec2> slid;
    for (const Vec2 point : points) {
        const WalkMesh fresh = TwoFields(true);
        nearest.push_back(fresh.Nearest(point));
        const WalkMesh another = TwoFields(true);
        slid.push_back(another.Slide(nearest.back(), nearest.back() + move));
    }
    for (int round = 0; round < 2; ++round) {
        for (size_t i = 0; i < points.size(); ++i) {
            const size_t at = round == 0 ? i : points.size() - 1 - i;
            ASSERT_EQ(reused.Nearest(points[at]), nearest[at]) << points[at].x << ", " << points[at].y;
            ASSERT_EQ(reused.Slide(nearest[at], nearest[at] + move), slid[at]) << points[at].x << ", " << points[at].y;
        }
    }
}

}  // namespace
}  // namespace duelgate::test
