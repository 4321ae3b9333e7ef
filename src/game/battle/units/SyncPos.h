#pragma once

#include <cstdint>

#include "platform/math/Vector.h"
#include "platform/replication/WireFields.h"

namespace duelgate {

/// A ground position packed into one number: the tenths of x and z (truncated toward zero) with their signs, a hidden
/// flag for the parking height and a stopped flag, as decimal digits. Holds only |x| and |z| below 100.
struct SyncPosInt {
    /// The weight of the stopped flag.
    static constexpr int32_t StopState = 1'000'000'000;

    SyncPosInt() = default;
    SyncPosInt(Vec3 pos, bool isStopped);

    bool isStopState() const { return CompressPos > StopState - 1; }

    /// Height 0, or -1000 when hidden.
    Vec3 ToVector() const;

    int32_t CompressPos = 0;

    WIRE_FIELDS(CompressPos);
};

/// A ground position as two floats.
struct SyncPos {
    SyncPos() = default;
    explicit SyncPos(Vec3 position) : x(position.x), z(position.z) {}

    Vec3 ToVector() const { return {x, 0, z}; }

    float x = 0;
    float z = 0;

    WIRE_FIELDS(x, z);
};

}  // namespace duelgate
