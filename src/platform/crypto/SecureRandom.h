#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace duelgate {

/// Bytes that nobody can predict, for keys, tokens and ids.
std::string SecureRandomBytes(size_t count);

/// A random GUID such as "3f2504e0-4f89-41d3-9a0c-0305e82c3301".
std::string NewGuid();

bool IsGuid(std::string_view text);

}  // namespace duelgate
