#pragma once

#include <climits>
#include <string>
#include <string_view>

/// Text by characters (code points) in place of bytes. A byte that is not valid UTF-8 counts as one `kReplacement`.
namespace duelgate::Utf8 {

inline constexpr char32_t kReplacement = U'\uFFFD';

/// The character that starts at byte `position`, which is moved past it. At the end it gives 0 and stays.
char32_t Next(std::string_view text, size_t& position);

std::u32string Decode(std::string_view text);
std::string Encode(char32_t character);
std::string Encode(std::u32string_view characters);

int Length(std::string_view text);

/// Up to `count` characters from the character `start`; a range outside the text is cut to it.
std::string Substring(std::string_view text, int start, int count = INT_MAX);

bool IsValid(std::string_view text);

/// The text with every invalid byte replaced.
std::string Repair(std::string_view text);

/// The text without a byte order mark at its start.
std::string_view WithoutByteOrderMark(std::string_view text);

}  // namespace duelgate::Utf8
