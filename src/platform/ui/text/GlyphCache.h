#pragma once

#include "platform/render/Texture.h"

namespace duelgate {

class Typeface;

/// A white glyph in the shared atlas.
struct GlyphPicture {
    /// Empty if the glyph has no ink.
    TextureRegion region;

    /// Where the region lies from the pen on the baseline, in pixels with y up.
    Rect place;
};

/// Renders the glyph the first time that it is asked for. `outlinePixels` grows it all round.
const GlyphPicture& FindGlyphPicture(const Typeface& face, char32_t character, int emPixels, float outlinePixels);

}  // namespace duelgate
