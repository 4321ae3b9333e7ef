#pragma once

#include <string>
#include <string_view>

namespace duelgate {

/// The 32 bytes of the digest.
std::string Sha256(std::string_view bytes);

/// The digest as 64 lower-case digits.
std::string Sha256Hex(std::string_view bytes);

/// A keyed digest (HMAC-SHA-256) as 64 lower-case digits: it proves that the text was made by a holder of the key.
std::string HmacSha256Hex(std::string_view key, std::string_view bytes);

/// The 16 bytes of the digest. It finds accidental damage, not forgery.
std::string Md5(std::string_view bytes);

/// The digest as 32 lower-case digits.
std::string Md5Hex(std::string_view bytes);

}  // namespace duelgate
