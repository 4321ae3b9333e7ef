#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace duelgate {

/// Cuts toward zero. Unlike a cast it is defined everywhere: NaN gives 0, and what does not fit the nearest limit.
template <std::integral Integer>
constexpr Integer TruncateTo(double value) {
    using Limits = std::numeric_limits<Integer>;
    if (value != value) return 0;
    if (value <= static_cast<double>(Limits::min())) return Limits::min();
    if (value >= static_cast<double>(Limits::max())) return Limits::max();
    return static_cast<Integer>(value);
}

// Roundings to an int, each as safe as `TruncateTo`.

constexpr int Truncate(double value) {
    return TruncateTo<int>(value);
}

/// 0.5 gives 0; 1.5 and 2.5 give 2.
inline int RoundHalfEven(double value) {
    return Truncate(std::nearbyint(value));
}

/// 0.5 gives 1; -2.5 gives -3.
inline int RoundHalfAway(double value) {
    return Truncate(std::round(value));
}

inline int RoundDown(double value) {
    return Truncate(std::floor(value));
}

inline int RoundUp(double value) {
    return Truncate(std::ceil(value));
}

// Roundings to a number of decimals. The value is scaled in its own precision, so 0.7f cut to one decimal stays 0.7f.

template <std::floating_point Real>
Real Truncate(Real value, int decimals) {
    const auto scale = static_cast<Real>(std::pow(10.0, decimals));
    return std::trunc(value * scale) / scale;
}

template <std::floating_point Real>
Real RoundHalfEven(Real value, int decimals) {
    const auto scale = static_cast<Real>(std::pow(10.0, decimals));
    return std::nearbyint(value * scale) / scale;
}

template <std::floating_point Real>
Real RoundHalfAway(Real value, int decimals) {
    const auto scale = static_cast<Real>(std::pow(10.0, decimals));
    return std::round(value * scale) / scale;
}

/// `percent` % of `amount`, exact wherever the true result is a whole number: 10 % of 300 never truncates to 29.
constexpr double PercentOf(double percent, double amount) {
    return amount * percent / 100;
}

// Shares of a whole number by a fraction of a table, such as 5 % of the hit points. The fraction counts as the decimal
// that it was written as, the shortest one that reads back as the same float, and the product is exact: 5 % of 1010
// is 50.5, where 1010 × 0.05f is 50.500000075 in double precision and 900 × 0.13f is 116.99999 in float.

/// To the nearest, a half to the even neighbour: 50.5 gives 50. Beyond an int, the nearest limit; NaN gives 0.
int ShareHalfEven(int whole, float fraction);

/// Cut toward zero: 116.99999 never stands for 117.
int ShareTruncated(int whole, float fraction);

/// A sum of such fractions, exact: 1 + 0.05f is 1.05 and 0.1f + 0.2f is 0.3, where their float sums are 1.04999995
/// and 0.30000001. Exact while every fraction lies below a billion and has at most 18 decimals; once one does not,
/// such as 1e-30f or infinity, it is the float sum.
class FractionSum {
public:
    FractionSum() = default;
    explicit FractionSum(float fraction) { Add(fraction); }

    FractionSum& Add(float fraction);
    FractionSum& Add(const FractionSum& other);

    friend int ShareHalfEven(int whole, const FractionSum& fraction);
    friend int ShareTruncated(int whole, const FractionSum& fraction);

private:
    __int128 units = 0;  ///< Of 10 ^ -18.
    float approximate = 0;
    bool exact = true;
};

int ShareHalfEven(int whole, const FractionSum& fraction);
int ShareTruncated(int whole, const FractionSum& fraction);

/// Unlike `std::clamp` it takes bounds in the wrong order (the lower one is tested first) and of another type.
template <class T>
constexpr T Clamp(T value, std::type_identity_t<T> low, std::type_identity_t<T> high) {
    if (value < low) return low;
    return value > high ? high : value;
}

/// Limits to 0..1. NaN, as from 0 / 0, gives 0.
constexpr float Saturate(float value) {
    return value > 0 ? Clamp(value, 0, 1) : 0;
}

/// The blend from `from` to `to`, with `t` limited to 0..1. At 1 it is exactly `to`.
constexpr float Lerp(float from, float to, float t) {
    return t >= 1 ? to : from + (to - from) * Saturate(t);
}

/// How far `value` lies from `from` to `to`, within 0..1; 0 if the two are equal.
constexpr float InverseLerp(float from, float to, float value) {
    return from == to ? 0 : Saturate((value - from) / (to - from));
}

/// A `Lerp` that starts and ends gently.
constexpr float SmoothStep(float from, float to, float t) {
    t = Saturate(t);
    return Lerp(from, to, t * t * (3 - 2 * t));
}

/// One step of at most `maxStep` that lands exactly on the target.
inline float MoveTowards(float current, float target, float maxStep) {
    if (std::abs(target - current) <= maxStep) return target;
    return target > current ? current + maxStep : current - maxStep;
}

/// The value wrapped into [0, length), also from below.
inline float Wrap(float value, float length) {
    const float rest = std::fmod(value, length);
    const float wrapped = rest < 0 ? rest + length : rest;
    return wrapped > 0 && wrapped < length ? wrapped : 0;
}

/// The shortest turn from one angle to another, in degrees within (-180, 180].
inline float TurnBetween(float fromDegrees, float toDegrees) {
    const float turn = Wrap(toDegrees - fromDegrees, 360);
    return turn > 180 ? turn - 360 : turn;
}

}  // namespace duelgate
