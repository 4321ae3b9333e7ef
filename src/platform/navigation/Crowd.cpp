#include "platform/navigation/Crowd.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Segment.h"

namespace duelgate {
namespace {

constexpr float kArrivalTolerance = 0.01f;

/// A route is planned anew when its goal has moved this far, or when it is this old and its way has changed: somebody
/// now stands on its next stretch, or, for one that leads through somebody, one of those who stood has gone. Any route
/// at the latest when it is the longest age old.
constexpr float kRouteLifeSeconds = 0.5f;
constexpr float kLongestRouteLifeSeconds = 2;
constexpr float kRouteGoalDrift = 1.5f;
constexpr float kWaypointReach = RouteGrid::kCellSize / 2;

/// How deep a way may graze a standing agent and still count as clear.
constexpr float kGrazeDepth = 0.02f;

/// How fast agents that overlap, as after a warp, drift apart.
constexpr float kPartingSpeed = 3;
constexpr int kPartingRounds = 3;
/// How much farther apart than their radii two walkers may begin a round of parting and still be looked at.
constexpr float kPartingRoom = 0.5f;
/// Widens searches past the rounding of the lengths that they are asked about.
constexpr float kReachMargin = 1.001f;
/// Widens a box round a way past the rounding of the points on it.
constexpr float kBoxMargin = 0.001f;

/// A walker must get this far within its patience, or if it is slow this share of what it could walk.
constexpr float kPatienceSeconds = 2;
constexpr float kHeadwayDistance = 1.5f;
constexpr float kHeadwayShare = 0.3f;

/// A walker counts as walled in for this long after its last barred route.
constexpr float kConfinementMemorySeconds = 1.5f;

Vec2 Limited(Vec2 v, float maxLength) {
    return MoveTowards(Vec2(0), v, maxLength);
}

/// What a point at `offset` from another must move to be `distance` away from it.
Vec2 PushOut(Vec2 offset, float distance) {
    const float depth = distance - Length(offset);
    if (!(depth > 0)) return Vec2(0);
    const Vec2 direction = Normalized(offset);
    return (direction == Vec2(0) ? Vec2(1, 0) : direction) * depth;
}

/// The distance that two agents keep at the end of a step: they do not enter each other, and leave gently.
float DistanceToKeep(float distanceBefore, float radii, float seconds) {
    return std::min(radii, distanceBefore + kPartingSpeed * seconds);
}

/// How much of a push between two walkers the first one takes.
float ShareOfPush(const Walker& walker, const Walker& other) {
    if (walker.priority == other.priority) return 0.5f;
    return walker.priority > other.priority ? 1 : 0;
}

/// Whether two points are surely farther apart than `distance`, told without a root. The margin outweighs the
/// rounding of the square.
bool IsSurelyFarther(Vec2 offset, float distance) {
    return glm::dot(offset, offset) > distance * distance * kReachMargin;
}

/// An obstacle that the way starts in only bars a way that leads deeper into it.
bool BarsWay(Vec2 from, Vec2 to, const Disc& obstacle) {
    // One that lies wholly beside the box round the way, by more than the rounding of the nearest point, is passed
    // over.
    const Vec2 reach = obstacle.center + obstacle.radius;
    const Vec2 back = obstacle.center - obstacle.radius;
    const Vec2 least = glm::min(from, to) - kBoxMargin;
    const Vec2 most = glm::max(from, to) + kBoxMargin;
    if (reach.x < least.x || reach.y < least.y || back.x > most.x || back.y > most.y) return false;
    const float nearest = Distance(obstacle.center, NearestOnSegment(from, to, obstacle.center));
    return nearest + kGrazeDepth < obstacle.radius && nearest + kGrazeDepth < Distance(obstacle.center, from);
}

void WatchConfinement(Walker& walker, float seconds) {
    Walker::Confinement& confinement = walker.confinement;
    confinement.ageSeconds += seconds;
    confinement.secondsLeft = walker.route.isBarred ? kConfinementMemorySeconds : confinement.secondsLeft - seconds;
    if (confinement.secondsLeft <= 0) confinement = {};
}

}  // namespace

void Crowd::Step(std::span<Walker* const> walkers, float seconds, float predictionSeconds) {
    standing.clear();
    strides.clear();
    for (Walker* walker : walkers) SortOut(*walker);
    for (Stride& stride : strides) Aim(stride, seconds);

    dodger.Survey(strides);
    for (Stride& stride : strides) {
        const Walker& walker = *stride.walker;
        const Vec2 chosen = walker.headway.isSqueezing ? stride.wantedVelocity
                                                       : dodger.ChooseVelocity(stride, strides, predictionSeconds);
        const Vec2 velocity = MoveTowards(walker.velocity, chosen, walker.acceleration * seconds);
        stride.end = walker.position + Limited(velocity * seconds, Distance(walker.position, stride.goal));
    }
    PartWalkers(seconds);

    for (Stride& stride : strides) {
        Walker& walker = *stride.walker;
        KeepOffStanding(stride, seconds);
        walker.velocity = Limited((stride.end - walker.position) / seconds, walker.speed);
        walker.position = stride.end;
        WatchHeadway(walker, seconds);
        WatchConfinement(walker, seconds);
    }
}

void Crowd::SortOut(Walker& walker) {
    if (walker.destination && !walker.isStopped && walker.speed > 0) {
        const Vec2 start = mesh.Nearest(walker.position);
        const Vec2 goal = mesh.Nearest(*walker.destination);
        if (Distance(start, goal) > walker.stoppingDistance + kArrivalTolerance) {
            walker.position = start;
            strides.push_back({.walker = &walker, .goal = goal});
            return;
        }
    }
    walker.velocity = Vec2(0);
    walker.route = {};
    walker.confinement = {};
    walker.headway = {};
    standing.push_back({walker.position, walker.radius});
}

void Crowd::Aim(Stride& stride, float seconds) {
    Walker& walker = *stride.walker;
    const Vec2 corner = mesh.NextCorner(walker.position, NextWaypoint(walker, stride.goal, seconds));
    walker.heading = Normalized(corner - walker.position);

    const float wayLeft = std::max(0.0f, Distance(walker.position, stride.goal) - walker.stoppingDistance);
    float speed = std::min(walker.speed, wayLeft / seconds);
    if (walker.brakesOnArrival) speed = std::min(speed, std::sqrt(2 * walker.acceleration * wayLeft));
    stride.wantedVelocity = walker.heading * speed;
}

Vec2 Crowd::NextWaypoint(Walker& walker, Vec2 goal, float seconds) {
    // Whoever stands on the goal is what the walker is after, and not in its way.
    obstacles.clear();
    for (const Disc& other : standing) {
        if (!other.Contains(goal)) obstacles.push_back({other.center, other.radius + walker.radius});
    }

    Route& route = walker.route;
    if (IsClear(walker.position, goal, obstacles)) {
        route = {};
        return goal;
    }

    route.ageSeconds += seconds;
    if (IsDue(walker, goal, obstacles)) {
        route = grid.Plan(walker.position, goal, obstacles);
        route.obstacles = obstacles;
    }

    std::vector<Vec2>& waypoints = route.waypoints;
    const float reach = std::max(kWaypointReach, walker.speed * seconds);
    while (waypoints.size() > 1 && (Distance(walker.position, waypoints.back()) < reach ||
                                    IsClear(walker.position, waypoints[waypoints.size() - 2], obstacles))) {
        waypoints.pop_back();
    }
    return waypoints.size() > 1 ? waypoints.back() : goal;
}

bool Crowd::IsDue(const Walker& walker, Vec2 goal, std::span<const Disc> obstacles) {
    const Route& route = walker.route;
    if (route.waypoints.empty() || route.ageSeconds > kLongestRouteLifeSeconds ||
        Distance(route.waypoints.front(), goal) > kRouteGoalDrift) {
        return true;
    }
    if (!(route.ageSeconds > kRouteLifeSeconds)) return false;
    // Only those that stand count here: a stretch that the ground bars was planned so, along the cells.
    const Vec2 to = route.waypoints.back();
    const auto barsNextStretch = [&](const Disc& obstacle) { return BarsWay(walker.position, to, obstacle); };
    if (!route.isBarred) return std::ranges::any_of(obstacles, barsNextStretch);

    // A way that leads through somebody is the best there is until one of them goes, or a newcomer bars its next
    // stretch. Both lists keep the order of the walkers, so one pass tells which are gone and which have come.
    auto planned = route.obstacles.begin();
    for (const Disc& obstacle : obstacles) {
        if (planned != route.obstacles.end() && *planned == obstacle) {
            ++planned;
        } else if (barsNextStretch(obstacle)) {
            return true;
        }
    }
    return planned != route.obstacles.end();
}

bool Crowd::IsClear(Vec2 from, Vec2 to, std::span<const Disc> obstacles) const {
    const auto barsWay = [&](const Disc& obstacle) { return BarsWay(from, to, obstacle); };
    return std::ranges::none_of(obstacles, barsWay) && mesh.IsClear(from, to);
}

void Crowd::PartWalkers(float seconds) {
    float widestRadius = 0;
    for (const Stride& stride : strides) widestRadius = std::max(widestRadius, stride.walker->radius);
    // Each round looks at the pairs in the order of the walkers, and each push moves the ends that later pairs see.
    // Those that overlap when their turn comes began the round nearer than this, unless pushes moved an end more than
    // half the room meanwhile, as between fast walkers; such a pair is parted in the next round or step.
    const float reach = (2 * widestRadius + kPartingRoom) * kReachMargin;
    for (int round = 0; round < kPartingRounds; ++round) {
        FindCloseEnds(reach);
        for (const auto [first, second] : closeEnds) PartPair(strides[first], strides[second], seconds);
    }
}

void Crowd::FindCloseEnds(float reach) {
    const int count = static_cast<int>(strides.size());
    roundEnds.clear();
    for (const Stride& stride : strides) roundEnds.push_back(stride.end);
    byX.resize(count);
    for (int index = 0; index < count; ++index) byX[index] = index;
    std::ranges::sort(byX, [&](int one, int other) { return roundEnds[one].x < roundEnds[other].x; });
    rankByX.resize(count);
    for (int rank = 0; rank < count; ++rank) rankByX[byX[rank]] = rank;

    // In the order in which a look at every pair meets them: by the first, then by the second.
    closeEnds.clear();
    for (int first = 0; first < count; ++first) {
        const Vec2 one = roundEnds[first];
        const size_t listed = closeEnds.size();
        const auto note = [&](int second) {
            if (second > first && std::abs(roundEnds[second].y - one.y) < reach) closeEnds.emplace_back(first, second);
        };
        for (int rank = rankByX[first] - 1; rank >= 0 && one.x - roundEnds[byX[rank]].x < reach; --rank) {
            note(byX[rank]);
        }
        for (int rank = rankByX[first] + 1; rank < count && roundEnds[byX[rank]].x - one.x < reach; ++rank) {
            note(byX[rank]);
        }
        std::sort(closeEnds.begin() + static_cast<std::ptrdiff_t>(listed), closeEnds.end());
    }
}

void Crowd::PartPair(Stride& first, Stride& second, float seconds) {
    const Walker& walker = *first.walker;
    const Walker& other = *second.walker;
    const float radii = walker.radius + other.radius;
    const Vec2 offset = first.end - second.end;
    if (glm::dot(offset, offset) >= radii * radii) return;
    if (walker.headway.isSqueezing || other.headway.isSqueezing) return;

    const Vec2 push = PushOut(offset, DistanceToKeep(Distance(walker.position, other.position), radii, seconds));
    first.end += push * ShareOfPush(walker, other);
    second.end -= push * ShareOfPush(other, walker);
}

void Crowd::KeepOffStanding(Stride& stride, float seconds) const {
    const Walker& walker = *stride.walker;
    const bool mayOverlap = walker.headway.isSqueezing || walker.confinement.ageSeconds > kPatienceSeconds;
    for (int round = 0; round < kPartingRounds && !mayOverlap; ++round) {
        for (const Disc& other : standing) {
            // The distance to keep is at most the radii; one that stands farther off does not push.
            const float radii = walker.radius + other.radius;
            if (IsSurelyFarther(stride.end - other.center, radii)) continue;
            const float distance = DistanceToKeep(Distance(walker.position, other.center), radii, seconds);
            stride.end += PushOut(stride.end - other.center, distance);
        }
    }
    stride.end = mesh.Slide(walker.position, stride.end);

    // Between two that stand, or one and the edge, each push undoes the other: there the walker stays put.
    const auto isWedgedInto = [&](const Disc& other) {
        if (IsSurelyFarther(stride.end - other.center, walker.radius + other.radius)) return false;
        const float distance = Distance(stride.end, other.center);
        return distance + kGrazeDepth < walker.radius + other.radius &&
               distance < Distance(walker.position, other.center);
    };
    if (!mayOverlap && std::ranges::any_of(standing, isWedgedInto)) stride.end = walker.position;
}

void Crowd::WatchHeadway(Walker& walker, float seconds) const {
    Walker::Headway& headway = walker.headway;
    const auto overlaps = [&](const Disc& other) {
        return Disc{other.center, other.radius + walker.radius}.Contains(walker.position);
    };
    if (headway.isSqueezing && std::ranges::any_of(standing, overlaps)) return;

    if (headway.ageSeconds == 0) headway.position = walker.position;
    headway.ageSeconds += seconds;

    // Being shoved aside or back is no headway.
    const float enough = std::min(kHeadwayDistance, kHeadwayShare * walker.speed * kPatienceSeconds);
    if (glm::dot(walker.position - headway.position, walker.heading) >= enough) {
        headway = {};
    } else if (headway.ageSeconds > kPatienceSeconds) {
        headway = {.isSqueezing = true};
    }
}

}  // namespace duelgate
