/*
 * Holds pictures as premultiplied pixels and converts at the borders: Decode() multiplies the
 * colours by their opacity, and EncodePng() divides them again. Pasting and scaling work on the
 * premultiplied values directly. Pixel access goes through IndexOf(), which checks the range,
 * except where a whole buffer is walked.
 */
#include "platform/render/Bitmap.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <stdexcept>

#include <stb_image.h>
#include <stb_image_resize.h>
#include <stb_image_write.h>

#include "platform/math/Scalar.h"

namespace duelgate {
namespace {

constexpr int kChannels = 4;
constexpr int kAlphaChannel = 3;
constexpr int kLongestDecodedSidePixels = 8192;

uint8_t Multiplied(int channel, int alpha) {
    return static_cast<uint8_t>((channel * alpha + 127) / 255);
}

// Undoes Multiplied() up to rounding: 200 at opacity 128 is stored as 100 and comes back as 199.
// The cap catches a colour above its opacity.
uint8_t Divided(int channel, int alpha) {
    return static_cast<uint8_t>(alpha == 0 ? 0 : std::min(255, (channel * 255 + alpha / 2) / alpha));
}

}  // namespace

Pixel Pixel::Of(Color color) {
    // The opacity is part of the scale, so byte(1) yields the opacity itself. White at 0.5 gives
    // 128 in all four channels.
    const float scale = Saturate(color.a) * 255;
    const auto byte = [&](float channel) { return static_cast<uint8_t>(Truncate(Saturate(channel) * scale + 0.5f)); };
    return {byte(color.r), byte(color.g), byte(color.b), byte(1)};
}

Bitmap::Bitmap(Vec2i size, Pixel fill)
    : size(glm::max(size, Vec2i(0))), pixels(static_cast<size_t>(this->size.x) * this->size.y, fill) {}

std::optional<Bitmap> Bitmap::Decode(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > INT_MAX) return std::nullopt;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    Vec2i size{0};
    // Reads just the size first, so that an overlong picture is refused before memory for its
    // pixels is taken.
    if (!stbi_info_from_memory(data, length, &size.x, &size.y, nullptr)) return std::nullopt;
    if (std::max(size.x, size.y) > kLongestDecodedSidePixels) return std::nullopt;
    // Asks for four channels whatever the file holds; a picture without opacity comes out opaque.
    const std::unique_ptr<stbi_uc, void (*)(void*)> decoded(
        stbi_load_from_memory(data, length, &size.x, &size.y, nullptr, kChannels), stbi_image_free);
    if (!decoded) return std::nullopt;

    Bitmap bitmap(size);
    const stbi_uc* in = decoded.get();
    for (Pixel& pixel : bitmap.pixels) {
        pixel = {Multiplied(in[0], in[3]), Multiplied(in[1], in[3]), Multiplied(in[2], in[3]), in[3]};
        in += kChannels;
    }
    return bitmap;
}

std::string Bitmap::EncodePng() const {
    if (IsEmpty()) return {};
    // PNG stores colours that are not multiplied, so a copy is converted and the bitmap stays as
    // it is.
    std::vector<Pixel> plain = pixels;
    for (Pixel& p : plain) p = {Divided(p.r, p.a), Divided(p.g, p.a), Divided(p.b, p.a), p.a};

    std::string png;
    const auto append = [](void* text, void* data, int length) {
        static_cast<std::string*>(text)->append(static_cast<const char*>(data), length);
    };
    if (!stbi_write_png_to_func(append, &png, size.x, size.y, kChannels, plain.data(), 0)) throw std::bad_alloc();
    return png;
}

void Bitmap::Paste(const Bitmap& other, Vec2i corner) {
    // Clips to both pictures. At corner x = -1, a picture 4 wide fills columns 0 to 2 from its own
    // columns 1 to 3.
    const Vec2i from = glm::max(corner, Vec2i(0));
    const Vec2i to = glm::min(corner + other.size, size);
    // The loop covers an empty height by itself, but an empty width would still look up a pixel
    // outside the picture.
    if (from.x >= to.x) return;
    for (int y = from.y; y < to.y; ++y) {
        std::copy_n(&other.pixels[other.IndexOf(from.x - corner.x, y - corner.y)], to.x - from.x, &At(from.x, y));
    }
}

Bitmap Bitmap::Resized(Vec2i newSize) const {
    if (newSize == size) return *this;
    Bitmap resized(newSize);
    if (IsEmpty() || resized.IsEmpty()) return resized;
    stbir_resize_uint8_generic(reinterpret_cast<const uint8_t*>(pixels.data()), size.x, size.y, 0,
                               reinterpret_cast<uint8_t*>(resized.pixels.data()), newSize.x, newSize.y, 0, kChannels,
                               kAlphaChannel, STBIR_FLAG_ALPHA_PREMULTIPLIED, STBIR_EDGE_CLAMP, STBIR_FILTER_CATMULLROM,
                               STBIR_COLORSPACE_LINEAR, nullptr);
    // The filter overshoots at sharp edges, and a colour above its opacity would glow.
    for (Pixel& p : resized.pixels) p = {std::min(p.r, p.a), std::min(p.g, p.a), std::min(p.b, p.a), p.a};
    return resized;
}

size_t Bitmap::IndexOf(int x, int y) const {
    if (x < 0 || y < 0 || x >= size.x || y >= size.y) throw std::out_of_range("The pixel lies outside the picture.");
    // Widened before multiplying, so a large picture does not overflow int.
    return static_cast<size_t>(y) * size.x + x;
}

}  // namespace duelgate
