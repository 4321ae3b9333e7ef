#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector.h"

namespace duelgate {

/// A live particle, in its emitter's space, or in the world's if the emitter says so.
struct Particle {
    float Age() const { return lifetime - remaining; }

    Vec3 position{0};
    Vec3 velocity{0};
    float lifetime = 0;

    /// In seconds. Setting it to 0 ends the particle.
    float remaining = 0;

    /// Degrees about the axis that its picture faces; for an upright one, its yaw.
    float rotation = 0;
    float spin = 0;

    // As it was born: the curves over its life multiply these.
    float size = 1;
    Color color;
};

}  // namespace duelgate
