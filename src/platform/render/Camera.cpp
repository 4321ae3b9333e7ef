/*
 * Keeps the list of enabled cameras and converts between world, screen and clip space.
 * ViewSizeAt() is the common base: point conversion, rays and the projection matrix all take the
 * view's size from it, so they agree on the aspect rule. It in turn depends on PixelRect(), and so
 * on the current size of the screen or target.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/device/Screen.h"
#include "platform/object/Fields.h"

namespace duelgate {
namespace {

/// Keeps a point in the camera's own plane from being divided by zero.
constexpr float kLeastViewSize = 1e-6f;

// In the order of enabling, which settles ties in Main() and All().
std::vector<Ref<Camera>> enabled;

}  // namespace

REGISTER_COMPONENT(Camera);

Ref<Camera> Camera::Main() {
    Ref<Camera> withTarget;
    for (const Ref<Camera> camera : enabled) {
        if (!camera->isMain) continue;
        if (!camera->target) return camera;
        if (!withTarget) withTarget = camera;
    }
    return withTarget;
}

std::vector<Ref<Camera>> Camera::All() {
    std::vector<Ref<Camera>> all = enabled;
    // False sorts before true, so cameras with a target come first. Equal depths keep their order.
    std::ranges::stable_sort(all, {}, [](Ref<Camera> camera) { return std::pair(!camera->target, camera->depth); });
    return all;
}

void Camera::Describe(Fields& fields) {
    fields.Optional("main", isMain);
    fields.Optional("orthographic", isOrthographic);
    fields.Optional("halfHeight", halfHeight);
    fields.Optional("viewAngle", viewAngle);
    fields.Optional("narrowestAspect", narrowestAspect);
    fields.Optional("near", nearDistance);
    fields.Optional("far", farDistance);
    fields.Optional("background", background);
    fields.Optional("layers", layers);
    fields.Optional("depth", depth);
    fields.Optional("viewport", viewport);
    fields.Optional("targetSize", targetSize);
}

Rect Camera::PixelRect() const {
    const Vec2 whole = target ? Vec2(target->Size()) : Screen::Size();
    // Rounds the edges and not the size, so viewports that meet at a fraction share a pixel edge,
    // without gap or overlap.
    return {glm::round(viewport.min * whole), glm::round(viewport.max * whole)};
}

void Camera::SetTargetSize(std::optional<Vec2i> pixels) {
    targetSize = pixels;
    if (!pixels) {
        target.reset();
    } else if (!target || target->Size() != *pixels) {
        target = std::make_unique<Texture>(*pixels);
    }
}

Vec2 Camera::ViewSizeAt(float distance) const {
    const Vec2 pixels = glm::max(PixelRect().Size(), Vec2(1));
    const float aspect = pixels.x / pixels.y;
    const float height = 2 * (isOrthographic ? halfHeight : distance * std::tan(glm::radians(viewAngle) / 2));
    // With half height 5, narrowest aspect 1.5 and a viewport of aspect 0.75, the height of 10
    // doubles to 20. The width is then 15, just what aspect 1.5 would show. The default of 0
    // leaves the factor at 1.
    return Vec2(aspect, 1) * height * std::max(1.0f, narrowestAspect / aspect);
}

Vec3 Camera::WorldToScreen(Vec3 world) const {
    // Turns the point into the camera's own axes, where z is the distance ahead. In perspective, a
    // point behind gets a negative view size and lands mirrored, so callers must look at z.
    const Vec3 seen = glm::inverse(Rotation()) * (world - Position());
    Vec2 viewSize = ViewSizeAt(seen.z);
    if (std::abs(viewSize.y) < kLeastViewSize) viewSize = Vec2(kLeastViewSize);
    return {PixelRect().PointAt(Vec2(seen) / viewSize + 0.5f), seen.z};
}

Vec3 Camera::ScreenToWorld(Vec2 screen, float distance) const {
    const Rect pixels = PixelRect();
    const Vec2 fromCentre = (screen - pixels.Center()) / glm::max(pixels.Size(), Vec2(1));
    return Position() + Rotation() * Vec3(fromCentre * ViewSizeAt(distance), distance);
}

// Takes a point on each plane, since orthographic rays run parallel and do not start at the
// camera's position.
Ray Camera::RayThrough(Vec2 screen) const {
    const Vec3 start = ScreenToWorld(screen, nearDistance);
    return {start, ScreenToWorld(screen, farDistance) - start};
}

Mat4 Camera::ViewProjection() const {
    // The near plane is where a frustum's bounds are measured; an orthographic size is the same at
    // any distance.
    const Vec2 half = ViewSizeAt(nearDistance) / 2.0f;
    const Mat4 view = glm::translate(glm::mat4_cast(glm::inverse(Rotation())), -Position());
    return (isOrthographic ? glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, nearDistance, farDistance)
                           : glm::frustumLH_NO(-half.x, half.x, -half.y, half.y, nearDistance, farDistance)) *
           view;
}

void Camera::Verify() const {
    if (farDistance <= nearDistance) throw std::invalid_argument("far must be beyond near");
    // An orthographic view may have a near distance of zero or less, but a perspective one would
    // divide by it.
    if (isOrthographic ? halfHeight <= 0 : nearDistance <= 0 || viewAngle <= 0 || viewAngle >= 180) {
        throw std::invalid_argument("the camera would see nothing");
    }
}

void Camera::OnEnable() {
    enabled.emplace_back(this);
}

void Camera::OnDisable() {
    std::erase(enabled, this);
}

}  // namespace duelgate
