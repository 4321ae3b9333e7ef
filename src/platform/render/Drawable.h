#pragma once

#include <optional>

namespace duelgate {

class Camera;
class DrawList;

/// Where something comes among all that a camera draws: solid things first, the rest by sorting order, then what lies
/// on the ground, then from far to near. Equals keep the order in which they were added.
struct DrawOrder {
    bool isSolid = false;
    int sortingOrder = 0;
    bool isOnGround = false;

    /// Ahead of the camera.
    float distance = 0;
};

/// A renderer or a canvas: something that takes part in frames from `Compositor::Add` until `Compositor::Remove`.
/// `camera` is null for the pass over all cameras, whose world is the screen's pixels.
class Drawable {
public:
    /// Nothing if it does not show in that pass.
    virtual std::optional<DrawOrder> OrderIn(const Camera* camera) const = 0;

    /// The list comes with no transform, material or clip, and ignores depth. A frame may be drawn never or several
    /// times, so drawing changes nothing that the game can see.
    virtual void Draw(DrawList& list, const Camera* camera) = 0;

protected:
    ~Drawable() = default;
};

}  // namespace duelgate
