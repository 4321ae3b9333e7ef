#include "platform/physics/Queries.h"

#include <cmath>

#include "platform/physics/EnabledColliders.h"

namespace duelgate {
namespace {

/// Calls `visit(object, shape)` for each collider on the layers.
template <class Visit>
void ForEachShape(LayerMask layers, Visit visit) {
    EnabledColliders().ForEach([&](const Collider& collider) {
        const Ref<Object> object = collider.GetObject();
        if (!layers.Contains(object->GetLayer()) || !IsFinite(object->Position())) return;
        std::visit([&](const auto& shape) { visit(object, shape); }, collider.WorldShape());
    });
}

template <class Test>
std::vector<Ref<Object>> FindWhere(LayerMask layers, Test test) {
    std::vector<Ref<Object>> found;
    ForEachShape(layers, [&](Ref<Object> object, const auto& shape) {
        if (test(shape)) found.push_back(object);
    });
    return found;
}

/// How far the point is at least from any point of the shape: from the sphere round it.
float LeastDistance(const Capsule& capsule, Vec3 point) {
    return Distance(point, (capsule.from + capsule.to) * 0.5f) - Distance(capsule.from, capsule.to) * 0.5f -
           capsule.radius;
}

float LeastDistance(const OrientedBox& box, Vec3 point) {
    return Distance(point, box.center) - Length(box.halfSize);
}

}  // namespace

std::optional<RayHit> CastRay(const Ray& ray, float maxDistance, LayerMask layers) {
    if (!IsFinite(ray.origin) || !IsFinite(ray.direction) || !std::isfinite(maxDistance)) return std::nullopt;
    std::optional<RayHit> nearest;
    // A shape wholly beyond the reach of the ray is left out before the exact test, with a margin for rounding.
    const float reach = maxDistance * Length(ray.direction) * 1.001f + 0.001f;
    ForEachShape(layers, [&](Ref<Object> object, const auto& shape) {
        if (LeastDistance(shape, ray.origin) > reach) return;
        const std::optional<float> distance = EntryDistance(shape, ray);
        if (distance && (nearest ? *distance < nearest->distance : *distance <= maxDistance)) {
            nearest = RayHit{object, ray.PointAt(*distance), *distance};
        }
    });
    return nearest;
}

std::vector<Ref<Object>> FindTouchingSphere(Vec3 center, float radius, LayerMask layers) {
    if (!IsFinite(center) || !std::isfinite(radius)) return {};
    return FindWhere(layers, [&](const auto& shape) { return DistanceTo(shape, center) <= radius; });
}

std::vector<Ref<Object>> FindTouchingBox(const OrientedBox& box, LayerMask layers) {
    if (!IsFinite(box.center) || !IsFinite(box.rotation * box.halfSize)) return {};
    return FindWhere(layers, [&](const auto& shape) { return Touches(shape, box); });
}

}  // namespace duelgate
