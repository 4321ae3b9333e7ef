#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/FormatError.h"

namespace duelgate {

struct RegexMatch {
    std::string text;

    /// `groups[1]` is the first group, as in "$1". One that took no part is empty.
    std::vector<std::string> groups;
};

/// A regular expression over Unicode characters: `\w` takes Hangul, and `\uAC00` names a character. Invalid bytes in a
/// text are replaced first. Copies are cheap, and threads may share one.
///
/// A malformed pattern throws `FormatError`. A search that would take too long throws `std::runtime_error`.
class Regex {
public:
    enum class Case { Exact, Ignore };

    explicit Regex(std::string_view pattern, Case letterCase = Case::Exact);

    /// A pattern that matches just that text.
    static std::string Escape(std::string_view text);

    /// Whether it matches anywhere in the text.
    bool IsMatch(std::string_view text) const;

    std::optional<RegexMatch> Match(std::string_view text) const;
    std::vector<RegexMatch> Matches(std::string_view text) const;

    /// Replaces every match. "$0" to "$9" stand for the match and its groups, and "$$" for a dollar sign.
    std::string Replace(std::string_view text, std::string_view replacement) const;
    std::string Replace(std::string_view text, const std::function<std::string(const RegexMatch&)>& replace) const;

    /// The pieces between the matches, empty ones too.
    std::vector<std::string> Split(std::string_view text) const;

private:
    struct Compiled;
    class Search;

    std::shared_ptr<const Compiled> compiled;
};

}  // namespace duelgate
