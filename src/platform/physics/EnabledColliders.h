#pragma once

#include "platform/object/LiveList.h"
#include "platform/physics/Collider.h"

namespace duelgate {

/// What the queries search. Colliders enter and leave by themselves.
inline LiveList<Collider>& EnabledColliders() {
    static LiveList<Collider> colliders;
    return colliders;
}

}  // namespace duelgate
