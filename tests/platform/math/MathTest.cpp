/*
 * Pins down the numeric edge cases of the math types: rounding, fractions, blending, rotations,
 * rays, colours and curves. Most tests are tables of inputs with results worked out by hand, so a
 * failure prints the input that caused it. Results that must be exact use EXPECT_EQ; vectors that
 * pass through rotations or rays are compared with a small tolerance.
 */
#include <climits>
#include <vector>

#include <gmock/gmock.h>

#include "platform/math/Color.h"
#include "platform/math/Curve.h"
#include "platform/math/Ray.h"
#include "platform/math/Scalar.h"
#include "platform/math/Vector.h"
#include "platform/storage/DataNode.h"

namespace duelgate {
namespace {

MATCHER_P(IsAbout, expected, "") {
    *result_listener << arg.x << ", " << arg.y << ", " << arg.z;
    return Distance(arg, expected) < 0.01f;
}

Curve CurveOf(std::string_view yaml) {
    return Curve::FromData(DataNode::ParseYaml(yaml, "curve"));
}

TEST(Scalar, RoundsEveryValueToADefinedInt) {
    // Ties show the difference between the columns: 1.5 is cut to 1 and goes to 2 either way,
    // while -2.5 goes to -2 as the even neighbour and to -3 away from zero. NaN gives 0, and
    // values out of range stop at the nearest limit, where a plain cast would be undefined.
    const struct {
        double value;
        int truncated, halfEven, halfAway;
    } cases[] = {
        {0.5, 0, 0, 1},
        {1.5, 1, 2, 2},
        {-2.5, -2, -2, -3},
        {NAN, 0, 0, 0},
        {2147483647.5, INT_MAX, INT_MAX, INT_MAX},
        {-INFINITY, INT_MIN, INT_MIN, INT_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Truncate(c.value), c.truncated) << c.value;
        EXPECT_EQ(RoundHalfEven(c.value), c.halfEven) << c.value;
        EXPECT_EQ(RoundHalfAway(c.value), c.halfAway) << c.value;
    }
    // Two to the power of 63 is one more than the largest int64_t.
    EXPECT_EQ(TruncateTo<int64_t>(0x1p63), INT64_MAX);
    // 3.25 is exact in binary, so this is a true tie at one decimal: 32.5 tenths go to 32 or to
    // 33.
    EXPECT_EQ(RoundHalfEven(3.25f, 1), 3.2f);
    EXPECT_EQ(RoundHalfAway(3.25, 1), 3.3);
    // 0.7f is slightly less than 0.7, so cutting its exact value would give 0.6.
    EXPECT_EQ(Truncate(0.7f, 1), 0.7f);
    // Each result is a whole number, so an error just below it would be cut to one less.
    for (int percent = 0; percent <= 200; ++percent) EXPECT_EQ(Truncate(PercentOf(percent, 300)), 3 * percent);
}

// A fraction of a table, 0.05 as its float, is taken for the decimal that it was written as: in double precision
// 1010 × 0.05f is 50.500000075, which rounds to 51, and in float 900 × 0.13f is 116.99999, which cuts to 116.
TEST(Scalar, ASharesFractionIsTheDecimalThatItWasWrittenAs) {
    // 1030 × 0.05 is 51.5, which rounds to 52 and is cut to 51; 650 × 0.09 is 58.5 and rounds to
    // the even 58. Negative shares are cut towards zero, as -7.5 to -7. Products out of range stop
    // at the limits of int, and NaN gives 0.
    const struct {
        int whole;
        float fraction;
        int halfEven, truncated;
    } cases[] = {
        {1010, 0.05f, 50, 50},
        {1030, 0.05f, 52, 51},
        {900, 0.13f, 117, 117},
        {650, 0.09f, 58, 58},
        {101, 0.3f, 30, 30},
        {10, 0.25f, 2, 2},
        {30, 0.25f, 8, 7},
        {101, 1.5f, 152, 151},
        {-101, 0.3f, -30, -30},
        {-30, 0.25f, -8, -7},
        {455, 0.1f, 46, 45},
        {7, 0.0f, 0, 0},
        {7, 1e-30f, 0, 0},
        {7, 20.0f, 140, 140},
        {INT_MAX, 2.0f, INT_MAX, INT_MAX},
        {INT_MIN, 2.0f, INT_MIN, INT_MIN},
        {5, NAN, 0, 0},
        {5, INFINITY, INT_MAX, INT_MAX},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShareHalfEven(c.whole, c.fraction), c.halfEven) << c.whole << " × " << c.fraction;
        EXPECT_EQ(ShareTruncated(c.whole, c.fraction), c.truncated) << c.whole << " × " << c.fraction;
    }
    // Compares with integer arithmetic, which has no rounding error: 999 × 29 is 28971 hundredths,
    // so the share is 289. ASSERT ends the test at the first mismatch, as the loops try 2107
    // pairs.
    for (int percent = 0; percent <= 300; ++percent) {
        for (const int whole : {1, 7, 100, 999, 1010, 4650, 123457}) {
            const int64_t hundredths = static_cast<int64_t>(whole) * percent;
            ASSERT_EQ(ShareTruncated(whole, static_cast<float>(percent) / 100), hundredths / 100)
                << whole << " " << percent;
        }
    }
}

// A sum of such fractions is the sum of their decimals, where the float sum drifts: 1 + -0.99f gives 0.00999999.
TEST(Scalar, ASumOfFractionsIsTheSumOfTheirDecimals) {
    // 60 × 1.05 is 63 and 90 × 1.3 is 117. For 10 × 0.25 the sum is a tie at 2.5 and goes to the
    // even 2. An empty sum counts as zero, a tiny addend must not disturb the others, and a sum
    // that grows too large ends at INT_MAX.
    const struct {
        int whole;
        std::vector<float> fractions;
        int halfEven, truncated;
    } cases[] = {
        {60, {1.0f, 0.05f}, 63, 63},
        {90, {1.0f, 0.1f, 0.2f}, 117, 117},
        {100, {1.0f, -0.99f}, 1, 1},
        {100, {1.0f, 2.0f, 0.36f}, 336, 336},
        {10, {0.1f, 0.15f}, 2, 2},
        {-30, {0.2f, 0.05f}, -8, -7},
        {7, {}, 0, 0},
        {100, {1e-30f, 0.05f}, 5, 5},
        {5, {0.5f, INFINITY}, INT_MAX, INT_MAX},
        {INT_MAX, {9e8f, 9e8f}, INT_MAX, INT_MAX},
    };
    for (const auto& c : cases) {
        FractionSum sum;
        for (const float fraction : c.fractions) sum.Add(fraction);
        EXPECT_EQ(ShareHalfEven(c.whole, sum), c.halfEven) << c.whole << " × " << c.fractions.size();
        EXPECT_EQ(ShareTruncated(c.whole, sum), c.truncated) << c.whole << " × " << c.fractions.size();
    }
    FractionSum joined(1.0f);
    // Adding a sum to a sum must keep the decimals too: 90 × (1 + 0.3) is 117.
    EXPECT_EQ(ShareTruncated(90, joined.Add(FractionSum(0.1f).Add(0.2f))), 117);
}

TEST(Scalar, BlendsAndStepsEndExactlyOnTheirTarget) {
    // Start plus difference would lose the target here: in float, 0.1 - 1e8 is -1e8, and the blend
    // would end at 0. The next two lines show that a weight below zero or NaN gives the start.
    EXPECT_EQ(Lerp(1e8f, 0.1f, 1), 0.1f);
    EXPECT_EQ(Lerp(2, 4, -1), 2);
    EXPECT_EQ(Lerp(2, 4, NAN), 2);
    // The ends may be given in falling order: 1.5 of the 2 units from 4 down to 2 is 0.75.
    EXPECT_EQ(InverseLerp(4, 2, 2.5f), 0.75f);
    EXPECT_EQ(MoveTowards(1, -1, 0.5f), 0.5f);
    EXPECT_EQ(MoveTowards(1, -1, 5), -1);
    // In float, 360 - 1e-9 is 360 itself, which lies outside the range, so the result has to be 0.
    EXPECT_EQ(Wrap(-1e-9f, 360), 0);
    // The short way from 10 to 350 is 20 degrees backwards, not 340 forwards.
    EXPECT_EQ(TurnBetween(10, 350), -20);
}

TEST(Vector, RotationsFollowTheWorldsAxes) {
    EXPECT_THAT(FromEuler({0, 90, 0}) * kForward, IsAbout(kRight));
    EXPECT_THAT(FromEuler({90, 0, 0}) * kForward, IsAbout(-kUp));
    // Fixes the order of the turns. The one about z comes first and takes right to up, which the
    // turn about y leaves alone; the other way round, right would end up pointing backwards.
    EXPECT_THAT(FromEuler({0, 90, 90}) * kRight, IsAbout(kUp));
    EXPECT_THAT(ToEuler(FromEuler({-30, -90, 360})), IsAbout(Vec3(330, 270, 0)));
    // At a pitch of 90 or 270 the other two angles turn about the same axis, so many triples
    // describe one rotation. The expected one has the whole turn in y and none in z.
    for (const Vec3 angles : {Vec3(10, 200, 300), Vec3(0, 180, 0), Vec3(0, 37, 0), Vec3(90, 40, 0), Vec3(270, 40, 0)}) {
        EXPECT_THAT(ToEuler(FromEuler(angles)), IsAbout(angles));
    }
    // Straight up and straight down are parallel to the usual up direction, which then cannot fix
    // the sideways axis.
    for (const Vec3 way : {Vec3(1, 2, 3), -kForward, kUp, -kUp}) {
        EXPECT_THAT(LookRotation(way) * kForward, IsAbout(Normalized(way)));
    }
    EXPECT_THAT(LookRotation(-kForward) * kUp, IsAbout(kUp));
    // From 10 to 300 the short way is 70 degrees backwards, so a step of 30 ends at -20, which
    // reads as 340.
    EXPECT_THAT(ToEuler(MoveTowards(FromEuler({0, 10, 0}), FromEuler({0, 300, 0}), 30)), IsAbout(Vec3(0, 340, 0)));
}

TEST(Vector, ZeroLengthsGiveNoNaN) {
    const Vec3 zero(0);
    EXPECT_EQ(Normalized(zero), zero);
    // No distance and no step: a plain step divided by distance would be 0 / 0.
    EXPECT_EQ(MoveTowards(kUp, kUp, 0), kUp);
    EXPECT_EQ(AngleBetween(zero, -Vec3(1)), 0);
    EXPECT_EQ(LookRotation(zero), kNoRotation);
    EXPECT_EQ(RotationAbout(zero, 90), kNoRotation);
}

TEST(Ray, MeetsAPlaneOnlyAhead) {
    // The ray falls 3 for every 3 it goes forward, so from a height of 2 it lands at z = 2. The
    // direction need not have unit length.
    EXPECT_THAT(Plane().Intersect({{0, 2, 0}, {0, -3, 3}}), testing::Optional(IsAbout(Vec3(0, 0, 2))));
    EXPECT_FALSE(Plane().Intersect({kUp, kUp}));
    EXPECT_FALSE(Plane().Intersect({kUp, kRight}));
}

TEST(Color, ReadsDigitsAndNames) {
    // A short form doubles each digit, and a missing alpha means opaque.
    const std::pair<const char*, const char*> cases[] = {
        {"#1aF", "11AAFFFF"}, {"#102030", "102030FF"}, {"#10203040", "10203040"}, {"Red", "FF0000FF"}};
    for (const auto& [text, hex] : cases) EXPECT_EQ(Color::Parse(text).value().ToHex(), hex);
    for (const char* text : {"", "#", "#12345", "#12345G", "#-12", "102030"}) EXPECT_FALSE(Color::Parse(text)) << text;
    // Channels are clamped before they are written, NaN becomes 00, and 0.5 is 127.5, rounded up
    // to 80. The extra parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ((Color{2, -1, NAN, 0.5f}.ToHex()), "FF000080");
}

TEST(Curve, EvaluatesEveryWrittenForm) {
    // Keys may come in any order, and outside them the nearest end value holds. A key of four
    // numbers adds its incoming and outgoing slope: with 2 out and -2 in over two seconds, the
    // middle is 0.5 + 0.5 = 1. Of two keys at the same time, the later one counts from that time
    // on.
    const struct {
        const char* yaml;
        float time, value;
    } cases[] = {
        {"[]", 1, 0},
        {"-2.5", 9, -2.5f},
        {"easeIn", 0.5f, 0.25f},
        {"easeOut", 0.5f, 0.75f},
        {"[[2, 10], [0, 0]]", 0.5f, 2.5f},
        {"[[0, 1], [2, 10]]", -1, 1},
        {"[[0, 1], [2, 10]]", 3, 10},
        {"[[0, 0, 0, 2], [2, 0, -2, 0]]", 1, 1},
        {"[[0, 0], [1, 1], [1, 5], [2, 5]]", 1, 5},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(CurveOf(c.yaml).Evaluate(c.time), c.value) << c.yaml;
    for (const char* yaml : {"wobble", "[1, 2]", "[[1, 2, 3]]", "{a: 1}"})
        EXPECT_THROW(CurveOf(yaml), DataError) << yaml;
}

TEST(Curve, ChosenTangentsNeverOvershoot) {
    // A steep rise to 0.95 followed by a key at 1 tempts a smooth curve to shoot past 1. The check
    // allows values from 0 to 1 with a margin of 0.00001.
    Curve curve = CurveOf("[[0, 0], [0.1, 0.95], [2, 0]]");
    curve.AddKey(1, 1);
    EXPECT_EQ(curve.Evaluate(1), 1);
    for (float time = 0; time < 2; time += 0.01f) EXPECT_NEAR(curve.Evaluate(time), 0.5f, 0.50001f) << time;
}

}  // namespace
}  // namespace duelgate
