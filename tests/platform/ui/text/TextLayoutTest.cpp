/*
 * Checks glyph rendering, line breaking, alignment, shrinking, overflow and caret lookup with the
 * built-in font. Box widths are mostly measured from sample strings instead of written as numbers,
 * so the expected breaks do not hang on the font's exact metrics. Expected lines are compared as
 * strings of visible characters.
 */
#include <gtest/gtest.h>

#include "platform/text/Utf8.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextLayout.h"
#include "platform/ui/text/Typeface.h"

namespace duelgate::test {
namespace {

TextLayout Set(std::string_view text, Vec2 box, const TextStyle& style = {}) {
    return {RichText::Parse(text), Font::BuiltIn().Face(false), style, {Vec2(0), box}};
}

// A box of zero width does not wrap, so this measures the whole text on one line.
float WidthOf(std::string_view text) {
    return Set(text, Vec2(0)).Bounds().Width();
}

/// What leaves ink, with "|" between lines.
std::string Ink(const TextLayout& layout) {
    std::string ink;
    std::optional<float> baseline;
    for (const TextLayout::Glyph& glyph : layout.Glyphs()) {
        // A change of pen height marks a new line, so an empty line adds no bar of its own.
        if (baseline && glyph.pen.y != *baseline) ink += '|';
        baseline = glyph.pen.y;
        ink += Utf8::Encode(glyph.code);
    }
    return ink;
}

TEST(Typeface, DrawsEveryScriptAndSignOfTheGame) {
    for (const bool isBold : {false, true}) {
        const Typeface& face = Font::BuiltIn().Face(isBold);
        for (const char32_t character : std::u32string(U"Aé가똠ㄱ▲₩￦€£×…□")) {
            EXPECT_TRUE(face.Has(character)) << Utf8::Encode(character);
            const GlyphBitmap plain = face.Render(character, 30, 0, 1);
            EXPECT_FALSE(plain.coverage.empty());
            // An outline of 3 adds 3 above and 3 below, hence 6, with one pixel left for rounding.
            EXPECT_NEAR(face.Render(character, 30, 3, 1).size.y, plain.size.y + 6, 1);
        }
        // A character that the font lacks is drawn as □.
        EXPECT_EQ(face.Render(0x10FFFD, 30, 0, 1).coverage, face.Render(U'□', 30, 0, 1).coverage);
    }
    EXPECT_THROW(Typeface::Open("nanum/Missing.ttf", false), std::runtime_error);
}

TEST(TextLayout, WrapsBetweenWords) {
    // Spaces at a break vanish, and a line may end after a hyphen inside a word, but a minus stays
    // with its number and a no-break space holds its neighbours together. Only a word wider than
    // the whole box is split, and each line takes at least one character, even in a box as narrow
    // as "i".
    const struct {
        const char* text;
        const char* asWideAs;
        const char* ink;
    } cases[] = {
        {"one two   three", "one two", "onetwo|three"},
        {"카드를 선택하세요", "카드를 선택하", "카드를|선택하세요"},
        {"a well-known", "a well-kn", "awell-|known"},
        {"lose -25", "lose -2", "lose|-25"},
        {"a 10\u00A0s", "a 10 ", "a|10s"},
        {"가나다라마", "가나", "가나|다라|마"},
        {"WW", "i", "W|W"},
        {"a\r\nb", "a b", "a|b"},
    };
    for (const auto& [text, asWideAs, ink] : cases) EXPECT_EQ(Ink(Set(text, {WidthOf(asWideAs), 0})), ink);
}

TEST(TextLayout, AlignsAndSpacesItsLines) {
    const TextLayout layout = Set("wide \n\ni", {500, 500}, {.lineSpacing = 2, .alignment = Alignment::TopRight});
    EXPECT_EQ(layout.LineCount(), 3);
    // A line of size 40 is 48 high. Spacing of 2 doubles the step to the next line but adds
    // nothing below the last one.
    EXPECT_FLOAT_EQ(layout.Bounds().Height(), 96 + 96 + 48);
    EXPECT_TRUE(IsNear(layout.Bounds().max, Vec2(500, 500)));
    // Index 4 lies before the trailing space, which does not count when the line is aligned, so
    // the caret stands at the right edge.
    EXPECT_NEAR(layout.CaretAt(4).min.x, 500, 0.01);
    EXPECT_NEAR(layout.Glyphs().back().pen.x, 500 - WidthOf("i"), 0.01);
}

TEST(TextLayout, ShrinksJustEnoughAndBeforeItSplitsAWord) {
    const float width = WidthOf("Tournament");
    EXPECT_FLOAT_EQ(Set("Tournament", {width, 500}, {.minSize = 10}).FittedSize(), 40);
    // 40 × 0.76 is 30.4, and the fitted size is the whole number below. A tenth of the width would
    // need 4, so the next case stops at the minimum of 10.
    EXPECT_FLOAT_EQ(Set("Tournament", {width * 0.76f, 500}, {.minSize = 10}).FittedSize(), 30);
    EXPECT_FLOAT_EQ(Set("Tournament", {width * 0.1f, 500}, {.minSize = 10}).FittedSize(), 10);
    // At size 80 the line is 96 high, twice the box, so the size set by the tag is halved too.
    EXPECT_FLOAT_EQ(Set("<size=80>a</size>", {500, 48}, {.minSize = 10}).Glyphs()[0].size, 40);
}

TEST(TextLayout, CutsOrEndsInAnEllipsis) {
    // Wide enough for the first line with its dots, and high enough for two lines of 48 but not
    // three.
    const Vec2 box(WidthOf("가나 다..."), 100);
    const char* const text = "가나 다\n라\n마";
    EXPECT_EQ(Ink(Set(text, box)), "가나다|라|마");
    EXPECT_EQ(Ink(Set(text, box, {.overflow = TextOverflow::Cut})), "가나다|라");
    EXPECT_EQ(Ink(Set(text, box, {.overflow = TextOverflow::Ellipsis})), "가나다|라...");
    // The first line stays even though the box is lower than one line.
    EXPECT_EQ(Ink(Set("가나 다라마", {box.x, 5}, {.wraps = false, .overflow = TextOverflow::Ellipsis})), "가나다...");
    EXPECT_EQ(Ink(Set("가나", box, {.overflow = TextOverflow::Ellipsis})), "가나");
}

TEST(TextLayout, APointAtACaretFindsItsIndex) {
    // "four" wraps, so the space at index 12 is where the third line ends. A point far to the
    // right of that line gives 12, not 13, which belongs to the next line.
    const TextLayout layout = Set("one 둘\n\nthree four", {WidthOf("three f"), 400});
    for (int index = 0; index <= 17; ++index) EXPECT_EQ(layout.IndexAt(layout.CaretAt(index).Center()), index);
    EXPECT_EQ(layout.IndexAt({-999, 999}), 0);
    EXPECT_EQ(layout.IndexAt({999, -999}), 17);
    EXPECT_EQ(layout.IndexAt({999, layout.CaretAt(8).Center().y}), 12);
    EXPECT_EQ(layout.CaretAt(99), layout.CaretAt(17));
    EXPECT_FLOAT_EQ(Set("", {100, 100}).CaretAt(0).Height(), 48);
}

}  // namespace
}  // namespace duelgate::test
