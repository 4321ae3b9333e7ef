#pragma once

#include <optional>
#include <vector>

#include "platform/object/Object.h"
#include "platform/physics/Shapes.h"

// Questions about the colliders (Collider.h). They see every object where it is at the moment of the call. Input that
// is not finite finds nothing.

namespace duelgate {

struct RayHit {
    /// The object that carries the collider.
    Ref<Object> object;
    Vec3 point{0};
    float distance = 0;
};

/// The nearest collider that the ray enters within `maxDistance`; those that it starts in are skipped. Of two equally
/// near, the one enabled first.
std::optional<RayHit> CastRay(const Ray& ray, float maxDistance, LayerMask layers = LayerMask::All());

// The object of each collider that touches or lies in a shape, in the order in which the colliders were enabled. An
// object with two such colliders comes twice.

std::vector<Ref<Object>> FindTouchingSphere(Vec3 center, float radius, LayerMask layers = LayerMask::All());
std::vector<Ref<Object>> FindTouchingBox(const OrientedBox& box, LayerMask layers = LayerMask::All());

}  // namespace duelgate
