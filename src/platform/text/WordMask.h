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

/// The line without control characters, which no one types into a chat line.
std::string WithoutControls(std::string_view line);

}  // namespace duelgate::WordMask
