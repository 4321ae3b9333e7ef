#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace duelgate::tools {

struct StringLiteral {
    /// What stands between the quotes, with its escapes as written.
    std::string text;
    int line = 0;

    /// The code on both sides, up to the next literal or end of a statement, without comments and white space.
    std::string before;
    std::string after;
};

/// The string literals of C++ source, leaving out what stands in comments.
std::vector<StringLiteral> FindStringLiterals(std::string_view code);

}  // namespace duelgate::tools
