/*
 * Packs positions into one decimal integer and unpacks them again, comparing both directions with
 * worked numbers, then checks that SyncPos keeps x and z exactly and loses the height.
 */
#include <gmock/gmock.h>

#include "game/battle/units/SyncPos.h"

namespace duelgate::test {
namespace {

TEST(SyncPos, PacksTenthsSignsAndFlagsAsDecimalDigits) {
    struct Case {
        Vec3 pos;
        bool stopped;
        int32_t packed;
        Vec3 unpacked;
    };
    // From the right, the digits are three for z in tenths, z's minus sign, three for x in tenths,
    // x's minus sign, hidden, stopped. In the first row 12.34 gives 123 * 10'000 and -5.67 gives
    // 1'000 + 56, together 1'231'056: tenths are cut off, not rounded.
    const Case cases[] = {
        {{12.34f, 0.5f, -5.67f}, false, 1'231'056, {12.3f, 0, -5.6f}},
        {{0, -1000, 0}, true, 1'100'000'000, {0, -1000, 0}},
        {{-3.0f, 0, 7.25f}, true, 1'010'300'072, {-3.0f, 0, 7.2f}},
        {{1, -10.0f, 1}, false, 100'010, {1, 0, 1}},           // exactly -10 is not hidden
        {{1, -10.01f, 1}, false, 100'100'010, {1, -1000, 1}},  // below it is
        {{-0.05f, 0, 0}, false, 10'000'000, {0, 0, 0}},        // a sign digit with no tenths
        {{100, 0, 0}, false, 10'000'000, {0, 0, 0}},           // 100 runs into the sign digit
        {{-99.99f, 0, -99.99f}, false, 19'991'999, {-99.9f, 0, -99.9f}},
        {{0, 0, 100}, false, 1000, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        const SyncPosInt packed(c.pos, c.stopped);
        EXPECT_EQ(packed.CompressPos, c.packed) << c.pos.x << " " << c.pos.y << " " << c.pos.z;
        EXPECT_EQ(packed.isStopState(), c.stopped) << c.packed;
        const Vec3 back = packed.ToVector();
        EXPECT_FLOAT_EQ(back.x, c.unpacked.x) << c.packed;
        EXPECT_FLOAT_EQ(back.y, c.unpacked.y) << c.packed;
        EXPECT_FLOAT_EQ(back.z, c.unpacked.z) << c.packed;
    }
}

TEST(SyncPos, KeepsTheGroundAndDropsTheHeight) {
    const SyncPos pos(Vec3{1.5f, 7, -2.25f});
    EXPECT_EQ(pos.ToVector(), (Vec3{1.5f, 0, -2.25f}));
}

}  // namespace
}  // namespace duelgate::test
