/*
 * Renders glyphs on demand into the shared atlas and remembers where each one lies. A lookup
 * rounds the outline, then searches by face, character, size and outline; only a miss renders.
 */
#include "platform/ui/text/GlyphCache.h"

#include <map>
#include <tuple>

#include "platform/loop/FrameLoop.h"
#include "platform/math/Scalar.h"
#include "platform/render/Atlas.h"
#include "platform/ui/text/TextCounters.h"
#include "platform/ui/text/Typeface.h"

namespace duelgate {
namespace {

constexpr float kOutlineStepsPerPixel = 4;

/// Smaller glyphs are rendered twice as wide, which keeps them sharp when they stand between two pixels.
constexpr int kWideBelowPixels = 48;

using GlyphKey = std::tuple<const Typeface*, char32_t, int, int>;

std::map<GlyphKey, GlyphPicture>& Pictures() {
    static std::map<GlyphKey, GlyphPicture> pictures;
    return pictures;
}

// The map is static, so its atlas regions are let go at shutdown rather than at program exit.
const FrameHook kForgetPictures(FramePhase::Shutdown, [] { Pictures().clear(); });

GlyphPicture Render(const Typeface& face, char32_t character, int emPixels, float outlinePixels) {
    ++TextCounters::Shared().glyphsRendered;
    const int stretch = emPixels < kWideBelowPixels ? 2 : 1;
    const GlyphBitmap glyph = face.Render(character, emPixels, outlinePixels, stretch);
    if (glyph.coverage.empty()) return {};

    // A clear edge of one screen pixel lets the glyph fade out.
    const Vec2i edge(stretch, 1);
    // With a stretch of 2, a 10 by 12 glyph gets a 14 by 14 bitmap, which is shown 7 pixels wide.
    Bitmap bitmap(glyph.size + 2 * edge);
    auto cover = glyph.coverage.begin();
    for (int y = 0; y < glyph.size.y; ++y) {
        for (int x = 0; x < glyph.size.x; ++x, ++cover)
            bitmap.At(x + edge.x, y + edge.y) = {*cover, *cover, *cover, *cover};
    }

    const Vec2 lowerLeft(glyph.topLeft.x - edge.x, glyph.topLeft.y - glyph.size.y - edge.y);
    const Vec2 texelsPerPixel(stretch, 1);
    return {Atlas::Shared().Add(bitmap),
            {lowerLeft / texelsPerPixel, (lowerLeft + Vec2(bitmap.Size())) / texelsPerPixel}};
}

}  // namespace

// The reference stays valid while other glyphs are added, because a map does not move its entries.
const GlyphPicture& FindGlyphPicture(const Typeface& face, char32_t character, int emPixels, float outlinePixels) {
    // Whole steps keep nearly equal outlines on one entry: 0.3 pixels makes 2 steps and is
    // rendered as 0.5.
    const int outlineSteps = RoundUp(outlinePixels * kOutlineStepsPerPixel);
    const auto [place, isNew] = Pictures().try_emplace({&face, character, emPixels, outlineSteps});
    if (isNew)
        place->second = Render(face, character, emPixels, static_cast<float>(outlineSteps) / kOutlineStepsPerPixel);
    return place->second;
}

}  // namespace duelgate
