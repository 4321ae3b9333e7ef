/*
 * Packs a float vector into three bytes for sending and widens them back to floats.
 */
#include "game/battle/units/ByteVector3.h"

#include <algorithm>
#include <cmath>

namespace duelgate {
namespace {

uint8_t LowByte(float component) {
    // NaN and infinities become 0, and the clamp below keeps the cast to int64_t defined for huge
    // values.
    if (!std::isfinite(component)) return 0;
    return static_cast<uint8_t>(static_cast<int64_t>(std::clamp(component, -1e18f, 1e18f)) & 0xFF);
}

}  // namespace

ByteVector3::ByteVector3(Vec3 vector) : x(LowByte(vector.x)), y(LowByte(vector.y)), z(LowByte(vector.z)) {}

Vec3 ByteVector3::GetVector3() const {
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

}  // namespace duelgate
