/*
 * Cleans chat lines: matches of a pattern become asterisks, and characters that do not show are
 * found or dropped. `Mask` copies the text between matches and lets `Stars` write what replaces
 * each one. The other functions decode the line first and judge whole characters.
 */
#include "platform/text/WordMask.h"

#include <algorithm>
#include <utility>

#include "platform/log/Log.h"
#include "platform/text/Utf8.h"

namespace duelgate::WordMask {

std::string Stars(const std::smatch& match) {
    std::string stars;
    // Group 0 is the whole match and the capture groups follow, so grouped text counts again:
    // "(ab)c" on "abc" gives 3 + 2 = 5 stars. A group that took no part adds none.
    for (size_t group = 0; group < match.size(); ++group) {
        for (const char32_t character : Utf8::Decode(match[group].str())) stars += character == U' ' ? ' ' : '*';
    }
    return stars;
}

std::string Mask(const std::string& line, const std::string& pattern) {
    if (pattern.empty()) return line;
    std::regex words;
    try {
        words = std::regex(pattern, std::regex::ECMAScript | std::regex::icase);
    } catch (const std::regex_error& error) {
        Log::Warning("The prohibited words are no pattern: {0}", error.what());
        return line;
    }
    std::string masked;
    // `from` marks the end of what is already copied. For "a foo b" and the pattern "foo", the
    // pieces are "a ", "***" and, after the loop, " b".
    auto from = line.cbegin();
    for (std::sregex_iterator match(line.begin(), line.end(), words), end; match != end; ++match) {
        masked.append(from, (*match)[0].first);
        masked += Stars(*match);
        from = (*match)[0].second;
    }
    masked.append(from, line.cend());
    return masked;
}

bool IsInvisibleFormat(char32_t character) {
    // The format characters of Unicode, as ranges from first to last.
    constexpr std::pair<char32_t, char32_t> kFormats[] = {
        {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
        {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
        {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
        {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
        {0xE0020, 0xE007F},
    };
    return std::ranges::any_of(
        kFormats, [&](const auto& range) { return character >= range.first && character <= range.second; });
}

bool HasInvisibleFormat(std::string_view text) {
    return std::ranges::any_of(Utf8::Decode(text), IsInvisibleFormat);
}

std::string WithoutControls(std::string_view line) {
    std::u32string kept;
    for (const char32_t character : Utf8::Decode(line)) {
        // Covers tabs and line breaks too. The test needs decoded characters, because bytes from
        // 0x80 to 0x9F are also ordinary parts of longer UTF-8 sequences.
        const bool isControl = character < U' ' || (character >= U'\x7F' && character <= U'\x9F');
        if (!isControl && !IsInvisibleFormat(character)) kept += character;
    }
    return Utf8::Encode(kept);
}

}  // namespace duelgate::WordMask
