#pragma once

#include <regex>
#include <string>
#include <string_view>

/// How a chat line hides words that it may not hold.
namespace duelgate::WordMask {

/// The text that hides one match: an asterisk for each character of the match and of each of its groups, and a blank
/// for each blank.
std::string Stars(const std::smatch& match);

/// The line with every match of the pattern, in any case, hidden. A pattern that is no regular expression hides
/// nothing.
std::string Mask(const std::string& line, const std::string& pattern);

/// A character that shows nothing of itself but changes how the text around it is shown or read: zero-width spaces and
/// joiners, direction marks, overrides and isolates, and the other invisible format characters.
bool IsInvisibleFormat(char32_t character);

/// Whether the text holds one of them.
bool HasInvisibleFormat(std::string_view text);

/// The line without control characters and invisible format characters, which no one types into a chat line.
std::string WithoutControls(std::string_view line);

}  // namespace duelgate::WordMask
