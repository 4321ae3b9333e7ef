#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/text/Format.h"

/// Everyday work on UTF-8 text, never by the user's locale. Utf8.h has lengths and substrings.
namespace duelgate::Text {

/// The pieces between separators. Empty pieces are kept, so an empty text is one piece.
std::vector<std::string> Split(std::string_view text, char separator);
std::vector<std::string> Split(std::string_view text, std::string_view separator);

/// `Split` without the empty pieces.
std::vector<std::string> SplitNonEmpty(std::string_view text, char separator);
std::vector<std::string> SplitNonEmpty(std::string_view text, std::string_view separator);

/// The values as `ToText` prints them, with the separator between them.
std::string Join(const auto& values, std::string_view separator) {
    std::string text;
    std::string_view before;
    for (const auto& value : values) {
        text.append(before).append(ToText(value));
        before = separator;
    }
    return text;
}

/// Replaces every occurrence. An empty `from` occurs nowhere.
std::string Replace(std::string_view text, std::string_view from, std::string_view to);

/// Removes Unicode white space or, if any are given, those characters.
std::string Trim(std::string_view text, std::string_view characters = {});
std::string TrimStart(std::string_view text, std::string_view characters = {});
std::string TrimEnd(std::string_view text, std::string_view characters = {});

bool IsWhiteSpace(char32_t character);

/// Whether the text is empty or all white space.
bool IsBlank(std::string_view text);

std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);

bool Contains(std::string_view text, std::string_view part);
bool Contains(std::string_view text, char letter);
bool ContainsIgnoringCase(std::string_view text, std::string_view part);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

/// Fills the text up to `width` characters.
std::string PadLeft(std::string_view text, int width, char fill = ' ');
std::string PadRight(std::string_view text, int width, char fill = ' ');

}  // namespace duelgate::Text
