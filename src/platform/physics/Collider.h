#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <variant>

#include "platform/object/Component.h"
#include "platform/physics/Shapes.h"

namespace duelgate {

/// A shape by which the queries of Queries.h find its object, on the object's layer, while it is active and enabled.
/// It moves, turns and scales with the object, and never stops or pushes anything.
class Collider : public Component {
public:
    using Shape = std::variant<OrientedBox, Capsule>;

    void Describe(Fields& fields) override;

    /// Where the shape is at this moment; valid until the next change of the pose or the sizes.
    virtual const Shape& WorldShape() const = 0;

    /// In the object's own space, as are the sizes.
    Vec3 center{0};

protected:
    void OnEnable() override;
    void OnDisable() override;

    /// The shape as last worked out, while neither the pose nor the sizes have changed since; the queries ask for each
    /// shape many times in a step. The sizes are compared bit for bit.
    struct Remembered {
        const Object* object = nullptr;
        uint64_t poseVersion = 0;
        std::array<uint32_t, 7> sizes{};
        Shape shape;
    };
    template <class Work>
    const Shape& Remember(const std::array<float, 7>& sizes, Work work) const {
        const Object* object = GetObject().Get();
        const auto bits = std::bit_cast<std::array<uint32_t, 7>>(sizes);
        if (remembered.object != object || remembered.poseVersion != object->PoseVersion() ||
            remembered.sizes != bits) {
            remembered = {.object = object, .poseVersion = object->PoseVersion(), .sizes = bits, .shape = work()};
        }
        return remembered.shape;
    }

private:
    mutable Remembered remembered;
};

///     BoxCollider: {size: [24, 0, 20]}
class BoxCollider final : public Collider {
public:
    void Describe(Fields& fields) override;
    const Shape& WorldShape() const override;

    /// A box may be flat.
    Vec3 size{1};
};

/// A sphere around `center`, drawn upward by `rise`. With its centre on the ground it is as wide as can be for rays
/// along the ground, and as tall as a unit's picture for rays from the camera:
///
///     CapsuleCollider: {radius: 0.7, rise: 1.5}
class CapsuleCollider final : public Collider {
public:
    void Describe(Fields& fields) override;
    const Shape& WorldShape() const override;

    float radius = 0.5f;
    float rise = 0;
};

}  // namespace duelgate
