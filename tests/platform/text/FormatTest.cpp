/*
 * Pins down the exact text that Format makes from numbered placeholders, and what TryParse and
 * Parse accept on the way back. Bad input gives an empty result from TryParse and a FormatError
 * from Parse and Format. The Suit enum serves both directions.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/text/Format.h"
#include "platform/text/Parse.h"

namespace duelgate {
namespace {

// The values are separate bits, so Hearts | Spades is 3, a value without a name of its own.
NAMED_ENUM(Suit, Hearts = 1, Spades = 2);

TEST(Formats, PrintValues) {
    // Doubled braces print one brace, so the first case gives b, {, a, }, b. A positive width pads
    // on the left and a negative one on the right, counting characters: "가" is three bytes but
    // gets two spaces at width 3. Halves round away from zero, as 0.25 to 0.3, and a negative
    // number that rounds to zero loses its sign. INT64_MIN is included because its positive
    // counterpart does not fit in 64 bits.
    const std::pair<std::string, std::string_view> cases[] = {
        {Format("{1}{{{0}}}{1}", "a", 'b'), "b{a}b"},
        {Format("{0} {1} {2}", true, false, Suit::Spades), "True False Spades"},
        {Format("{0,3}|{0,-3}|{1,3:D2}", "가", 5), "  가|가  | 05"},
        {Format("{0} {1} {2} {3}", 1 / 3.0f, 30.0f, 0.1f + 0.2f, -0.0f), "0.3333333 30 0.3 0"},
        {Format("{0} {1} {2} {3}", 9999999.0f, 1e7f, 0.0001f, 0.00001f), "9999999 1E+07 0.0001 1E-05"},
        {Format("{0} {1} {2:0.0}", 0.1 + 0.2, NAN, -INFINITY), "0.3 NaN -Infinity"},
        {Format("{0:00} {1:00} {2:00} {2:D3}", 5, 123, -5), "05 123 -05 -005"},
        {Format("[{0:#,#}] {1:#,#} {2:#,#}", 0, 999, -1234567), "[] 999 -1,234,567"},
        {Format("{0:0,0} {1:0,0}", 5, 1000), "05 1,000"},
        {Format("{0:#,0.###} {1:#,0.###} {2:#,0.###}", 0, 1234.5, 0.9996), "0 1,234.5 1"},
        {Format("{0:0.0} {1:0.0} {2:0.0} {3:0.0}", 0.25f, 9.95f, -0.04f, 0.005f), "0.3 10.0 0.0 0.0"},
        {Format("{0:0.} {1:0.} {2:0.#%}", 2.5f, 0.5f, 0.125), "3 1 12.5%"},
        {Format("{0:F1} {1:N0} {2:X2} {3:x}", 1.25, 1234.5, 10, -1), "1.3 1,235 0A ffffffff"},
        {Format("{0:#,#}", INT64_MIN), "-9,223,372,036,854,775,808"},
    };
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

TEST(Formats, RefuseBadPatterns) {
    // There is a single float argument, so "{1}" points past the end and "{0:D2}" asks for an
    // integer pattern.
    for (const char* pattern : {"{", "a}", "{}", "{1}", "{-1}", "{x}", "{0,}", "{0,999999999}", "{0:Q}", "{0:D2}"}) {
        EXPECT_THROW(Format(pattern, 1.5f), FormatError) << pattern;
    }
}

TEST(Parsing, TakesTheWholeText) {
    EXPECT_EQ(TryParse<int>(" +12\r\n"), 12);
    EXPECT_EQ(TryParse<int64_t>("-2147483649"), -2147483649);
    EXPECT_EQ(TryParse<float>("-.5e1"), -5.0f);
    EXPECT_EQ(TryParse<bool>(" tRue"), true);
    EXPECT_EQ(TryParse<bool>("1"), std::nullopt);
    // The last number is one more than the largest 32-bit int.
    for (const char* text : {"", "12a", "1.0", "1 2", "+-1", "0x10", "2147483648"}) {
        EXPECT_EQ(TryParse<int>(text), std::nullopt) << text;
    }
    // 1e39 is beyond the float range, which ends near 3.4e38. Names such as "nan" are refused as
    // well, although Format prints them.
    for (const char* text : {"", "1.5f", "nan", "inf", "1e39"}) EXPECT_EQ(TryParse<float>(text), std::nullopt) << text;
    EXPECT_THROW(Parse<double>("1,5"), FormatError);
}

TEST(Parsing, ReadsEnumeratorsByNameOrNumber) {
    EXPECT_EQ(TryParse<Suit>("Spades"), Suit::Spades);
    EXPECT_EQ(TryParse<Suit>("1"), Suit::Hearts);
    // Names separated by commas are combined bit by bit, here 1 | 2.
    EXPECT_EQ(TryParse<Suit>("Hearts, Spades"), Suit::Hearts | Suit::Spades);
    EXPECT_EQ(TryParse<Suit>("spades"), std::nullopt);
    EXPECT_EQ(TryParse<Suit>(""), std::nullopt);
}

}  // namespace
}  // namespace duelgate
