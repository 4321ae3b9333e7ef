#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace duelgate::test {

/// What `openssl enc` makes of the input: `direction` is "-e" or "-d", and the arguments name the cipher and its key.
std::string OpenSslEnc(const char* direction, std::vector<std::string> arguments, std::string_view input);

}  // namespace duelgate::test
