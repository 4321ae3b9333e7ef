#include "platform/physics/Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/math/Segment.h"

namespace duelgate {
namespace {

/// Each round keeps two thirds of a capsule's axis, so this many leave about a millionth.
constexpr int kNarrowingRounds = 34;

Vec3 ToLocal(const OrientedBox& box, Vec3 point) {
    return glm::conjugate(box.rotation) * (point - box.center);
}

/// How far ahead a point at `offset` from the origin, moving at `velocity`, comes within `radius` of the origin.
std::optional<float> TimeToReach(Vec3 offset, Vec3 velocity, float radius) {
    const float squaredSpeed = glm::dot(velocity, velocity);
    if (squaredSpeed == 0) return std::nullopt;
    const float nearestTime = -glm::dot(offset, velocity) / squaredSpeed;
    const Vec3 nearest = offset + velocity * nearestTime;
    const float squaredHalfChord = radius * radius - glm::dot(nearest, nearest);
    if (squaredHalfChord < 0) return std::nullopt;
    const float time = nearestTime - std::sqrt(squaredHalfChord / squaredSpeed);
    return time >= 0 ? std::optional(time) : std::nullopt;
}

/// Half the length of the box's shadow on an axis, in lengths of that axis.
float ReachAlong(const OrientedBox& box, Vec3 axis) {
    return glm::dot(box.halfSize, glm::abs(glm::conjugate(box.rotation) * axis));
}

}  // namespace

std::optional<float> EntryDistance(const OrientedBox& box, const Ray& ray) {
    const Vec3 origin = ToLocal(box, ray.origin);
    const Vec3 direction = glm::conjugate(box.rotation) * ray.direction;
    float entry = 0;
    float exit = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        if (direction[axis] == 0) {
            if (std::abs(origin[axis]) > box.halfSize[axis]) return std::nullopt;
            continue;
        }
        const float farSide = std::copysign(box.halfSize[axis], direction[axis]);
        entry = std::max(entry, (-farSide - origin[axis]) / direction[axis]);
        exit = std::min(exit, (farSide - origin[axis]) / direction[axis]);
    }
    return entry > 0 && entry <= exit ? std::optional(entry) : std::nullopt;
}

std::optional<float> EntryDistance(const Capsule& capsule, const Ray& ray) {
    if (DistanceTo(capsule, ray.origin) == 0) return std::nullopt;

    const Vec3 axis = Normalized(capsule.to - capsule.from);
    const auto across = [&](Vec3 v) { return v - axis * glm::dot(v, axis); };
    if (const auto side = TimeToReach(across(ray.origin - capsule.from), across(ray.direction), capsule.radius)) {
        const float along = glm::dot(ray.PointAt(*side) - capsule.from, axis);
        if (along >= 0 && along <= Distance(capsule.from, capsule.to)) return side;
    }

    const auto first = TimeToReach(ray.origin - capsule.from, ray.direction, capsule.radius);
    const auto second = TimeToReach(ray.origin - capsule.to, ray.direction, capsule.radius);
    if (first && second) return std::min(*first, *second);
    return first ? first : second;
}

float DistanceTo(const OrientedBox& box, Vec3 point) {
    return Length(glm::max(glm::abs(ToLocal(box, point)) - box.halfSize, Vec3(0)));
}

float DistanceTo(const Capsule& capsule, Vec3 point) {
    return std::max(Distance(point, NearestOnSegment(capsule.from, capsule.to, point)) - capsule.radius, 0.0f);
}

// Two boxes are apart exactly if their shadows are apart on an edge of either, or on the normal of two such edges.
bool Touches(const OrientedBox& box, const OrientedBox& other) {
    const auto meetOn = [&](Vec3 axis) {
        axis = Normalized(axis);
        return std::abs(glm::dot(other.center - box.center, axis)) <= ReachAlong(box, axis) + ReachAlong(other, axis);
    };
    const glm::mat3 edges = glm::mat3_cast(box.rotation);
    const glm::mat3 otherEdges = glm::mat3_cast(other.rotation);
    for (int i = 0; i < 3; ++i) {
        if (!meetOn(edges[i]) || !meetOn(otherEdges[i])) return false;
        for (int j = 0; j < 3; ++j) {
            if (!meetOn(glm::cross(edges[i], otherEdges[j]))) return false;
        }
    }
    return true;
}

// Along a line the distance to a box has a single valley, so the nearest point can be closed in on from both ends.
bool Touches(const Capsule& capsule, const OrientedBox& box) {
    Vec3 from = capsule.from;
    Vec3 to = capsule.to;
    for (int round = 0; round < kNarrowingRounds && from != to; ++round) {
        const Vec3 third = (to - from) / 3.0f;
        if (DistanceTo(box, from + third) < DistanceTo(box, to - third)) {
            to -= third;
        } else {
            from += third;
        }
    }
    return DistanceTo(box, from) <= capsule.radius;
}

}  // namespace duelgate
