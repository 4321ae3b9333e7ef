#pragma once

#include <optional>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

/// How hard an agent looks for a way past others that walk. With `None` it just bumps along them.
NAMED_ENUM(AvoidanceQuality, None, Low, High);

/// Navigation works in the plane of the ground: x and z of the world.
constexpr Vec2 ToGround(Vec3 point) {
    return {point.x, point.z};
}
constexpr Vec3 FromGround(Vec2 point) {
    return {point.x, 0, point.y};
}

/// The ground that a standing agent covers.
struct Disc {
    Vec2 center{0};
    float radius = 0;

    bool Contains(Vec2 point) const { return Distance(center, point) < radius; }
    bool operator==(const Disc&) const = default;
};

/// The way round what stands between a walker and its goal.
struct Route {
    /// The goal first, the next one last.
    std::vector<Vec2> waypoints;

    /// There is no way round: this one leads through somebody.
    bool isBarred = false;
    float ageSeconds = 0;
    /// What stood in the way when it was planned.
    std::vector<Disc> obstacles;
};

/// An agent as the `Crowd` sees it. Game code uses `NavAgent`, which explains the settings.
struct Walker {
    float radius = 0.5f;
    float speed = 3;
    float acceleration = 100;
    float stoppingDistance = 0;
    bool brakesOnArrival = true;
    AvoidanceQuality avoidanceQuality = AvoidanceQuality::Low;
    int priority = 50;

    Vec2 position{0};
    Vec2 velocity{0};
    std::optional<Vec2> destination;
    bool isStopped = false;

    /// The direction it wants to go in, before it dodges anybody; zero while it stands.
    Vec2 heading{0};

    Route route;

    /// How long its routes have been barred. A short errand to a nearer destination does not end that.
    struct Confinement {
        float ageSeconds = 0;
        float secondsLeft = 0;
    } confinement;

    /// Where it last made headway, and how long it has walked since. One that squeezes passes through everybody.
    struct Headway {
        Vec2 position{0};
        float ageSeconds = 0;
        bool isSqueezing = false;
    } headway;
};

}  // namespace duelgate
