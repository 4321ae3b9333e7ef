/*
 * Packs a position and two flags into the decimal digits of one integer and reads them back, so
 * the constructor and ToVector must use the same weights.
 */
#include "game/battle/units/SyncPos.h"

#include <cmath>

namespace duelgate {

namespace {

// Tenths of |v|, cut toward zero after a single-precision product, with 1000 added for a negative value.
int32_t PackTenths(float v) {
    const float tenths = 10.0f * std::fabs(v);
    auto packed = static_cast<int32_t>(tenths);
    if (v < 0) packed += 1000;
    return packed;
}

float UnpackTenths(int32_t packed) {
    return packed < 1000 ? 0.1f * static_cast<float>(packed) : 0.1f * static_cast<float>(1000 - packed);
}

}  // namespace

SyncPosInt::SyncPosInt(Vec3 pos, bool isStopped) {
    const int32_t hidden = pos.y < -10.0f ? 1 : 0;
    // With x 12.34 and z -5.67, visible and moving, this is 123 * 10,000 + 1056 = 1,231,056, which
    // ToVector reads as 12.3 and -5.6.
    CompressPos = (isStopped ? StopState : 0) + hidden * 100'000'000 + PackTenths(pos.x) * 10'000 + PackTenths(pos.z);
}

Vec3 SyncPosInt::ToVector() const {
    const int32_t r = CompressPos % 100'000'000;
    const int32_t a = r / 10'000;
    const float x = r < 10'000'000 ? 0.1f * static_cast<float>(a) : 0.1f * static_cast<float>(1000 - a);
    // The stopped flag comes off first; left in, it would pass the hidden test as well.
    const int32_t s = CompressPos >= StopState ? CompressPos - StopState : CompressPos;
    const float y = s >= 100'000'000 ? -1000.0f : 0.0f;
    const float z = UnpackTenths(CompressPos % 10'000);
    return {x, y, z};
}

}  // namespace duelgate
