/*
 * Checks calendar dates and time spans: arithmetic, formatting, strict and lenient parsing, and
 * the offset of the local zone. Arithmetic that leaves the range stops at its ends, whereas
 * constructing an impossible date throws. Failed parsing gives an empty result.
 */
#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/time/DateTime.h"

namespace duelgate {
namespace {

TEST(Dates, KnowTheCalendar) {
    // An hour before midnight on 28 February of a leap year, so adding one hour must land on the
    // 29th.
    const DateTime date(2020, 2, 28, 23, 5, 6, 754);
    EXPECT_EQ(date.AddHours(1).ToText(), "2020-02-29T00:05:06.754Z");
    // The backslashes make "a" and "t" literal; a bare "t" belongs to the AM/PM marker.
    EXPECT_EQ(date.ToText("yy/M/d \\a\\t h:mm tt"), "20/2/28 at 11:05 PM");
    EXPECT_EQ(date.Weekday(), DayOfWeek::Friday);
    EXPECT_EQ(date.Date(), DateTime(2020, 2, 28));
    EXPECT_EQ(DateTime::FromUnixMilliseconds(1582931106754), date);
    EXPECT_EQ(date.ToUnixMilliseconds(), 1582931106754);
    // 2100 is divisible by 100 but not by 400, so it has no 29 February.
    EXPECT_THROW(DateTime(2100, 2, 29), std::out_of_range);
}

TEST(Dates, StopAtTheEndsOfTheRange) {
    EXPECT_EQ(DateTime().AddDays(-1).ToText(), "0001-01-01T00:00:00.000Z");
    EXPECT_EQ(DateTime(2020, 1, 1).AddSeconds(INFINITY).ToText(), "9999-12-31T23:59:59.999Z");
    // INT64_MIN cannot be negated, so this difference cannot be computed by adding the opposite
    // span.
    EXPECT_EQ(DateTime::Max() - TimeSpan::FromTicks(INT64_MIN), DateTime::Max());
    EXPECT_EQ(TimeSpan::FromSeconds(NAN), TimeSpan());
}

TEST(Dates, AreParsedExactly) {
    const auto parse = [](const char* text) { return DateTime::TryParseExact(text, DateTime::kIsoFormat); };
    // Blanks around and between the parts are tolerated, but the number of digits is not: "5" for
    // the month is refused below.
    EXPECT_EQ(parse(" 1994-05-17T 13:05:06.754Z\n"), DateTime(1994, 5, 17, 13, 5, 6, 754));
    EXPECT_EQ(DateTime::TryParseExact("20/2/8 12:30 PM", "yy/M/d h:mm tt"), DateTime(2020, 2, 8, 12, 30));
    for (const char* text : {"", "1994-05-17", "1994-5-17T13:05:06.754Z", "1994-02-30T13:05:06.754Z",
                             "1994-05-17T24:05:06.754Z", "0000-05-17T13:05:06.754Z", "1994-05-17T13:05:06.754Zx"}) {
        EXPECT_EQ(parse(text), std::nullopt) << text;
    }
}

TEST(Dates, AreParsedInAnyIsoForm) {
    // Every text means the same midnight in UTC: 09:00 at +09:00, or 20:30 the day before at
    // -03:30. The 99 nanoseconds are less than one tick of 100 and are dropped.
    for (const char* text : {"2020-01-31", "2020-01-31 00:00", "2020-01-31T00:00:00.000000099Z",
                             "2020-01-31T09:00:00+09:00", "2020-01-30T20:30:00-0330"}) {
        EXPECT_EQ(DateTime::TryParse(text), DateTime(2020, 1, 31)) << text;
    }
    for (const char* text : {"", "2020", "2020-01-31T", "2020-01-31T00:00:00.", "2020-13-01"}) {
        EXPECT_EQ(DateTime::TryParse(text), std::nullopt) << text;
    }
}

TEST(Dates, FollowTheSystemZone) {
    // In a process of its own, because the zone is global.
    const auto hoursAhead = [](int month) {
        setenv("TZ", "Europe/Berlin", 1);
        // The offset travels back as the exit code of the child: 1 hour in winter, 2 in summer.
        std::_Exit(LocalOffsetAt(DateTime(2020, month, 1)).Hours());
    };
    EXPECT_EXIT(hoursAhead(1), testing::ExitedWithCode(1), "");
    EXPECT_EXIT(hoursAhead(7), testing::ExitedWithCode(2), "");
}

TEST(TimeSpans, SplitIntoSignedParts) {
    // The difference is minus one day, 2 hours, 30 minutes and 4.5 seconds. Hours gives only the
    // signed part, -2, while TotalSeconds covers it all: 86400 + 9004.5 = 95404.5.
    const TimeSpan span = DateTime(2020, 1, 1) - DateTime(2020, 1, 2, 2, 30, 4, 500);
    EXPECT_EQ(span.ToText(), "-1.02:30:04.5000000");
    EXPECT_EQ(span.Hours(), -2);
    EXPECT_EQ(span.TotalSeconds(), -95404.5);
    EXPECT_EQ(TimeSpan::FromSeconds(-95404.5), span);
}

}  // namespace
}  // namespace duelgate
