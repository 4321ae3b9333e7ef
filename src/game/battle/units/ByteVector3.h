#pragma once

#include <cstdint>

#include "platform/math/Vector.h"
#include "platform/replication/WireFields.h"

namespace duelgate {

/// Three bytes of an effect message. Each component is truncated toward zero and keeps its low 8 bits, so -1 becomes
/// 255 and 256 becomes 0.
struct ByteVector3 {
    ByteVector3() = default;
    explicit ByteVector3(Vec3 vector);

    Vec3 GetVector3() const;

    uint8_t x = 0;
    uint8_t y = 0;
    uint8_t z = 0;

    WIRE_FIELDS(x, y, z);
};

}  // namespace duelgate
