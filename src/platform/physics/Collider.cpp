/*
 * Works out where box and capsule colliders lie in the world from their object's pose and their
 * own sizes, and keeps each collider in the list that queries search while it is enabled.
 */
#include "platform/physics/Collider.h"

#include <algorithm>

#include "platform/object/Fields.h"
#include "platform/physics/EnabledColliders.h"

namespace duelgate {

REGISTER_COMPONENT(BoxCollider);
REGISTER_COMPONENT(CapsuleCollider);

void Collider::Describe(Fields& fields) {
    fields.Optional("center", center);
}

void Collider::OnEnable() {
    EnabledColliders().Add(this);
}

void Collider::OnDisable() {
    EnabledColliders().Remove(this);
}

void BoxCollider::Describe(Fields& fields) {
    Collider::Describe(fields);
    fields.Optional("size", size);
}

const Collider::Shape& BoxCollider::WorldShape() const {
    // A size missing from this key would leave a stale shape after it changed; the unused seventh
    // place stays 0.
    return Remember({center.x, center.y, center.z, size.x, size.y, size.z, 0}, [&] {
        const Object& object = *GetObject();
        // A size of 24 at scale -0.5 gives the half size 6, never a negative one.
        return Shape(
            OrientedBox{object.ToWorld(center), glm::abs(size * object.WorldScale()) * 0.5f, object.Rotation()});
    });
}

void CapsuleCollider::Describe(Fields& fields) {
    Collider::Describe(fields);
    fields.Optional("radius", radius);
    fields.Optional("rise", rise);
}

const Collider::Shape& CapsuleCollider::WorldShape() const {
    return Remember({center.x, center.y, center.z, radius, rise, 0, 0}, [&] {
        const Object& object = *GetObject();
        const Vec3 scale = glm::abs(object.WorldScale());
        // At scale (2, 5, 3) a radius of 0.7 becomes 2.1; the 5 does not widen it.
        return Shape(
            Capsule{object.ToWorld(center), object.ToWorld(center + kUp * rise), radius * std::max(scale.x, scale.z)});
    });
}

}  // namespace duelgate
