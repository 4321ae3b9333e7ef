#include "platform/ui/text/TextLayout.h"

#include <algorithm>
#include <limits>

#include "platform/math/Scalar.h"
#include "platform/ui/text/LineBreaker.h"
#include "platform/ui/text/TextCounters.h"
#include "platform/ui/text/Typeface.h"

namespace duelgate {
namespace {

// The same for every font, and chosen so that capitals, digits and Hangul sit in the middle of their line.
constexpr float kAscentEms = 0.95f;
constexpr float kLineEms = 1.2f;

/// Korean fonts raise the dots of "…" to the middle of the line, so full stops stand in for it.
constexpr int kEllipsisDots = 3;
constexpr float kNoLimit = std::numeric_limits<float>::infinity();

/// Lets text fit a box of its own preferred size in spite of rounding.
constexpr float kSlackUnits = 0.05f;

struct Row {
    BrokenLine line;
    float size = 0;   // Of the largest character.
    float depth = 0;  // From the top of the text to the top of the row.
    bool endsInEllipsis = false;

    float BottomDepth() const { return depth + size * kLineEms; }
};

/// Arranges the text at its full size. Shrinking the text is the same as growing the room, so it is measured only once.
class Typesetter {
public:
    Typesetter(const StyledText& text, const Typeface& face, const TextStyle& style)
        : characters(MeasureCharacters(text, face, style.size)), face(face), style(style) {}

    std::vector<Row> Arrange(float maxWidth) const {
        std::vector<Row> rows;
        float depth = 0;
        for (const BrokenLine& line : BreakLines(characters, style.wraps ? maxWidth : kNoLimit)) {
            float size = line.begin == line.end ? style.size : 0;
            for (size_t i = line.begin; i < line.end; ++i) size = std::max(size, characters[i].size);
            rows.push_back({line, size, depth});
            depth += size * kLineEms * style.lineSpacing;
        }
        return rows;
    }

    /// The largest factor, in steps of one unit of size, at which the text fits with all its words whole.
    float ShrinkFactor(Vec2 room) const {
        if (!(style.minSize > 0 && style.minSize < style.size) || Fits(room)) return 1;
        const auto factorAfter = [&](int steps) {
            return std::max(style.size - static_cast<float>(steps), style.minSize) / style.size;
        };
        int tooFew = 0;
        int enough = RoundUp(std::min(style.size - style.minSize, RichText::kMaxSize));
        while (enough - tooFew > 1) {
            const int middle = (tooFew + enough) / 2;
            (Fits(room / factorAfter(middle)) ? enough : tooFew) = middle;
        }
        return factorAfter(enough);
    }

    void Truncate(std::vector<Row>& rows, Vec2 room) const {
        const size_t fullCount = rows.size();
        while (rows.size() > 1 && rows.back().BottomDepth() > room.y) rows.pop_back();
        for (Row& row : rows) {
            const bool hidesRows = &row == &rows.back() && rows.size() < fullCount;
            if (row.line.width <= room.x && !hidesRows) continue;
            row.endsInEllipsis = style.overflow == TextOverflow::Ellipsis;
            const float ellipsisWidth = row.endsInEllipsis ? kEllipsisDots * face.Advance('.') * row.size : 0;
            row.line = ShortenLine(characters, row.line, room.x - ellipsisWidth);
            row.line.width += ellipsisWidth;
        }
    }

    const std::vector<MeasuredCharacter> characters;

private:
    bool Fits(Vec2 room) const {
        return std::ranges::all_of(Arrange(room.x), [&](const Row& row) {
            return !row.line.splitsWord && row.line.width <= room.x && row.BottomDepth() <= room.y;
        });
    }

    const Typeface& face;
    const TextStyle& style;
};

float RoomFor(float extent) {
    return extent > 0 ? extent + kSlackUnits : kNoLimit;
}

}  // namespace

TextLayout::TextLayout(const StyledText& text, const Typeface& face, const TextStyle& style, const Rect& box) {
    ++TextCounters::Shared().layouts;
    const Typesetter typesetter(text, face, style);
    const Vec2 room(RoomFor(box.Width()), RoomFor(box.Height()));
    const float scale = typesetter.ShrinkFactor(room);
    std::vector<Row> rows = typesetter.Arrange(room.x / scale);
    if (style.overflow != TextOverflow::Spill) typesetter.Truncate(rows, room / scale);

    Vec2 size(0, rows.back().BottomDepth() * scale);
    for (const Row& row : rows) size.x = std::max(size.x, row.line.width * scale);
    const Vec2 place = FractionOf(style.alignment);
    bounds.min = box.PointAt(place) - size * place;
    bounds.max = bounds.min + size;
    fittedSize = style.size * scale;

    for (const Row& row : rows) {
        Line& line = lines.emplace_back();
        line.firstIndex = static_cast<int>(row.line.begin);
        line.top = bounds.max.y - row.depth * scale;
        line.bottom = bounds.max.y - row.BottomDepth() * scale;

        Vec2 pen(box.PointAt(place).x - row.line.width * scale * place.x, line.top - row.size * kAscentEms * scale);
        std::optional<Color> color;
        for (size_t i = row.line.begin; i < row.line.end; ++i) {
            const MeasuredCharacter& character = typesetter.characters[i];
            if (i > row.line.begin) pen.x += character.kerning * scale;
            color = text[i].color;
            line.carets.push_back(pen.x);
            if (character.hasInk) glyphs.push_back({character.code, pen, character.size * scale, color});
            pen.x += character.advance * scale;
        }
        line.carets.push_back(pen.x);
        for (int dot = 0; row.endsInEllipsis && dot < kEllipsisDots; ++dot) {
            glyphs.push_back({'.', pen, row.size * scale, color});
            pen.x += face.Advance('.') * row.size * scale;
        }
    }
}

Rect TextLayout::CaretAt(int index) const {
    index = std::max(index, 0);
    const Line& line = *std::prev(std::ranges::upper_bound(lines, index, {}, &Line::firstIndex));
    const float x = line.carets[std::min(static_cast<size_t>(index - line.firstIndex), line.carets.size() - 1)];
    return {{x, line.bottom}, {x, line.top}};
}

int TextLayout::IndexAt(Vec2 point) const {
    const auto line = std::find_if(lines.begin(), lines.end() - 1, [&](const Line& l) { return point.y >= l.bottom; });
    const auto nearest = std::ranges::min_element(line->carets, {}, [&](float x) { return std::abs(x - point.x); });
    const int index = line->firstIndex + static_cast<int>(nearest - line->carets.begin());
    // The end of a wrapped line is also the start of the next one, where the caret would be shown.
    return line + 1 == lines.end() ? index : std::min(index, line[1].firstIndex - 1);
}

}  // namespace duelgate
