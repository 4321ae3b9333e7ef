/*
 * Turns UTF-8 bytes into code points and back. `Next` is the one decoder: decoding, counting,
 * cutting and validating all run through it, so they agree on where a character ends. On invalid
 * input it takes a single byte, which keeps their loops moving and lets reading resume at the
 * following byte.
 */
#include "platform/text/Utf8.h"

#include <bit>
#include <cstdint>

namespace duelgate::Utf8 {
namespace {

/// The lowest character that needs that many bytes.
constexpr char32_t kFirstOfSize[] = {0, 0, 0x80, 0x800, 0x10000};

// Surrogates, 0xD800 to 0xDFFF, are halves of UTF-16 pairs and no characters by themselves.
bool IsCharacter(char32_t code) {
    return code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
}

size_t Skip(std::string_view text, size_t position, int count) {
    for (; count > 0 && position < text.size(); --count) Next(text, position);
    return position;
}

}  // namespace

char32_t Next(std::string_view text, size_t& position) {
    if (position >= text.size()) return 0;
    const auto lead = static_cast<uint8_t>(text[position++]);
    // The leading one bits give the length of the sequence: 0 for ASCII, 2 to 4 for a longer one.
    // A single one bit marks a continuation byte, which cannot start a character.
    const size_t size = std::countl_one(lead);
    if (size == 0) return lead;
    if (size == 1 || size > 4 || text.size() - position < size - 1) return kReplacement;

    // E2 82 AC: the lead leaves 2, then 2 << 6 | 0x02 is 0x82, and 0x82 << 6 | 0x2C is 0x20AC, the
    // euro sign.
    char32_t code = lead & (0x7F >> size);
    for (const char byte : text.substr(position, size - 1)) {
        if ((byte & 0xC0) != 0x80) return kReplacement;
        code = code << 6 | (byte & 0x3F);
    }
    // Refuses a character spelled with more bytes than it needs, such as C0 80 for zero.
    if (code < kFirstOfSize[size] || !IsCharacter(code)) return kReplacement;
    position += size - 1;
    return code;
}

std::u32string Decode(std::string_view text) {
    std::u32string characters;
    for (size_t position = 0; position < text.size();) characters += Next(text, position);
    return characters;
}

std::string Encode(char32_t character) {
    if (!IsCharacter(character)) character = kReplacement;
    if (character < kFirstOfSize[2]) return std::string(1, static_cast<char>(character));

    const int size = character < kFirstOfSize[3] ? 2 : character < kFirstOfSize[4] ? 3 : 4;
    std::string bytes(size, '\0');
    for (int index = size - 1; index > 0; --index, character >>= 6) {
        bytes[index] = static_cast<char>(0x80 | (character & 0x3F));
    }
    // The shift leaves as many leading one bits in the low byte as there are bytes: for size 3 it
    // is 0x1FE0, and the cast keeps 0xE0.
    bytes[0] = static_cast<char>(0xFF00 >> size | character);
    return bytes;
}

std::string Encode(std::u32string_view characters) {
    std::string text;
    for (const char32_t character : characters) text += Encode(character);
    return text;
}

int Length(std::string_view text) {
    int length = 0;
    for (size_t position = 0; position < text.size(); ++length) Next(text, position);
    return length;
}

std::string Substring(std::string_view text, int start, int count) {
    // A negative `start` skips nothing, and a negative `count` gives an empty text.
    const size_t begin = Skip(text, 0, start);
    return std::string(text.substr(begin, Skip(text, begin, count) - begin));
}

bool IsValid(std::string_view text) {
    for (size_t position = 0; position < text.size();) {
        const size_t begin = position;
        // A U+FFFD that the text really holds takes three bytes, so only a step of one byte tells
        // of an invalid one.
        if (Next(text, position) == kReplacement && position == begin + 1) return false;
    }
    return true;
}

std::string Repair(std::string_view text) {
    return IsValid(text) ? std::string(text) : Encode(Decode(text));
}

std::string_view WithoutByteOrderMark(std::string_view text) {
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    return text.starts_with(kMark) ? text.substr(kMark.size()) : text;
}

}  // namespace duelgate::Utf8
