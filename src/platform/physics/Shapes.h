#pragma once

#include <optional>

#include "platform/math/Ray.h"

namespace duelgate {

/// A box in the world, turned about its centre.
struct OrientedBox {
    Vec3 center{0};
    Vec3 halfSize{0};
    Quat rotation = kNoRotation;
};

/// All points within `radius` of a line segment; a sphere if its ends are the same.
struct Capsule {
    Vec3 from{0};
    Vec3 to{0};
    float radius = 0;
};

/// How far along the ray it enters the shape. A ray that starts in the shape does not enter it.
std::optional<float> EntryDistance(const OrientedBox& box, const Ray& ray);
std::optional<float> EntryDistance(const Capsule& capsule, const Ray& ray);

/// How far a point is from the shape; 0 inside.
float DistanceTo(const OrientedBox& box, Vec3 point);
float DistanceTo(const Capsule& capsule, Vec3 point);

/// Whether the two have a point in common.
bool Touches(const OrientedBox& box, const OrientedBox& other);
bool Touches(const Capsule& capsule, const OrientedBox& box);

}  // namespace duelgate
