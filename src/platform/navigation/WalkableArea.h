#pragma once

#include <memory>
#include <vector>

#include "platform/math/Rect.h"
#include "platform/object/Component.h"

namespace duelgate {

class Crowd;

/// The navigation mesh: where the centre of a `NavAgent` may be. It is flat ground at height 0, made of rectangles less
/// holes, each written [least x, least z, greatest x, greatest z] in the world, whatever the object's pose:
///
///     WalkableArea:
///       rectangles: [[-13, -28, 13, 28], [-4, -34, 4, 34]]
///       holes: [[-2, -1, 2, 1]]
///
/// Keep within 200 of the origin, and make holes and passages at least 1 wide. One area is in use at a time: the one
/// enabled last.
class WalkableArea final : public Component {
public:
    WalkableArea();
    ~WalkableArea() override;
    void Describe(Fields& fields) override;

    /// The area in use, if any.
    static Ref<WalkableArea> Current();

    /// The walkable point nearest to any point. Without an area, or if it is not finite, the point itself.
    static Vec3 NearestPoint(Vec3 point);

    /// A ray over the mesh: whether the straight way leaves the walkable ground. Heights and agents do not count.
    /// Without an area, or for a point that is not finite, every way is blocked.
    static bool IsWayBlocked(Vec3 from, Vec3 to);

protected:
    void Verify() const override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavAgent;

    std::vector<Rect> rectangles;
    std::vector<Rect> holes;
    std::unique_ptr<Crowd> crowd;
};

}  // namespace duelgate
