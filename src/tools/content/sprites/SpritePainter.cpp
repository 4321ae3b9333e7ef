/*
 * Paints a recipe's tree of layers into one bitmap. Each layer gets a bitmap of its own, where its
 * SVG, its emoji and then its inner layers are painted; the result is recoloured as a whole and
 * laid, turned and flipped, on the layer around it. librsvg and Cairo write straight into the
 * bitmaps' memory, in which colours are multiplied by their alpha.
 */
#include "tools/content/sprites/SpritePainter.h"

#include <algorithm>
#include <bit>
#include <memory>

#include <librsvg/rsvg.h>

#include "platform/math/Scalar.h"
#include "platform/text/Format.h"
#include "platform/text/Text.h"
#include "tools/content/sprites/Emoji.h"

namespace duelgate::tools {
namespace {

constexpr float kLongestLayerPixels = 8192;

using Surface = std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)>;
using Context = std::unique_ptr<cairo_t, void (*)(cairo_t*)>;

/// Cairo blends a bitmap's bytes as they are, but what it paints by itself has red and blue the other way round.
Surface SurfaceOver(Bitmap& bitmap) {
    // Cairo's ARGB32 is a 32-bit word in the machine's own byte order, so the place of alpha, and
    // the swap in PaintSvg, hold for little-endian only.
    static_assert(std::endian::native == std::endian::little);
    const Vec2i size = bitmap.Size();
    // The surface borrows the pixels, so the bitmap must outlive it and any context over it.
    return {cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(bitmap.Pixels().data()),
                                                CAIRO_FORMAT_ARGB32, size.x, size.y,
                                                size.x * static_cast<int>(sizeof(Pixel))),
            cairo_surface_destroy};
}

Context ContextOver(Bitmap& bitmap) {
    // The context keeps its own reference to the surface, which may therefore be let go here.
    return {cairo_create(SurfaceOver(bitmap).get()), cairo_destroy};
}

Vec2i WholePixels(Vec2 size) {
    // A layer of 0.3 pixels still gets 1, so no bitmap is empty.
    size = glm::clamp(size, 1.0f, kLongestLayerPixels);
    return {RoundHalfAway(size.x), RoundHalfAway(size.y)};
}

/// Loose elements get a document of the layer's size around them.
std::string DocumentOf(const SpriteLayer& layer) {
    std::string text = Text::Trim(layer.svg.AsText());
    if (!text.starts_with('<')) layer.svg.Expected("SVG elements");
    if (text.starts_with("<svg") || text.starts_with("<?xml")) return text;
    // The viewBox lets loose elements use the layer's canvas units. They are stretched to fill the
    // bitmap, even where rounding to whole pixels has changed its proportions slightly.
    return Format(R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )"
                  R"(viewBox="0 0 {0} {1}" preserveAspectRatio="none">{2}</svg>)",
                  layer.size.x, layer.size.y, text);
}

Bitmap PaintSvg(const SpriteLayer& layer, Vec2i pixels) {
    const std::string text = DocumentOf(layer);
    Bitmap bitmap(pixels);
    GError* error = nullptr;
    const std::unique_ptr<RsvgHandle, void (*)(void*)> svg(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &error), g_object_unref);
    const RsvgRectangle whole{0, 0, static_cast<double>(pixels.x), static_cast<double>(pixels.y)};
    if (!svg || !rsvg_handle_render_document(svg.get(), ContextOver(bitmap).get(), &whole, &error)) {
        const std::unique_ptr<GError, void (*)(GError*)> owner(error, g_error_free);
        layer.svg.Fail("expected a well-formed SVG: " +
                       Text::Trim(Text::Replace(error ? error->message : "", "\n", " ")));
    }
    // Back to the byte order of Pixel, which Recolor and the later blending count on.
    for (Pixel& pixel : bitmap.Pixels()) std::swap(pixel.r, pixel.b);
    return bitmap;
}

/// Lays `part` on `whole` with its middle at `centre`, turned clockwise.
void Lay(Bitmap& whole, Bitmap part, Vec2 centre, float degrees = 0, bool isFlipped = false) {
    const Context context = ContextOver(whole);
    // A part 5 pixels wide with its middle at 10.2 would begin at 7.7; that becomes 8, and the
    // middle 10.5.
    const Vec2 half = Vec2(part.Size()) / 2.0f;
    // On whole pixels it stays sharp.
    centre = glm::round(centre - half) + half;
    // Cairo applies the last of these first: the part is flipped, then turned, then moved. In
    // another order a flip would also reverse the turn.
    cairo_translate(context.get(), centre.x, centre.y);
    cairo_rotate(context.get(), glm::radians(degrees));
    cairo_scale(context.get(), isFlipped ? -1 : 1, 1);
    cairo_set_source_surface(context.get(), SurfaceOver(part).get(), -half.x, -half.y);
    cairo_paint(context.get());
}

void Recolor(Bitmap& bitmap, const SpriteLayer& layer) {
    const Pixel tint = Pixel::Of(layer.fill.value_or(kWhite) * layer.tint);
    // Adding 127 rounds to the nearest: 128 * 255 gives 32767 / 255 = 128, and 255 * 255 stays
    // 255.
    const auto times = [](int a, int b) { return static_cast<uint8_t>((a * b + 127) / 255); };
    for (Pixel& p : bitmap.Pixels()) {
        // White in the same shape, already multiplied by alpha, so that the tint below sets the
        // colour alone.
        if (layer.fill) p = {p.a, p.a, p.a, p.a};
        p = {times(p.r, tint.r), times(p.g, tint.g), times(p.b, tint.b), times(p.a, tint.a)};
    }
}

void PaintLayer(Bitmap& whole, const SpriteLayer& layer, Vec2 pixelsPerUnit) {
    // Scale counts in the pixel size, so an SVG is drawn at its final size and not enlarged
    // afterwards.
    const Vec2i pixels = WholePixels(layer.size * layer.scale * pixelsPerUnit);
    Bitmap own = layer.svg.IsNull() ? Bitmap(pixels) : PaintSvg(layer, pixels);
    if (!layer.emoji.IsNull()) {
        const auto glyph = DrawEmoji(layer.emoji.AsText());
        if (!glyph) layer.emoji.Expected("one emoji that the colour font has");
        // In a layer of 200 by 100 pixels the emoji is 100 square, in the middle.
        Lay(own, glyph->Resized(Vec2i(std::min(pixels.x, pixels.y))), Vec2(pixels) / 2.0f);
    }
    // Inner layers are measured in the unscaled size, so they grow with this one: size 50 at scale
    // 2 and one pixel per unit gives 100 / 50 = 2 pixels per unit inside.
    for (const SpriteLayer& inner : layer.layers) PaintLayer(own, inner, Vec2(pixels) / layer.size);
    Recolor(own, layer);
    Lay(whole, std::move(own), layer.at * pixelsPerUnit, layer.degrees, layer.isFlipped);
}

}  // namespace

Bitmap PaintSprite(const SpriteRecipe& recipe) {
    Bitmap sprite(recipe.pixels);
    PaintLayer(sprite, recipe.picture, Vec2(recipe.pixels) / recipe.picture.size);
    return sprite;
}

}  // namespace duelgate::tools
