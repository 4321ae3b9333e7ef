/*
 * Cuts, searches, pads and changes the case of UTF-8 text held as byte strings. Splitting,
 * replacing and searching compare bytes, while trimming, case conversion and padding step through
 * whole characters with `Utf8::Next`. The trims and the blank test share one scan, `FindKept`, and
 * judge or slice the caller's bytes by its result. Case conversion decodes and encodes anew, so
 * invalid bytes come out of it as `Utf8::kReplacement`.
 */
#include "platform/text/Text.h"

#include <clocale>
#include <cwctype>

#include "platform/text/Utf8.h"

namespace duelgate::Text {
namespace {

/// Unicode's case tables, whatever the user's locale is.
locale_t UnicodeLocale() {
    // Loaded at the first call and kept for the whole run, so it is never freed. If the system
    // lacks C.UTF-8, the plain C locale steps in, where only ASCII letters have another case.
    static const locale_t locale = [] {
        const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
        return unicode ? unicode : newlocale(LC_CTYPE_MASK, "C", nullptr);
    }();
    return locale;
}

char32_t Lower(char32_t character) {
    return towlower_l(character, UnicodeLocale());
}

char32_t Upper(char32_t character) {
    return towupper_l(character, UnicodeLocale());
}

std::string Convert(std::string_view text, char32_t (*convert)(char32_t)) {
    std::string result;
    // `Utf8::Next` moves `position` itself, so the loop has no step of its own. One character
    // becomes exactly one other, though its length in bytes may change.
    for (size_t position = 0; position < text.size();) result += Utf8::Encode(convert(Utf8::Next(text, position)));
    return result;
}

/// The bytes from the first to the last character that trimming keeps; `begin` is past `end` if it keeps none.
struct Kept {
    size_t begin;
    size_t end;
};

Kept FindKept(std::string_view text, std::string_view characters) {
    // Starts as an impossible range. The first kept character lowers `begin` to its own start, and
    // later ones move only `end`: " ab " gives {1, 3}.
    Kept kept{text.size(), 0};
    for (size_t position = 0; position < text.size();) {
        const size_t begin = position;
        const char32_t character = Utf8::Next(text, position);
        if (characters.empty() ? IsWhiteSpace(character) : Contains(characters, Utf8::Encode(character))) continue;
        kept = {std::min(kept.begin, begin), position};
    }
    return kept;
}

std::string Padding(std::string_view text, int width, char fill) {
    // Counts characters, not bytes: "é" takes two bytes but still gets two fills to reach width 3.
    // A width of zero or less skips the count.
    const int length = width > 0 ? Utf8::Length(text) : 0;
    return std::string(width > length ? width - length : 0, fill);
}

}  // namespace

std::vector<std::string> Split(std::string_view text, char separator) {
    return Split(text, std::string_view(&separator, 1));
}

std::vector<std::string> Split(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    // An empty separator would be found at 0 forever, so the text then stays one piece. "a,,b" by
    // "," gives "a", "" and "b".
    while (!separator.empty()) {
        const size_t end = text.find(separator);
        if (end == text.npos) break;
        pieces.emplace_back(text.substr(0, end));
        text.remove_prefix(end + separator.size());
    }
    pieces.emplace_back(text);
    return pieces;
}

std::vector<std::string> SplitNonEmpty(std::string_view text, char separator) {
    return SplitNonEmpty(text, std::string_view(&separator, 1));
}

std::vector<std::string> SplitNonEmpty(std::string_view text, std::string_view separator) {
    auto pieces = Split(text, separator);
    std::erase(pieces, "");
    return pieces;
}

std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    while (!from.empty()) {
        const size_t found = text.find(from);
        if (found == text.npos) break;
        result.append(text.substr(0, found)).append(to);
        // The search goes on behind the match and never looks at what was put in: "aa" to "a"
        // turns "aaaa" into "aa".
        text.remove_prefix(found + from.size());
    }
    return result += text;
}

std::string Trim(std::string_view text, std::string_view characters) {
    const auto [begin, end] = FindKept(text, characters);
    return begin < end ? std::string(text.substr(begin, end - begin)) : "";
}

std::string TrimStart(std::string_view text, std::string_view characters) {
    return std::string(text.substr(FindKept(text, characters).begin));
}

std::string TrimEnd(std::string_view text, std::string_view characters) {
    return std::string(text.substr(0, FindKept(text, characters).end));
}

bool IsWhiteSpace(char32_t character) {
    if (character < 0x80) return character == ' ' || (character >= '\t' && character <= '\r');
    constexpr std::u32string_view kOthers = U"\x85\u00A0\u1680\u2028\u2029\u202F\u205F\u3000";
    return (character >= 0x2000 && character <= 0x200A) || kOthers.find(character) != kOthers.npos;
}

bool IsBlank(std::string_view text) {
    // A kept character ends at byte 1 or later, so 0 means that none was kept.
    return FindKept(text, {}).end == 0;
}

std::string ToLower(std::string_view text) {
    return Convert(text, Lower);
}

std::string ToUpper(std::string_view text) {
    return Convert(text, Upper);
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != text.npos;
}

bool Contains(std::string_view text, char letter) {
    return text.find(letter) != text.npos;
}

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
    return Contains(ToLower(text), ToLower(part));
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    size_t inA = 0;
    size_t inB = 0;
    // Walks both texts with a position each, since letters that differ only in case may differ in
    // byte length. Invalid bytes all decode to `Utf8::kReplacement` and so equal each other.
    while (inA < a.size() && inB < b.size()) {
        if (Lower(Utf8::Next(a, inA)) != Lower(Utf8::Next(b, inB))) return false;
    }
    return inA == a.size() && inB == b.size();
}

std::string PadLeft(std::string_view text, int width, char fill) {
    return Padding(text, width, fill).append(text);
}

std::string PadRight(std::string_view text, int width, char fill) {
    return std::string(text) + Padding(text, width, fill);
}

}  // namespace duelgate::Text
