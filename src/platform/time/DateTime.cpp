/*
 * Builds, reads and prints dates that are counted in ticks from the first day of year 1. Reading
 * fills a `Parts` through a `Scanner`, and `Parts::ToDate` is the one place that checks the fields
 * and turns them into ticks; the constructor uses it too. `ReadFormat` cuts a format into tokens
 * that both `TryParseExact` and `ToText` follow. The scanner only notes a failure and goes on, so
 * its result counts only after `TookAll`.
 */
#include "platform/time/DateTime.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <stdexcept>
#include <vector>

#include "platform/text/Format.h"
#include "platform/text/Text.h"

namespace duelgate {
namespace {

constexpr std::chrono::sys_days kFirstDay = std::chrono::year(1) / 1 / 1;
constexpr int kFractionDigits = 7;
constexpr int kTwoDigitYearsFrom = 2000;

std::chrono::year_month_day CalendarOf(DateTime date) {
    // The division drops the time of day, and the calendar turns the number of days into year,
    // month and day.
    return kFirstDay + std::chrono::days(date.Ticks() / TimeSpan::kTicksPerDay);
}

bool Within(int value, int first, int last) {
    return value >= first && value <= last;
}

// The defaults are midnight on the first day of year 1, so a field that the format or text leaves
// out keeps that value.
struct Parts {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int64_t fractionTicks = 0;

    std::optional<DateTime> ToDate() const {
        // The ranges come first because chrono's month and day do not keep values far outside
        // their range.
        if (!Within(year, 1, 9999) || !Within(month, 1, 12) || !Within(day, 1, 31) || !Within(hour, 0, 23) ||
            !Within(minute, 0, 59) || !Within(second, 0, 59)) {
            return std::nullopt;
        }
        const auto calendar = std::chrono::year(year) / month / day;
        // Catches days that the month lacks, such as 31 April or 29 February outside a leap year.
        if (!calendar.ok() || fractionTicks < 0 || fractionTicks >= TimeSpan::kTicksPerSecond) return std::nullopt;
        // Whole days, then seconds, then the fraction: 0001-01-02 01:00:00 is 1 day plus (1 * 60 +
        // 0) * 60 = 3600 seconds.
        return DateTime::FromTicks((std::chrono::sys_days(calendar) - kFirstDay).count() * TimeSpan::kTicksPerDay +
                                   ((hour * 60 + minute) * 60 + second) * TimeSpan::kTicksPerSecond + fractionTicks);
    }
};

/// A field of a format, such as "MM", or with no width a character that stands for itself.
struct Token {
    char letter;
    int width = 0;
};

std::vector<Token> ReadFormat(std::string_view format) {
    std::vector<Token> tokens;
    for (size_t at = 0; at < format.size();) {
        const char letter = format[at];
        if (Text::Contains("yMdHhmsft", letter)) {
            // A field is a run of one letter, cut at seven, so "MMdd" gives two tokens of width 2.
            // The cap also keeps a number that is read by its width within an `int`.
            const size_t end = std::min({format.find_first_not_of(letter, at), format.size(), at + kFractionDigits});
            tokens.push_back({letter, static_cast<int>(end - at)});
            at = end;
        } else {
            // A backslash makes the next character stand for itself, even a field letter; at the
            // very end of the format it stands for itself.
            if (letter == '\\' && at + 1 < format.size()) ++at;
            tokens.push_back({format[at++]});
        }
    }
    return tokens;
}

std::string Print(DateTime date, Token token) {
    // The width is a minimum: "M" prints 3 or 12, "MM" prints 03 or 12.
    const auto digits = [token](int value) { return Text::PadLeft(std::to_string(value), token.width, '0'); };
    if (token.width == 0) return std::string(1, token.letter);
    switch (token.letter) {
        case 'y': return digits(token.width <= 2 ? date.Year() % 100 : date.Year());
        case 'M': return digits(date.Month());
        case 'd': return digits(date.Day());
        case 'H': return digits(date.Hour());
        // Hours 0 and 12 print as 12, and 13 gives (13 + 11) % 12 + 1 = 1.
        case 'h': return digits((date.Hour() + 11) % 12 + 1);
        case 'm': return digits(date.Minute());
        case 's': return digits(date.Second());
        // Prints all seven digits and cuts them, without rounding: 1239999 ticks as "fff" is 123.
        case 'f': return Format("{0:D7}", date.Ticks() % TimeSpan::kTicksPerSecond).substr(0, token.width);
        default: return date.Hour() < 12 ? "AM" : "PM";
    }
}

/// Takes pieces off the front of a text, and remembers whether one was missing.
class Scanner {
public:
    explicit Scanner(std::string_view text) : rest(text) {}

    bool Accept(char letter) {
        if (!rest.starts_with(letter)) return false;
        rest.remove_prefix(1);
        return true;
    }

    // `Accept` runs even after an earlier failure, and a failure once noted stays.
    void Expect(char letter) { failed |= !Accept(letter); }
    void SkipSpace() { rest.remove_prefix(std::min(rest.find_first_not_of(" \t\r\n"), rest.size())); }

    int Number(size_t minDigits, size_t maxDigits) {
        int value = 0;
        for (const char digit : Digits(minDigits, maxDigits)) value = value * 10 + (digit - '0');
        return value;
    }

    int64_t FractionTicks(size_t minDigits, size_t maxDigits) {
        // Seven digits are read directly as ticks: "5" becomes "5000000", and digits past the
        // seventh are dropped. With no digits the padding alone gives 0, so `stoi` has something
        // to read.
        return std::stoi(Text::PadRight(Digits(minDigits, maxDigits).substr(0, kFractionDigits), kFractionDigits, '0'));
    }

    bool TookAll() const { return !failed && rest.empty(); }

private:
    std::string_view Digits(size_t minDigits, size_t maxDigits) {
        // Taking at most `maxDigits` lets fields stand without separators: "20240115" as
        // "yyyyMMdd" splits into 2024, 01 and 15.
        const std::string_view digits = rest.substr(0, std::min(rest.find_first_not_of("0123456789"), maxDigits));
        failed |= digits.size() < minDigits;
        rest.remove_prefix(digits.size());
        return digits;
    }

    std::string_view rest;
    bool failed = false;
};

void ScanField(Scanner& scanner, Token token, Parts& parts) {
    // "M" takes one or two digits, "MM" exactly two and "yyyy" exactly four.
    const auto number = [&] { return scanner.Number(token.width, std::max(token.width, 2)); };
    switch (token.letter) {
        case 'y': parts.year = number() + (token.width <= 2 ? kTwoDigitYearsFrom : 0); break;
        case 'M': parts.month = number(); break;
        case 'd': parts.day = number(); break;
        case 'H': parts.hour = number(); break;
        case 'h': {
            const int hour = number();
            // Adds to the hour because the PM mark may have been read already. "1 PM" goes 0, 1,
            // 13 and "PM 1" goes 0, 12, 13; a 12 adds nothing, so "12 AM" is 0 and "12 PM" is 12.
            parts.hour += hour == 12 ? 0 : hour;
            break;
        }
        case 'm': parts.minute = number(); break;
        case 's': parts.second = number(); break;
        case 'f': parts.fractionTicks = scanner.FractionTicks(token.width, token.width); break;
        default:
            if (!scanner.Accept('A')) {
                scanner.Expect('P');
                if (parts.hour < 12) parts.hour += 12;
            }
            scanner.Expect('M');
    }
}

TimeSpan ScanZone(Scanner& scanner) {
    if (scanner.Accept('Z')) return {};
    // No sign means no zone, which leaves the offset at zero and takes nothing from the text.
    const int sign = scanner.Accept('+') ? 1 : scanner.Accept('-') ? -1 : 0;
    if (sign == 0) return {};
    const int hours = scanner.Number(2, 2);
    // The minutes must follow a colon but are optional without one: "+09:30", "+0930" and "+09"
    // all pass.
    const int minutes = scanner.Number(scanner.Accept(':') ? 2 : 0, 2);
    return TimeSpan::FromMinutes(sign * (hours * 60 + minutes));
}

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    const auto date =
        Parts{year, month, day, hour, minute, second, millisecond * TimeSpan::kTicksPerMillisecond}.ToDate();
    if (!date) {
        throw std::out_of_range(Format("There is no date {0}-{1}-{2} {3}:{4}:{5}.{6:D3}.", year, month, day, hour,
                                       minute, second, millisecond));
    }
    ticks = date->ticks;
}

std::optional<DateTime> DateTime::TryParseExact(std::string_view text, std::string_view format) {
    Scanner scanner(text);
    Parts parts;
    for (const Token token : ReadFormat(format)) {
        // White space is skipped before every token, so a blank in the format asks for nothing and
        // the text may have extra blanks between fields.
        scanner.SkipSpace();
        if (token.width > 0) {
            ScanField(scanner, token, parts);
        } else if (token.letter != ' ') {
            scanner.Expect(token.letter);
        }
    }
    scanner.SkipSpace();
    return scanner.TookAll() ? parts.ToDate() : std::nullopt;
}

std::optional<DateTime> DateTime::TryParse(std::string_view text) {
    // The scanner only views this copy, so it must live until the end of the method.
    const std::string trimmed = Text::Trim(text);
    Scanner scanner(trimmed);
    Parts parts;
    parts.year = scanner.Number(4, 4);
    scanner.Expect('-');
    parts.month = scanner.Number(1, 2);
    scanner.Expect('-');
    parts.day = scanner.Number(1, 2);

    TimeSpan zone;
    // The time is optional, and a zone is looked for only after one. A date alone means midnight.
    if (scanner.Accept('T') || scanner.Accept(' ')) {
        parts.hour = scanner.Number(1, 2);
        scanner.Expect(':');
        parts.minute = scanner.Number(2, 2);
        if (scanner.Accept(':')) {
            parts.second = scanner.Number(2, 2);
            if (scanner.Accept('.')) parts.fractionTicks = scanner.FractionTicks(1, trimmed.size());
        }
        zone = ScanZone(scanner);
    }
    const auto date = parts.ToDate();
    // The zone is how far local time is ahead, so it is subtracted: 09:00+09:00 becomes 00:00 UTC.
    return date && scanner.TookAll() ? std::optional(*date - zone) : std::nullopt;
}

std::string DateTime::ToText(std::string_view format) const {
    std::string text;
    for (const Token token : ReadFormat(format)) text += Print(*this, token);
    return text;
}

int DateTime::Year() const {
    return static_cast<int>(CalendarOf(*this).year());
}

int DateTime::Month() const {
    return static_cast<int>(static_cast<unsigned>(CalendarOf(*this).month()));
}

int DateTime::Day() const {
    return static_cast<int>(static_cast<unsigned>(CalendarOf(*this).day()));
}

TimeSpan LocalOffsetAt(DateTime utc) {
    const std::time_t seconds = utc.ToUnixMilliseconds() / 1000;
    std::tm local{};
    // `localtime_r` need not look at the time zone setting by itself, so it is read here.
    tzset();
    // The offset is that of the given moment, daylight saving included, in seconds east of UTC. If
    // the conversion fails, it is zero.
    return localtime_r(&seconds, &local) ? TimeSpan::FromSeconds(static_cast<double>(local.tm_gmtoff)) : TimeSpan();
}

}  // namespace duelgate
