/*
 * Draws a laid-out text from cached glyph pictures. Draw picks a resolution from the painter's
 * scale, rebuilds the quads only if they were built for another one, then adds shadow, outline and
 * fill. The last scale and frame are kept between calls, so the choice between resting and moving
 * text depends on the draws before.
 */
#include "platform/ui/text/TextMesh.h"

#include <algorithm>

#include "platform/math/Scalar.h"
#include "platform/time/Clock.h"
#include "platform/ui/Painter.h"
#include "platform/ui/text/TextCounters.h"
#include "platform/ui/text/TextLayout.h"

namespace duelgate {
namespace {

constexpr int kMaxEmPixels = 256;
constexpr float kMaxOutlineEms = 0.5f;
constexpr float kMovingSizesPerDoubling = 2;

/// A smaller change of scale is rounding, as when a canvas follows its camera.
constexpr float kScaleTolerance = 0.001f;

}  // namespace

TextMesh::Resolution TextMesh::ChooseResolution(float pixelsPerUnit, float outlineWidth) {
    // Text that was drawn neither in this frame nor in the one before has no scale to compare with
    // and counts as at rest at once. The old frame number must be read before the next line
    // replaces it.
    const bool wasJustDrawn = lastPixelsPerUnit > 0 && Clock::FrameCount() <= lastDrawnFrame + 1;
    lastDrawnFrame = Clock::FrameCount();
    if (!wasJustDrawn) lastPixelsPerUnit = pixelsPerUnit;
    // Returning the kept scale, not the new one, makes the resolution compare equal in Draw, so
    // rounding causes no rebuild.
    if (std::abs(pixelsPerUnit / lastPixelsPerUnit - 1) < kScaleTolerance)
        return {lastPixelsPerUnit, outlineWidth, true};
    lastPixelsPerUnit = pixelsPerUnit;
    // Rounds up to a half power of two: a scale of 1.5 has the logarithm 0.585, doubled 1.17, so
    // step 2 and pictures for a scale of 2.
    const float step = std::ceil(std::log2(pixelsPerUnit) * kMovingSizesPerDoubling);
    return {std::exp2(step / kMovingSizesPerDoubling), outlineWidth, false};
}

void TextMesh::Build(const TextLayout& layout, const Typeface& face, const Resolution& resolution) {
    ++TextCounters::Shared().meshes;
    quads.clear();
    for (const TextLayout::Glyph& glyph : layout.Glyphs()) {
        const int wantedPixels = RoundHalfAway(glyph.size * resolution.pixelsPerUnit);
        const int emPixels = Clamp(wantedPixels, 1, kMaxEmPixels);
        Vec2 unitsPerPixel(glyph.size / static_cast<float>(emPixels));
        // The em was rounded to whole pixels. At rest the height follows the screen instead, so
        // one picture row fills one screen row: size 40 at scale 1.33 gives 53 pixels, each 0.755
        // units wide but 0.752 high.
        if (resolution.isAtRest && emPixels == wantedPixels) unitsPerPixel.y = 1 / resolution.pixelsPerUnit;

        const auto find = [&](float outlineEms) {
            GlyphPicture picture =
                FindGlyphPicture(face, glyph.code, emPixels, outlineEms * static_cast<float>(emPixels));
            picture.place = {picture.place.min * unitsPerPixel, picture.place.max * unitsPerPixel};
            return picture;
        };
        const GlyphPicture fill = find(0);
        const float outlineEms = std::min(Saturate(resolution.outlineWidth / glyph.size), kMaxOutlineEms);
        quads.push_back({glyph.pen, fill, outlineEms > 0 ? find(outlineEms) : fill, glyph.color});
    }
    builtFor = resolution;
}

void TextMesh::Draw(Painter& painter, const TextLayout& layout, const Typeface& face, const TextPaint& paint) {
    const float pixelsPerUnit = painter.PixelsPerUnit();
    // A scale of zero, infinity or NaN would spoil the division and the logarithm in
    // ChooseResolution.
    if (!std::isnormal(pixelsPerUnit)) return;
    const Resolution resolution = ChooseResolution(pixelsPerUnit, paint.outlineWidth);
    if (builtFor != resolution) Build(layout, face, resolution);

    const float pivotPixels = painter.PivotOnScreen().y;
    const auto add = [&](const GlyphPicture& picture, Vec2 pen, Color color) {
        if (!picture.region) return;
        // Rounds the baseline in screen pixels, then goes back to units: pivot 10.3, pen 5 and
        // scale 2 give 20.3, so 20, and a pen of 4.85.
        if (resolution.isAtRest)
            pen.y = (std::round(pivotPixels + pen.y * pixelsPerUnit) - pivotPixels) / pixelsPerUnit;
        painter.AddRect(picture.region, {pen + picture.place.min, pen + picture.place.max},
                        color.WithAlpha(color.a * paint.color.a));
    };
    const auto addBacking = [&](Vec2 offset, Color color) {
        if (!(color.a > 0)) return;
        for (const Quad& quad : quads) {
            add(quad.outline, quad.pen + offset, color.WithAlpha(color.a * quad.color.value_or(kWhite).a));
        }
    };

    if (paint.shadowOffset != Vec2(0)) addBacking(paint.shadowOffset, paint.shadowColor);
    if (paint.outlineWidth > 0) addBacking(Vec2(0), paint.outlineColor);
    // The paint's alpha is set to 1 here because `add` multiplies by it; otherwise 0.5 would come
    // out as 0.25.
    for (const Quad& quad : quads) add(quad.fill, quad.pen, quad.color.value_or(paint.color.WithAlpha(1)));
}

}  // namespace duelgate
