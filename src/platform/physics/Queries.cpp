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

}  // namespace

std::optional<RayHit> CastRay(const Ray& ray, float maxDistance, LayerMask layers) {
    if (!IsFinite(ray.origin) || !IsFinite(ray.direction) || !std::isfinite(maxDistance)) return std::nullopt;
    std::optional<RayHit> nearest;
    ForEachShape(layers, [&](Ref<Object> object, const auto& shape) {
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
