/*
 * Fills a pattern in one pass from left to right: plain letters are copied, a doubled brace
 * becomes one, and each place is read, printed and padded. Faults end in `Refuse`, which calls
 * `Format` itself with a well-formed pattern and passes the faulty one as a value, so its braces
 * are not read again.
 */
#include "platform/text/Format.h"

#include <optional>

#include "platform/text/NumberFormat.h"
#include "platform/text/Parse.h"
#include "platform/text/Text.h"

namespace duelgate {
namespace {

// Bounds the padding that a pattern can ask for, and keeps a width safe to negate.
constexpr int kMaxWidth = 10000;

/// What stands between a pair of braces: `index[,width][:format]`.
struct Place {
    size_t index = 0;
    // Positive aligns to the right, negative to the left, and 0 adds nothing.
    int width = 0;
    std::string_view format;
};

std::optional<Place> ReadPlace(std::string_view text) {
    const size_t colon = text.find(':');
    // The colon is split off first, since a format may hold commas: "0:#,0.###" has no width,
    // while "1,2:D2" is index 1, width 2 and format "D2".
    const std::string_view head = text.substr(0, colon);
    const size_t comma = head.find(',');
    const auto index = TryParse<int>(head.substr(0, comma));
    const auto width = comma == head.npos ? 0 : TryParse<int>(head.substr(comma + 1));
    if (!index || *index < 0 || !width || *width > kMaxWidth || *width < -kMaxWidth) return std::nullopt;
    return Place{static_cast<size_t>(*index), *width, colon == text.npos ? "" : text.substr(colon + 1)};
}

std::string Print(const FormatArgument& argument, std::string_view format) {
    return std::visit(
        [format]<class T>(const T& value) -> std::string {
            // Must come before the arithmetic branch, which would take a bool as well.
            if constexpr (std::same_as<T, bool>) {
                return value ? "True" : "False";
            } else if constexpr (std::is_arithmetic_v<T>) {
                return FormatNumber(value, format);
            } else {
                return std::string(value);
            }
        },
        argument.value);
}

[[noreturn]] void Refuse(std::string_view pattern, std::string_view fault) {
    throw FormatError(Format("The pattern \"{0}\" {1}.", pattern, fault));
}

}  // namespace

std::string FormatArguments(std::string_view pattern, std::span<const FormatArgument> arguments) {
    std::string result;
    for (size_t at = 0; at < pattern.size(); ++at) {
        const char letter = pattern[at];
        if (letter != '{' && letter != '}') {
            result += letter;
            continue;
        }
        // "{{{0}}}" with 5 gives "{5}": a pair, a place, then a pair.
        if (at + 1 < pattern.size() && pattern[at + 1] == letter) {
            result += pattern[++at];
            continue;
        }

        const size_t close = pattern.find('}', at);
        if (letter == '}' || close == pattern.npos) Refuse(pattern, "has an unpaired brace");
        const auto place = ReadPlace(pattern.substr(at + 1, close - at - 1));
        if (!place) Refuse(pattern, "has a malformed place");
        if (place->index >= arguments.size()) Refuse(pattern, "needs more values than were given");

        const std::string text = Print(arguments[place->index], place->format);
        result += place->width < 0 ? Text::PadRight(text, -place->width) : Text::PadLeft(text, place->width);
        // The loop's own step then moves past the closing brace.
        at = close;
    }
    return result;
}

}  // namespace duelgate
