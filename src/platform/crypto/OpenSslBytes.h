#pragma once

#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

/// Hands strings to OpenSSL, which takes unsigned bytes and counts them in ints.
namespace duelgate::openssl {

inline const unsigned char* In(std::string_view bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

inline unsigned char* Out(std::string& bytes) {
    return reinterpret_cast<unsigned char*>(bytes.data());
}

/// Leaves room for a result that is longer than its input.
inline int SizeOf(std::string_view bytes) {
    if (bytes.size() > std::numeric_limits<int>::max() / 2) throw std::length_error("Too many bytes.");
    return static_cast<int>(bytes.size());
}

}  // namespace duelgate::openssl
