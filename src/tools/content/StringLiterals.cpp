/*
 * Cuts C++ source into tokens with one regex and walks them once, keeping the string literals and
 * the code around them. Code between two literals lands on both sides, as the `after` of the first
 * and the `before` of the second. A semicolon ends both, so `f("a", x);` gives "f(" and ",x)".
 */
#include "tools/content/StringLiterals.h"

#include <algorithm>
#include <utility>

#include "platform/text/Regex.h"

namespace duelgate::tools {
namespace {

/// Cuts source into tokens that leave nothing out. Group 2 is the text of a raw literal, group 3 that of a plain one.
const Regex& Tokens() {
    // The order counts. Comments come before literals, so a quote in a comment opens nothing, and
    // a raw literal comes before words, which would take its R. A number such as 1'000'000 is
    // taken whole, or its apostrophes would pass for a character literal.
    static const Regex kTokens(R"regex((?sx)
          //[^\n]*+ | /\*.*?\*/ | \s++
        | R"([^(\s]*+)\((.*?)\)\1"
        | "((?:[^"\\\n]++|\\.)*+)"
        | '(?:[^'\\\n]|\\.)++'
        | \d(?:\w|'\w)*+
        | \w++
        | .
    )regex");
    return kTokens;
}

bool IsIgnored(std::string_view token) {
    return token.starts_with("//") || token.starts_with("/*") || token.find_first_of(" \t\r\n") == 0;
}

}  // namespace

std::vector<StringLiteral> FindStringLiterals(std::string_view code) {
    std::vector<StringLiteral> literals;
    std::string between;
    bool followsLiteral = false;
    int line = 1;
    for (const RegexMatch& token : Tokens().Matches(code)) {
        // The size rules out a stray quote, which only the last pattern matches.
        if (token.text.size() > 1 && token.text.ends_with('"') && !IsIgnored(token.text)) {
            literals.push_back({token.groups[2] + token.groups[3], line, std::exchange(between, {})});
            followsLiteral = true;
        } else if (token.text == ";") {
            between.clear();
            followsLiteral = false;
        } else if (!IsIgnored(token.text)) {
            between += token.text;
            if (followsLiteral) literals.back().after += token.text;
        }
        line += static_cast<int>(std::ranges::count(token.text, '\n'));
    }
    return literals;
}

}  // namespace duelgate::tools
