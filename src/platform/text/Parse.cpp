/*
 * Reads booleans, numbers and enumerators from whole texts, giving nullopt for what does not fit,
 * while RefuseText turns a refusal into an exception.
 */
#include "platform/text/Parse.h"

#include <charconv>
#include <cmath>

#include "platform/text/Format.h"
#include "platform/text/Text.h"

namespace duelgate::detail {
namespace {

template <class T>
std::optional<T> ParseNumber(std::string_view text) {
    std::string digits = Text::Trim(text);
    // from_chars takes no plus sign, so one is removed. "+-5" keeps its plus and is refused.
    if (digits.starts_with('+') && !digits.starts_with("+-")) digits.erase(0, 1);
    T value{};
    const char* const last = digits.data() + digits.size();
    const auto [end, error] = std::from_chars(digits.data(), last, value);
    // Comparing end with last refuses leftovers, as in "12abc". from_chars also reads "inf" and
    // "nan", which the isfinite test turns away.
    if (error != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

std::optional<bool> ParseBool(std::string_view text) {
    const std::string word = Text::ToLower(Text::Trim(text));
    if (word != "true" && word != "false") return std::nullopt;
    return word == "true";
}

std::optional<int64_t> ParseInteger(std::string_view text) {
    return ParseNumber<int64_t>(text);
}

std::optional<float> ParseFloat(std::string_view text) {
    return ParseNumber<float>(text);
}

std::optional<double> ParseDouble(std::string_view text) {
    return ParseNumber<double>(text);
}

std::optional<int32_t> ParseEnum(std::string_view text, const EnumTable& table) {
    // A lone integer is accepted without a look at the table. In a list each part must be a name,
    // so "1,2" is refused.
    if (const auto number = ParseNumber<int32_t>(text)) return number;
    int32_t bits = 0;
    for (const std::string& name : Text::Split(text, ',')) {
        const auto value = table.ValueOf(Text::Trim(name));
        if (!value) return std::nullopt;
        bits |= *value;
    }
    return bits;
}

void RefuseText(std::string_view text, std::string_view expected) {
    throw FormatError(Format("Expected {0}, found \"{1}\".", expected, text));
}

}  // namespace duelgate::detail
