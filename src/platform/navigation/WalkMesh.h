#pragma once

#include <memory>
#include <span>

#include "platform/math/Rect.h"

namespace duelgate {

/// The walkable ground as a Detour mesh. All points are finite and in the plane of the ground.
class WalkMesh {
public:
    /// Throws `std::invalid_argument` if the rectangles make no usable mesh.
    WalkMesh(std::span<const Rect> rectangles, std::span<const Rect> holes);
    ~WalkMesh();

    const Rect& Bounds() const { return bounds; }
    bool Contains(Vec2 point) const;
    Vec2 Nearest(Vec2 point) const;

    /// Whether the straight way stays on the mesh.
    bool IsClear(Vec2 from, Vec2 to) const;

    /// Where to head first on the way to `to`, or to the point nearest to it that can be reached.
    Vec2 NextCorner(Vec2 from, Vec2 to) const;

    /// Where a short move ends if it slides along the edges that it meets.
    Vec2 Slide(Vec2 from, Vec2 to) const;

private:
    struct Detour;
    struct Place;

    Place Locate(Vec2 point) const;
    Place Find(Vec2 point) const;

    Rect bounds;
    std::unique_ptr<Detour> detour;
};

}  // namespace duelgate
