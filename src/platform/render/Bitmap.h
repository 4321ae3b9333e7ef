#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector.h"

namespace duelgate {

/// Red, green and blue are already multiplied by the opacity, so that blending and scaling leave no dark fringe.
struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;

    static Pixel Of(Color color);
    bool operator==(const Pixel&) const = default;
};

/// A picture in memory, top row first.
class Bitmap {
public:
    Bitmap() = default;
    explicit Bitmap(Vec2i size, Pixel fill = {});

    /// Reads a PNG or JPEG; nothing if it is damaged.
    static std::optional<Bitmap> Decode(std::string_view bytes);
    std::string EncodePng() const;

    Vec2i Size() const { return size; }
    bool IsEmpty() const { return pixels.empty(); }

    /// Throws `std::out_of_range` outside the picture.
    Pixel& At(int x, int y) { return pixels[IndexOf(x, y)]; }
    Pixel At(int x, int y) const { return pixels[IndexOf(x, y)]; }

    std::span<Pixel> Pixels() { return pixels; }
    std::span<const Pixel> Pixels() const { return pixels; }

    /// Copies another picture in, with its upper left corner at `corner`. What does not fit is left out.
    void Paste(const Bitmap& other, Vec2i corner);

    /// Smoothly scaled.
    Bitmap Resized(Vec2i newSize) const;

private:
    size_t IndexOf(int x, int y) const;

    Vec2i size{0};
    std::vector<Pixel> pixels;
};

}  // namespace duelgate
