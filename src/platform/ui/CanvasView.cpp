/*
 * Converts by way of the object's plane: local points go to world space and then through the
 * camera, and screen points come back as a ray met with that plane. Without a camera, world x and
 * y are the screen pixels.
 */
#include "platform/ui/CanvasView.h"

#include "platform/render/Camera.h"

namespace duelgate {

Vec2 CanvasView::ToScreen(const Object& object, Vec2 local) const {
    const Vec3 world = object.ToWorld(Vec3(local, 0));
    return camera ? camera->WorldToScreen(world) : world;
}

Rect CanvasView::ToScreen(const Object& object, const Rect& local) const {
    const Vec2 first = ToScreen(object, local.min);
    Rect box{first, first};
    for (const Vec2 corner : {Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)}) {
        const Vec2 point = ToScreen(object, local.PointAt(corner));
        box = {glm::min(box.min, point), glm::max(box.max, point)};
    }
    return box;
}

std::optional<Vec3> CanvasView::ToWorld(const Object& object, Vec2 screenPoint) const {
    const Plane plane{object.Forward(), object.Position()};
    if (camera) return plane.Intersect(camera->RayThrough(screenPoint));
    // Seen edge-on, the plane has no single depth at the point.
    if (plane.normal.z == 0) return std::nullopt;
    // With normal (0, 0.6, 0.8) through the origin, the point (0, 4) gives 0.6 * -4 / 0.8 = -3.
    const float rise = glm::dot(Vec2(plane.normal), Vec2(plane.point) - screenPoint) / plane.normal.z;
    return Vec3(screenPoint, plane.point.z + rise);
}

bool CanvasView::Contains(const Object& object, const Rect& local, Vec2 screenPoint) const {
    // The box also rules out an object that is scaled to nothing, for which every point would be its pivot.
    if (!ToScreen(object, local).Contains(screenPoint)) return false;
    const std::optional<Vec3> world = ToWorld(object, screenPoint);
    return world && local.Contains(object.ToLocal(*world));
}

}  // namespace duelgate
