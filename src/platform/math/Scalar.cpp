/*
 * Takes shares of whole numbers by reading a float as a decimal and multiplying in 128-bit
 * integers, so that rounding sees the exact product. `ShortestDecimal` splits the float into
 * digits and a power of ten, and `Scaled` divides that power out again and rounds or cuts.
 * `FractionSum` counts its total in tiny decimal units beside a plain float sum, and a share falls
 * back to the float once the count is no longer exact.
 */
#include "platform/math/Scalar.h"

#include <charconv>
#include <cstdlib>

namespace duelgate {
namespace {

/// A decimal: `digits` × 10 ^ `exponent`.
struct Decimal {
    int64_t digits = 0;
    int exponent = 0;
};

/// The shortest decimal that reads back as `value`, which is finite.
Decimal ShortestDecimal(float value) {
    char text[32];
    const char* const end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr;
    Decimal decimal;
    const char* at = text;
    const bool negative = *at == '-';
    if (negative) ++at;
    int decimals = 0;
    bool afterPoint = false;
    // 1.25f is written as "1.25e+00": the digits become 125 with two decimals, so the exponent
    // ends as 0 - 2 = -2.
    for (; at != end && *at != 'e'; ++at) {
        if (*at == '.') {
            afterPoint = true;
            continue;
        }
        decimal.digits = decimal.digits * 10 + (*at - '0');
        decimals += afterPoint ? 1 : 0;
    }
    int exponent = 0;
    // `std::from_chars` reads a minus but refuses a plus, which is therefore skipped.
    if (at != end) std::from_chars(at + 1 + (at[1] == '+' ? 1 : 0), end, exponent);
    decimal.digits = negative ? -decimal.digits : decimal.digits;
    decimal.exponent = exponent - decimals;
    return decimal;
}

int ClampToInt(__int128 value) {
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int>(value);
}

/// `product` × 10 ^ -`decimals`, for `decimals` of 0 to 38.
template <bool halfEven>
int Scaled(__int128 product, int decimals) {
    __int128 divisor = 1;
    for (int step = 0; step < decimals; ++step) divisor *= 10;
    // Division cuts toward zero and the rest takes the sign of the product, so the rounding below
    // compares sizes and steps away from zero.
    __int128 quotient = product / divisor;
    if constexpr (halfEven) {
        const __int128 rest = product % divisor;
        const __int128 twice = 2 * (rest < 0 ? -rest : rest);
        // 1010 × 0.05f arrives as 5050 with two decimals: the quotient is 50 and the rest exactly
        // half, so the even 50 stays. 1030 gives 5150 and goes from 51 to 52.
        if (twice > divisor || (twice == divisor && quotient % 2 != 0)) quotient += product < 0 ? -1 : 1;
    }
    return ClampToInt(quotient);
}

template <bool halfEven>
int Share(int whole, float fraction) {
    // Infinity has no digits to read. It gives the limit of its sign, and NaN, also from 0 ×
    // infinity, gives 0.
    if (!std::isfinite(fraction)) return Truncate(static_cast<double>(whole) * fraction);
    const Decimal decimal = ShortestDecimal(fraction);
    // At most ten digits of the whole by nine of the fraction.
    __int128 product = static_cast<__int128>(whole) * decimal.digits;
    if (product == 0) return 0;
    if (decimal.exponent >= 0) {
        // Stopping at the int limits keeps a large exponent, such as that of 1e30f, from
        // overflowing the 128 bits.
        for (int step = 0; step < decimal.exponent && product > INT32_MIN && product < INT32_MAX; ++step) product *= 10;
        return ClampToInt(product);
    }
    // The product has no more than 19 digits: a divisor of more than 20 leaves less than a tenth of a half.
    if (decimal.exponent < -20) return 0;
    return Scaled<halfEven>(product, -decimal.exponent);
}

constexpr int kSumDecimals = 18;
/// Ten billion in units of the sum: any int times it still fits.
constexpr __int128 kSumLimit = static_cast<__int128>(1'000'000'000'000'000'000) * 10'000'000'000;

template <bool halfEven>
int Share(int whole, __int128 units, float approximate, bool exact) {
    if (!exact) return Share<halfEven>(whole, approximate);
    return Scaled<halfEven>(static_cast<__int128>(whole) * units, kSumDecimals);
}

}  // namespace

int ShareHalfEven(int whole, float fraction) {
    return Share<true>(whole, fraction);
}

int ShareTruncated(int whole, float fraction) {
    return Share<false>(whole, fraction);
}

FractionSum& FractionSum::Add(float fraction) {
    // Kept up even while the count is exact, so that it is complete whenever the fallback is
    // needed.
    approximate += fraction;
    if (!exact) return *this;
    // Below a billion a term stays under 10^27 units, so adding it to a sum within the limit
    // cannot overflow before the check at the end.
    if (!std::isfinite(fraction) || std::abs(fraction) >= 1e9f) {
        exact = false;
        return *this;
    }
    const Decimal decimal = ShortestDecimal(fraction);
    if (decimal.digits == 0) return *this;
    if (decimal.exponent < -kSumDecimals) {
        exact = false;
        return *this;
    }
    __int128 term = decimal.digits;
    // 0.05f has digits 5 and exponent -2, so 16 steps make it 5 × 10^16 units.
    for (int step = 0; step < decimal.exponent + kSumDecimals; ++step) term *= 10;
    units += term;
    exact = units < kSumLimit && units > -kSumLimit;
    return *this;
}

FractionSum& FractionSum::Add(const FractionSum& other) {
    approximate += other.approximate;
    units += other.units;
    // One inexact part makes the whole sum inexact for good.
    exact = exact && other.exact && units < kSumLimit && units > -kSumLimit;
    return *this;
}

int ShareHalfEven(int whole, const FractionSum& fraction) {
    return Share<true>(whole, fraction.units, fraction.approximate, fraction.exact);
}

int ShareTruncated(int whole, const FractionSum& fraction) {
    return Share<false>(whole, fraction.units, fraction.approximate, fraction.exact);
}

}  // namespace duelgate
