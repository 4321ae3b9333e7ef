/*
 * Turns text into colors and back, and blends them. `Parse` sends hex input and the digits of a
 * matching name through `FromDigits`, so both follow one set of rules. `ToHex` writes no '#',
 * which has to be put in front before `Parse` can read the result.
 */
#include "platform/math/Color.h"

#include <algorithm>
#include <charconv>

#include <fmt/core.h>

#include "platform/math/Scalar.h"

namespace duelgate {
namespace {

struct NamedColor {
    std::string_view name;
    std::string_view digits;
};

constexpr NamedColor kNamedColors[] = {
    {"aqua", "00FFFF"},   {"black", "000000"},     {"blue", "0000FF"},    {"brown", "A52A2A"},   {"clear", "00000000"},
    {"cyan", "00FFFF"},   {"darkblue", "00008B"},  {"fuchsia", "FF00FF"}, {"gray", "808080"},    {"green", "008000"},
    {"grey", "808080"},   {"lightblue", "ADD8E6"}, {"lime", "00FF00"},    {"magenta", "FF00FF"}, {"maroon", "800000"},
    {"navy", "000080"},   {"olive", "808000"},     {"orange", "FFA500"},  {"purple", "800080"},  {"red", "FF0000"},
    {"silver", "C0C0C0"}, {"teal", "008080"},      {"white", "FFFFFF"},   {"yellow", "FFFF00"},
};

std::optional<Color> FromDigits(std::string_view digits) {
    if (digits.size() != 3 && digits.size() != 6 && digits.size() != 8) return std::nullopt;
    uint32_t bits = 0;
    const char* const end = digits.data() + digits.size();
    // Parsing stops at the first character that is not a hex digit, so "12G" is refused. Eight
    // digits at most always fit the 32 bits.
    if (std::from_chars(digits.data(), end, bits, 16).ptr != end) return std::nullopt;

    // Times 0x11 repeats a digit: F80 gives FF, 88 and 00.
    if (digits.size() == 3) return Color::FromBytes((bits >> 8) * 0x11, (bits >> 4 & 0xF) * 0x11, (bits & 0xF) * 0x11);
    // Six digits become opaque: FFA500 turns into FFA500FF.
    if (digits.size() == 6) bits = bits << 8 | 0xFF;
    return Color::FromBytes(bits >> 24, bits >> 16, bits >> 8, bits);
}

char LowerCase(char letter) {
    return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
}

// Limiting first keeps the result to two hex digits: 1.5 gives 255 and NaN gives 0.
int ByteOf(float channel) {
    return RoundHalfAway(Saturate(channel) * 255);
}

}  // namespace

std::optional<Color> Color::Parse(std::string_view text) {
    if (text.starts_with('#')) return FromDigits(text.substr(1));
    for (const auto& [name, digits] : kNamedColors) {
        // Only the text is lowered, so names in the table must be in lower case.
        if (std::ranges::equal(text, name, {}, LowerCase)) return FromDigits(digits);
    }
    return std::nullopt;
}

std::string Color::ToHex() const {
    return fmt::format("{:02X}{:02X}{:02X}{:02X}", ByteOf(r), ByteOf(g), ByteOf(b), ByteOf(a));
}

Color Lerp(Color from, Color to, float t) {
    return {Lerp(from.r, to.r, t), Lerp(from.g, to.g, t), Lerp(from.b, to.b, t), Lerp(from.a, to.a, t)};
}

}  // namespace duelgate
