#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace duelgate {

/// Red, green, blue and opacity, each from 0 to 1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

    /// Reads "#RGB", "#RRGGBB", "#RRGGBBAA" or a name such as "red".
    static std::optional<Color> Parse(std::string_view text);

    /// "RRGGBBAA" in upper case.
    std::string ToHex() const;

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Color operator*(Color other) const { return {r * other.r, g * other.g, b * other.b, a * other.a}; }
    bool operator==(const Color&) const = default;
};

inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kBlack{0, 0, 0, 1};
inline constexpr Color kClear{0, 0, 0, 0};

/// The blend of each channel, with `t` limited to 0..1.
Color Lerp(Color from, Color to, float t);

}  // namespace duelgate
