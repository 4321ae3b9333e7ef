/*
 * Measures styled characters, then cuts them into lines that fit a width. Measuring comes first
 * and is independent of the width, so one measured text can be broken again for other widths.
 * Lines refer to the text by index, and each starts where the last ended, past a line feed if
 * there is one.
 */
#include "platform/ui/text/LineBreaker.h"

#include <optional>

#include "platform/ui/text/Typeface.h"

namespace duelgate {
namespace {

constexpr char32_t kNoBreakSpace = U'\u00A0';
constexpr char32_t kZeroWidthSpace = U'\u200B';
constexpr char32_t kWideSpace = U'\u3000';
constexpr float kSpacesPerTab = 4;

bool IsBreakingSpace(char32_t code) {
    return code == ' ' || code == '\t' || code == kZeroWidthSpace || code == kWideSpace;
}

/// Controls, joiners, direction marks and variation selectors.
bool IsInvisible(char32_t code) {
    return code < ' ' || (code >= 0x7F && code <= 0x9F) || (code >= 0x200B && code <= 0x200F) ||
           (code >= 0x2028 && code <= 0x202E) || (code >= 0xFE00 && code <= 0xFE0F) || code == 0xFEFF;
}

/// The width in ems of a character that leaves no ink.
std::optional<float> BlankWidth(char32_t code, const Typeface& face) {
    // A no-break space is as wide as a space but is missing from the breaking spaces, so it holds
    // its neighbours together.
    if (code == ' ' || code == kNoBreakSpace) return face.Advance(' ');
    if (code == '\t') return kSpacesPerTab * face.Advance(' ');
    if (code == kWideSpace) return 1;
    return IsInvisible(code) ? std::optional(0.0f) : std::nullopt;
}

// Needs an index of at least 1. A break never comes before a space, so spaces stay at the end of
// the line they follow.
bool MayBreakBefore(const std::vector<MeasuredCharacter>& text, size_t index) {
    const char32_t before = text[index - 1].code;
    if (IsBreakingSpace(text[index].code)) return false;
    // A hyphen that starts a word is a minus sign.
    return IsBreakingSpace(before) || (before == '-' && index >= 2 && text[index - 2].hasInk);
}

// With advances of 10 and a width of 35, "ab cd" overflows at "c" and falls back to the break
// before it: the line is "ab " with a width of 20.
BrokenLine NextLine(const std::vector<MeasuredCharacter>& text, size_t begin, float maxWidth) {
    BrokenLine line{begin, begin};
    std::optional<BrokenLine> atLastBreak;
    for (float pen = 0; line.end < text.size() && text[line.end].code != '\n'; ++line.end) {
        const MeasuredCharacter& character = text[line.end];
        // Requiring ink first keeps leading spaces from becoming a line of their own.
        if (line.width > 0 && MayBreakBefore(text, line.end)) atLastBreak = line;
        pen += character.advance + (line.end > begin ? character.kerning : 0);
        // Blanks move the pen but cannot overflow, so spaces may hang over the edge.
        if (!character.hasInk) continue;
        // The first character is kept however wide it is; otherwise the line would be empty and
        // breaking would not advance.
        if (pen > maxWidth && line.end > begin) {
            line.splitsWord = true;
            return atLastBreak.value_or(line);
        }
        line.width = pen;
    }
    return line;
}

}  // namespace

std::vector<MeasuredCharacter> MeasureCharacters(const StyledText& text, const Typeface& face, float defaultSize) {
    std::vector<MeasuredCharacter> measured;
    measured.reserve(text.size());
    for (const StyledCharacter& character : text) {
        const float size = character.size.value_or(defaultSize);
        const std::optional<float> blank = BlankWidth(character.code, face);
        // Kerning applies only between two characters with ink.
        const bool isKerned = !blank && !measured.empty() && measured.back().hasInk;
        measured.push_back({.code = character.code,
                            .size = size,
                            .advance = size * (blank ? *blank : face.Advance(character.code)),
                            .kerning = isKerned ? size * face.Kerning(measured.back().code, character.code) : 0,
                            .hasInk = !blank});
    }
    return measured;
}

std::vector<BrokenLine> BreakLines(const std::vector<MeasuredCharacter>& text, float maxWidth) {
    std::vector<BrokenLine> lines{NextLine(text, 0, maxWidth)};
    // Text that ends in a line feed gets an empty last line, and empty text has one empty line.
    for (size_t end = lines.back().end; end < text.size(); end = lines.back().end) {
        lines.push_back(NextLine(text, text[end].code == '\n' ? end + 1 : end, maxWidth));
    }
    return lines;
}

BrokenLine ShortenLine(const std::vector<MeasuredCharacter>& text, const BrokenLine& line, float maxWidth) {
    BrokenLine shortened{line.begin, line.begin};
    float pen = 0;
    for (size_t index = line.begin; index < line.end; ++index) {
        pen += text[index].advance + (index > line.begin ? text[index].kerning : 0);
        if (pen > maxWidth) break;
        // Blanks count only once ink follows: at advances of 10, "ab cd" cut to 35 gives "ab" with
        // a width of 20.
        if (text[index].hasInk) shortened = {line.begin, index + 1, pen};
    }
    return shortened;
}

}  // namespace duelgate
