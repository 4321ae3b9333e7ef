/*
 * Prints integers and reals by a short format string. A number is first turned into decimal digits
 * with a point position, the format is read into a layout, and Print rounds the digits and lays
 * them out. Integers handle the D and X letters before that shared path, so a real given one of
 * them ends in the FormatError of ReadLayout. Reals with an empty format go straight to the
 * formatting library.
 */
#include "platform/text/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <fmt/core.h>

#include "platform/text/FormatError.h"

namespace duelgate {
namespace {

// Significant digits taken from a real before the layout rounds it. They hide the noise of the
// binary form: 0.1f widened to double is 0.100000001..., which at 7 digits is 0.1 again.
constexpr int kFloatDigits = 7;
constexpr int kDoubleDigits = 15;
constexpr int kDefaultDecimals = 2;

/// The number 0.digits × 10^point. Rounding works on these digits, so 2.675 is a half whatever its binary form.
struct Decimal {
    bool negative = false;
    std::string digits;
    int point = 0;

    // Positions outside the stored digits read as zero, which supplies leading and trailing
    // padding.
    char DigitAt(int index) const { return index >= 0 && index < std::ssize(digits) ? digits[index] : '0'; }
    bool IsZero() const { return digits.find_first_not_of('0') == digits.npos; }

    // Keeps point + decimals digits and rounds by the first one dropped. For 2.675 at 2 decimals,
    // three digits stay, the 5 rounds up, and "267" becomes "268". If kept is negative, the number
    // lies below half a unit of the last decimal and becomes zero.
    void Round(int decimals) {
        const int kept = point + decimals;
        if (kept >= std::ssize(digits)) return;
        const bool up = DigitAt(kept) >= '5';
        digits.resize(std::max(kept, 0));
        if (!up) return;
        // Nines that carry turn into zeros, which DigitAt supplies, so they are simply cut off. If
        // nothing is left, the carry makes a new leading digit: 9.996 at 2 decimals keeps "999",
        // becomes "1" with the point moved from 1 to 2, and prints as 10.00.
        digits.erase(digits.find_last_not_of('9') + 1);
        if (digits.empty()) {
            digits = "1";
            ++point;
        } else {
            ++digits.back();
        }
    }
};

struct Layout {
    int minWholeDigits = 1;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouped = false;
    std::string_view prefix;
    std::string_view suffix;
};

/// A format such as "D2".
struct LetterFormat {
    char letter;
    std::optional<int> count;
};

std::optional<LetterFormat> ReadLetterFormat(std::string_view format) {
    // One letter and at most two digits, so stoi cannot overflow. Longer formats are left to be
    // read as pictures.
    if (format.empty() || format.size() > 3 || format.find_first_not_of("0123456789", 1) != format.npos) return {};
    const char letter = format[0];
    if ((letter < 'A' || letter > 'Z') && (letter < 'a' || letter > 'z')) return {};
    if (format.size() == 1) return LetterFormat{letter};
    return LetterFormat{letter, std::stoi(std::string(format.substr(1)))};
}

// For "#,0.0##" the whole part is "#,0" and the fraction "0##": at least one whole digit, one to
// three decimals, grouped. A format that has the letter form is not tried as a picture, so an
// unknown letter falls through to the throw.
Layout ReadLayout(std::string_view format) {
    if (const auto named = ReadLetterFormat(format)) {
        const bool grouped = named->letter == 'N' || named->letter == 'n';
        const int decimals = named->count.value_or(kDefaultDecimals);
        if (grouped || named->letter == 'F' || named->letter == 'f') return {1, decimals, decimals, grouped};
    } else if (const size_t begin = format.find_first_of("0#."); begin != format.npos) {
        const size_t end = std::min(format.find_first_not_of("0#.,", begin), format.size());
        const std::string_view picture = format.substr(begin, end - begin);
        const std::string_view whole = picture.substr(0, picture.find('.'));
        const std::string_view fraction = picture.substr(std::min(whole.size() + 1, picture.size()));
        // From the first 0 on, each digit place is forced, even one written as #; commas are not
        // counted. Thus "0,000" forces four digits and "#,##0" one.
        const std::string_view forced = whole.substr(std::min(whole.find('0'), whole.size()));
        return {.minWholeDigits = static_cast<int>(std::ssize(forced) - std::ranges::count(forced, ',')),
                .minDecimals = static_cast<int>(fraction.rfind('0') + 1),
                .maxDecimals = static_cast<int>(fraction.size()),
                .grouped = whole.find(',') != whole.npos,
                .prefix = format.substr(0, begin),
                .suffix = format.substr(end)};
    }
    throw FormatError(fmt::format("\"{}\" is no format for this number.", format));
}

std::string Print(Decimal number, const Layout& layout) {
    // The shift comes before rounding, so that decimals count in the percentage: 0.125 with "0.0%"
    // gives "12.5%".
    if (layout.suffix.starts_with('%')) number.point += 2;
    number.Round(layout.maxDecimals);
    // Tested after rounding, so -0.001 at two decimals prints as "0.00" without a minus sign.
    if (number.IsZero()) number = {};

    std::string text = number.negative ? "-" : "";
    text += layout.prefix;
    // left counts the whole digits still to print, and the index is negative while padding. In
    // 1234 the comma follows the 1, where left is 4.
    for (int left = std::max(number.point, layout.minWholeDigits); left > 0; --left) {
        text += number.DigitAt(number.point - left);
        if (layout.grouped && left > 1 && left % 3 == 1) text += ',';
    }

    // Drops trailing zeros among the optional decimals, but not below minDecimals.
    int decimals = layout.maxDecimals;
    while (decimals > layout.minDecimals && number.DigitAt(number.point + decimals - 1) == '0') --decimals;
    if (decimals > 0) text += '.';
    for (int index = 0; index < decimals; ++index) text += number.DigitAt(number.point + index);
    return text += layout.suffix;
}

std::string FormatReal(double number, int precision, std::string_view format) {
    if (std::isnan(number)) return "NaN";
    if (std::isinf(number)) return number < 0 ? "-Infinity" : "Infinity";
    if (format.empty()) return number == 0 ? "0" : fmt::format("{:.{}G}", number, precision);

    // Scientific form has one digit, a dot, precision - 1 digits, then "e" and the exponent. The
    // exponent therefore starts at precision + 2, and gains 1 because Decimal reads its digits as
    // 0.digits: 2.675 has exponent 0 and point 1.
    const std::string scientific = fmt::format("{:.{}e}", std::abs(number), precision - 1);
    const Decimal decimal{.negative = number < 0,
                          .digits = scientific[0] + scientific.substr(2, precision - 1),
                          .point = std::stoi(scientific.substr(precision + 2)) + 1};
    return Print(decimal, ReadLayout(format));
}

}  // namespace

std::string FormatNumber(int64_t number, std::string_view format) {
    if (format.empty()) return std::to_string(number);

    // The sign is cut from the text instead of negating the number, which would overflow for the
    // smallest int64_t.
    const std::string digits = std::to_string(number).substr(number < 0 ? 1 : 0);
    const Decimal decimal{number < 0, digits, static_cast<int>(digits.size())};
    if (const auto named = ReadLetterFormat(format)) {
        const int width = std::max(named->count.value_or(1), 1);
        // Negative values that fit 32 bits show their 32-bit pattern, so -1 gives FFFFFFFF;
        // smaller ones show 64 bits.
        const uint64_t bits = number < 0 && number >= INT32_MIN ? static_cast<uint32_t>(number) : number;
        if (named->letter == 'D' || named->letter == 'd') return Print(decimal, {.minWholeDigits = width});
        if (named->letter == 'X') return fmt::format("{:0{}X}", bits, width);
        if (named->letter == 'x') return fmt::format("{:0{}x}", bits, width);
    }
    return Print(decimal, ReadLayout(format));
}

std::string FormatNumber(float number, std::string_view format) {
    return FormatReal(number, kFloatDigits, format);
}

std::string FormatNumber(double number, std::string_view format) {
    return FormatReal(number, kDoubleDigits, format);
}

}  // namespace duelgate
