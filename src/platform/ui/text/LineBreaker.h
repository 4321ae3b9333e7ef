#pragma once

#include <cstddef>
#include <vector>

#include "platform/ui/text/RichText.h"

namespace duelgate {

class Typeface;

/// A character with its measures in canvas units.
struct MeasuredCharacter {
    char32_t code = 0;
    float size = 0;
    float advance = 0;
    float kerning = 0;  // Towards the character before it; it does not count at the start of a line.
    bool hasInk = false;
};

/// The characters from `begin` up to `end`, without the line feed that may follow them.
struct BrokenLine {
    size_t begin = 0;
    size_t end = 0;
    float width = 0;  // Up to the last character that leaves ink.
    bool splitsWord = false;
};

std::vector<MeasuredCharacter> MeasureCharacters(const StyledText& text, const Typeface& face, float defaultSize);

/// Always at least one line, and at least one character on each line that was wrapped.
std::vector<BrokenLine> BreakLines(const std::vector<MeasuredCharacter>& text, float maxWidth);

/// The longest start of a line that is at most so wide and ends in ink; it may be empty.
BrokenLine ShortenLine(const std::vector<MeasuredCharacter>& text, const BrokenLine& line, float maxWidth);

}  // namespace duelgate
