#pragma once

#include <optional>
#include <vector>

#include "platform/math/Rect.h"
#include "platform/ui/Alignment.h"
#include "platform/ui/text/RichText.h"

namespace duelgate {

class Typeface;

/// What becomes of text that does not fit: it is drawn outside its box, is left out, or gives way to "...". The first
/// line always stays, however low the box.
NAMED_ENUM(TextOverflow, Spill, Cut, Ellipsis);

struct TextStyle {
    float size = 40;
    float minSize = 0;  // If set, text that does not fit shrinks, at most to this size.
    float lineSpacing = 1;
    bool wraps = true;
    Alignment alignment = Alignment::Center;
    TextOverflow overflow = TextOverflow::Spill;
};

/// Text set in a box, y up. Lines break at spaces and after hyphens, in Korean as in English; only a word that is
/// longer than a line is split. A box without width or height sets no limit on that axis.
class TextLayout {
public:
    struct Glyph {
        char32_t code = 0;
        Vec2 pen{0};  // On the baseline.
        float size = 0;
        std::optional<Color> color;
    };

    TextLayout(const StyledText& text, const Typeface& face, const TextStyle& style, const Rect& box);

    /// The characters that leave ink.
    const std::vector<Glyph>& Glyphs() const { return glyphs; }

    /// Around all lines, without the spaces at their ends. An empty text has one line.
    const Rect& Bounds() const { return bounds; }
    int LineCount() const { return static_cast<int>(lines.size()); }

    /// The style's size after shrinking.
    float FittedSize() const { return fittedSize; }

    /// A rectangle without width and as high as the line, before the character with that index.
    Rect CaretAt(int index) const;

    /// The index whose caret is nearest to the point.
    int IndexAt(Vec2 point) const;

private:
    struct Line {
        int firstIndex = 0;
        float top = 0;
        float bottom = 0;
        std::vector<float> carets;  // The x before each character, and after the last.
    };

    std::vector<Glyph> glyphs;
    std::vector<Line> lines;
    Rect bounds;
    float fittedSize = 0;
};

}  // namespace duelgate
