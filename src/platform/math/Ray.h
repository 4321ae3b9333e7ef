#pragma once

#include <optional>

#include "platform/math/Vector.h"

namespace duelgate {

/// A half-line. The constructor brings the direction to length 1.
struct Ray {
    Ray() = default;
    Ray(Vec3 origin, Vec3 direction) : origin(origin), direction(Normalized(direction)) {}

    Vec3 PointAt(float distance) const { return origin + direction * distance; }

    Vec3 origin{0};
    Vec3 direction = kForward;
};

/// The plane through a point; by default the ground.
struct Plane {
    Vec3 normal = kUp;
    Vec3 point{0};

    /// Where the ray meets the plane, from either side.
    std::optional<Vec3> Intersect(const Ray& ray) const {
        const float approach = glm::dot(normal, ray.direction);
        if (approach == 0) return std::nullopt;
        const float distance = glm::dot(normal, point - ray.origin) / approach;
        return distance >= 0 ? std::optional(ray.PointAt(distance)) : std::nullopt;
    }
};

}  // namespace duelgate
