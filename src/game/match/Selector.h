#pragma once

#include <optional>
#include <string_view>

#include "platform/physics/Queries.h"

namespace duelgate {

/// Finds what lies under a screen point in the world, by a ray from the main camera.
class Selector {
public:
    /// The reach of every ray of the match's touches, in world units.
    static constexpr float kRayDistance = 10000;

    /// Nothing without a main camera, or when the ray hits nothing.
    static std::optional<RayHit> CastFromMainCamera(Vec2 screenPoint, LayerMask layers = LayerMask::All());

    /// Every layer but the units' and their bodies': the ground, the grid and the stones under a unit are found
    /// through it.
    static LayerMask AllButUnits();

    /// The component `T` of the object under the pointer; the layer does not narrow the ray.
    template <class T>
    static Ref<T> Click(std::string_view /*layer*/) {
        const std::optional<RayHit> hit = CastFromMainCamera(PointerPosition());
        return hit && hit->object ? hit->object->FindComponent<T>() : nullptr;
    }

    /// The first touch, or the mouse without one.
    static Vec2 PointerPosition();
};

}  // namespace duelgate
