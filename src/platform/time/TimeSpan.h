/*
 * Holds one signed tick count and derives each unit from it, so spans are compared, added and
 * split mostly by integer arithmetic. Every way in keeps the count between -INT64_MAX and
 * INT64_MAX, leaving out INT64_MIN, and negation, `Abs` and subtraction rely on that symmetry.
 * Results beyond it stick to the nearer end. Counts that may be fractional go through `FromUnits`.
 */
#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace duelgate {

/// A signed length of time in ticks of 100 ns. Arithmetic stops at the ends of the range and never overflows.
class TimeSpan {
public:
    static constexpr int64_t kTicksPerMillisecond = 10'000;
    static constexpr int64_t kTicksPerSecond = 1000 * kTicksPerMillisecond;
    static constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
    static constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;

    constexpr TimeSpan() = default;

    // INT64_MIN is the one value raised, by one tick, because its negation does not fit in 64
    // bits.
    static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks < -INT64_MAX ? -INT64_MAX : ticks); }
    static constexpr TimeSpan FromMilliseconds(double count) { return FromUnits(count, kTicksPerMillisecond); }
    static constexpr TimeSpan FromSeconds(double count) { return FromUnits(count, kTicksPerSecond); }
    static constexpr TimeSpan FromMinutes(double count) { return FromUnits(count, kTicksPerMinute); }
    static constexpr TimeSpan FromHours(double count) { return FromUnits(count, kTicksPerHour); }
    static constexpr TimeSpan FromDays(double count) { return FromUnits(count, kTicksPerDay); }

    constexpr int64_t Ticks() const { return ticks; }

    // The parts as a clock shows them, each with the span's sign: 26 hours are 1 day and 2 hours.
    constexpr int Days() const { return static_cast<int>(ticks / kTicksPerDay); }
    constexpr int Hours() const { return static_cast<int>(ticks / kTicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(ticks / kTicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(ticks / kTicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(ticks / kTicksPerMillisecond % 1000); }

    constexpr double TotalDays() const { return static_cast<double>(ticks) / kTicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(ticks) / kTicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(ticks) / kTicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(ticks) / kTicksPerSecond; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(ticks) / kTicksPerMillisecond; }

    constexpr TimeSpan Abs() const { return ticks < 0 ? -*this : *this; }

    /// "[-][days.]hh:mm:ss[.fffffff]"
    std::string ToText() const;

    constexpr TimeSpan operator-() const { return TimeSpan(-ticks); }
    constexpr TimeSpan operator+(TimeSpan other) const {
        // Both tests compare before adding, since signed overflow is undefined: the room left,
        // INT64_MAX - other.ticks, cannot itself overflow while other.ticks is positive.
        if (other.ticks > 0 && ticks > INT64_MAX - other.ticks) return TimeSpan(INT64_MAX);
        if (other.ticks < 0 && ticks < -INT64_MAX - other.ticks) return TimeSpan(-INT64_MAX);
        return TimeSpan(ticks + other.ticks);
    }
    constexpr TimeSpan operator-(TimeSpan other) const { return *this + -other; }
    constexpr TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    constexpr TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    constexpr explicit TimeSpan(int64_t ticks) : ticks(ticks) {}

    /// To the nearest tick, and exact for whole counts. NaN gives zero.
    static constexpr TimeSpan FromUnits(double count, int64_t ticksPerUnit) {
        if (count < 0) return -FromUnits(-count, ticksPerUnit);
        // NaN fails this test as well as the one above, and zero ends here too.
        if (!(count > 0)) return {};
        // Below this limit the whole part times the unit still fits, rest included; for
        // milliseconds the limit is 922337203685477.
        if (count >= static_cast<double>(INT64_MAX / ticksPerUnit)) return TimeSpan(INT64_MAX);
        const auto whole = static_cast<int64_t>(count);
        // Only the fraction is multiplied as a double; the whole part is multiplied in integers
        // and loses no digits.
        const double rest = (count - static_cast<double>(whole)) * static_cast<double>(ticksPerUnit);
        // Halves round up: a rest of 1.5 ticks gives 4 / 2 = 2, and 1.4 gives 3.8, cut to 3, then
        // 3 / 2 = 1.
        return TimeSpan(whole * ticksPerUnit + static_cast<int64_t>(2 * rest + 1) / 2);
    }

    int64_t ticks = 0;
};

}  // namespace duelgate
