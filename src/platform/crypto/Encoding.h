#pragma once

#include <optional>
#include <string>
#include <string_view>

// Here and in the rest of crypto/, bytes travel in strings.

namespace duelgate {

/// Two lower-case digits for each byte.
std::string ToHex(std::string_view bytes);

/// Reads digits of either case; nothing if the text holds anything else or half a byte.
std::optional<std::string> FromHex(std::string_view text);

/// The standard alphabet, padded, on one line.
std::string ToBase64(std::string_view bytes);

/// Skips white space; nothing for any other foreign character or for wrong padding.
std::optional<std::string> FromBase64(std::string_view text);

}  // namespace duelgate
