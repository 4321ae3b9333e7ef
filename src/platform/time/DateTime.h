#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/NamedEnum.h"
#include "platform/time/TimeSpan.h"

namespace duelgate {

NAMED_ENUM(DayOfWeek, Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday);

/// A date and time from year 1 to 9999, in ticks of 100 ns. It carries no zone: it is UTC unless its name says
/// otherwise. The default is the earliest date, and arithmetic stops at the ends of the range.
class DateTime {
public:
    static constexpr std::string_view kIsoFormat = "yyyy-MM-ddTHH:mm:ss.fffZ";

    constexpr DateTime() = default;

    /// Throws `std::out_of_range` if there is no such date.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);

    static constexpr DateTime Min() { return {}; }
    static constexpr DateTime Max() { return FromTicks(kMaxTicks); }
    static constexpr DateTime FromTicks(int64_t ticks) {
        DateTime date;
        date.ticks = ticks < 0 ? 0 : ticks > kMaxTicks ? kMaxTicks : ticks;
        return date;
    }
    static constexpr DateTime FromUnixMilliseconds(int64_t milliseconds) {
        return FromTicks(kUnixEpochTicks).AddMilliseconds(static_cast<double>(milliseconds));
    }

    /// Reads a text in exactly that format (see `ToText`), with any white space around its fields.
    static std::optional<DateTime> TryParseExact(std::string_view text, std::string_view format);

    /// Reads "2020-01-31", with an optional time ("T" or a space, "09:30", seconds, a fraction) and zone ("Z",
    /// "+09:00"). A time with a zone is converted to UTC.
    static std::optional<DateTime> TryParse(std::string_view text);

    /// In a format, yyyy, yy, MM, M, dd, d, HH, H, hh, h, mm, m, ss, s, f to fffffff and tt (AM or PM) are fields;
    /// anything else, and a character after a backslash, stands for itself.
    std::string ToText(std::string_view format = kIsoFormat) const;

    constexpr int64_t Ticks() const { return ticks; }
    constexpr int64_t ToUnixMilliseconds() const {
        return ticks / TimeSpan::kTicksPerMillisecond - kUnixEpochTicks / TimeSpan::kTicksPerMillisecond;
    }

    int Year() const;
    int Month() const;
    int Day() const;
    constexpr int Hour() const { return TimeOfDay().Hours(); }
    constexpr int Minute() const { return TimeOfDay().Minutes(); }
    constexpr int Second() const { return TimeOfDay().Seconds(); }
    constexpr int Millisecond() const { return TimeOfDay().Milliseconds(); }
    constexpr DayOfWeek Weekday() const { return static_cast<DayOfWeek>((ticks / TimeSpan::kTicksPerDay + 1) % 7); }

    /// The midnight that began this day.
    constexpr DateTime Date() const { return *this - TimeOfDay(); }
    constexpr TimeSpan TimeOfDay() const { return TimeSpan::FromTicks(ticks % TimeSpan::kTicksPerDay); }

    constexpr DateTime AddMilliseconds(double count) const { return *this + TimeSpan::FromMilliseconds(count); }
    constexpr DateTime AddSeconds(double count) const { return *this + TimeSpan::FromSeconds(count); }
    constexpr DateTime AddMinutes(double count) const { return *this + TimeSpan::FromMinutes(count); }
    constexpr DateTime AddHours(double count) const { return *this + TimeSpan::FromHours(count); }
    constexpr DateTime AddDays(double count) const { return *this + TimeSpan::FromDays(count); }

    constexpr DateTime operator+(TimeSpan span) const { return FromTicks((TimeSpan::FromTicks(ticks) + span).Ticks()); }
    constexpr DateTime operator-(TimeSpan span) const { return *this + -span; }
    constexpr TimeSpan operator-(DateTime earlier) const { return TimeSpan::FromTicks(ticks - earlier.ticks); }
    constexpr DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
    constexpr DateTime& operator-=(TimeSpan span) { return *this = *this - span; }
    constexpr auto operator<=>(const DateTime&) const = default;

private:
    static constexpr int64_t kUnixEpochTicks = 719'162 * TimeSpan::kTicksPerDay;
    static constexpr int64_t kMaxTicks = 3'652'059 * TimeSpan::kTicksPerDay - 1;

    int64_t ticks = 0;
};

/// How far the system's zone is ahead of UTC at that moment.
TimeSpan LocalOffsetAt(DateTime utc);

}  // namespace duelgate
