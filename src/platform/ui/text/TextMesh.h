#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ui/text/GlyphCache.h"

namespace duelgate {

class Painter;
class TextLayout;

/// The colours and effects that a text is drawn with.
struct TextPaint {
    Color color;
    float outlineWidth = 0;
    Color outlineColor;
    Vec2 shadowOffset{0};
    Color shadowColor;
};

/// The pictures of one layout's glyphs, at the size that they have on the screen.
///
/// Text at rest is rendered pixel for pixel, with its baselines on the pixel grid. While its scale changes it is drawn
/// from the next larger of a few fixed sizes, so that an animation does not render glyphs in every frame.
class TextMesh {
public:
    /// Until `Clear`, the layout and the typeface must be the same each time.
    void Draw(Painter& painter, const TextLayout& layout, const Typeface& face, const TextPaint& paint);
    void Clear() { builtFor.reset(); }

private:
    struct Resolution {
        float pixelsPerUnit = 0;
        float outlineWidth = 0;
        bool isAtRest = false;

        bool operator==(const Resolution&) const = default;
    };

    /// The places of its pictures are in canvas units from the pen.
    struct Quad {
        Vec2 pen{0};
        GlyphPicture fill;
        GlyphPicture outline;
        std::optional<Color> color;
    };

    Resolution ChooseResolution(float pixelsPerUnit, float outlineWidth);
    void Build(const TextLayout& layout, const Typeface& face, const Resolution& resolution);

    std::vector<Quad> quads;
    std::optional<Resolution> builtFor;
    float lastPixelsPerUnit = 0;
    int64_t lastDrawnFrame = 0;
};

}  // namespace duelgate
