#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace duelgate {

/// Prints a number in the format that follows the colon in a `Format` pattern.
///
///     (empty)     shortest, at up to 7 digits for a float and 15 for a double: "0.1", "1E+07"
///     D2, X2, x2  an integer in decimal or hexadecimal, with at least that many digits
///     F1, N0      that many decimals; N also groups thousands
///     #,0.0##     a picture: 0 is a digit, # a digit if it matters, a comma groups thousands; text may surround it
///
/// Halves round away from zero. An unknown letter throws `FormatError`.
std::string FormatNumber(int64_t number, std::string_view format);
std::string FormatNumber(float number, std::string_view format);
std::string FormatNumber(double number, std::string_view format);

}  // namespace duelgate
