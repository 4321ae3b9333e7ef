#pragma once

#include <optional>

#include "platform/math/Rect.h"

namespace duelgate {

class Camera;
class Object;

/// Converts between the screen and the objects of a canvas, as seen through a camera or, with none, in screen space.
class CanvasView {
public:
    explicit CanvasView(const Camera* camera) : camera(camera) {}

    Vec2 ToScreen(const Object& object, Vec2 local) const;

    /// The upright box around a rectangle of the object.
    Rect ToScreen(const Object& object, const Rect& local) const;

    /// Where the point meets the object's plane, if it does.
    std::optional<Vec3> ToWorld(const Object& object, Vec2 screenPoint) const;

    bool Contains(const Object& object, const Rect& local, Vec2 screenPoint) const;

private:
    const Camera* camera;
};

}  // namespace duelgate
