/*
 * Runs regular expressions through PCRE2. A Regex holds a compiled pattern that is not changed
 * after construction, and each call makes its own Search with a private copy of the text and its
 * own match data, so concurrent calls share no changing state. Search steps through the matches:
 * Next must return true before Current or Skipped is used, and Rest gives the remainder once the
 * steps are over. Replace and Split join these pieces.
 */
#include "platform/text/Regex.h"

#include <array>
#include <new>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "platform/text/Format.h"
#include "platform/text/Text.h"
#include "platform/text/Utf8.h"

namespace duelgate {
namespace {

// Bounds the backtracking of one pcre2_match call. Passing this or the heap limit of 16 MiB yields
// a negative code, which Next throws as runtime_error.
constexpr uint32_t kMatchLimitSteps = 1'000'000;
constexpr uint32_t kHeapLimitKibibytes = 16 * 1024;

template <class T>
using Owned = std::unique_ptr<T, void (*)(T*)>;

// The pointer is valid only while the string lives unchanged.
PCRE2_SPTR Units(const std::string& text) {
    return reinterpret_cast<PCRE2_SPTR>(text.c_str());
}

std::string MessageOf(int error) {
    std::array<PCRE2_UCHAR, 256> message{};
    pcre2_get_error_message(error, message.data(), message.size());
    return reinterpret_cast<const char*>(message.data());
}

// Takes one digit after the dollar sign, so "$12" is group 1 followed by "2". A number beyond the
// pattern's groups stays as written, as does a lone "$" at the end. "$$" consumes both signs, so
// "$$1" yields "$1".
std::string Expand(std::string_view replacement, const RegexMatch& match) {
    std::string text;
    for (size_t at = 0; at < replacement.size(); ++at) {
        const char next = replacement[at] == '$' && at + 1 < replacement.size() ? replacement[at + 1] : '\0';
        if (next >= '0' && next <= '9' && next - '0' < std::ssize(match.groups)) {
            text += match.groups[replacement[++at] - '0'];
        } else {
            text += replacement[next == '$' ? ++at : at];
        }
    }
    return text;
}

}  // namespace

struct Regex::Compiled {
    Owned<pcre2_code> code{nullptr, pcre2_code_free};
    Owned<pcre2_match_context> limits{pcre2_match_context_create(nullptr), pcre2_match_context_free};
};

/// Walks the matches of one text.
class Regex::Search {
public:
    Search(const Regex& regex, std::string_view text)
        : compiled(regex.compiled),
          subject(Utf8::Repair(text)),
          data(pcre2_match_data_create_from_pattern(compiled->code.get(), nullptr), pcre2_match_data_free) {
        if (!data) throw std::bad_alloc();
    }

    bool Next() {
        // Passes the whole subject with a start offset, not a shortened text, so lookbehind and
        // anchors still see what precedes it.
        const int found = pcre2_match(compiled->code.get(), Units(subject), subject.size(), end, options, data.get(),
                                      compiled->limits.get());
        // Returns before the offsets change, so Rest still starts after the last match.
        if (found == PCRE2_ERROR_NOMATCH) return false;
        if (found < 0) throw std::runtime_error("A regular expression was given up: " + MessageOf(found));

        previousEnd = end;
        begin = Offsets()[0];
        end = Offsets()[1];
        // After an empty match the next search starts at the same place, and must not find the
        // same emptiness or the loop would not end. With "a*" over "baa" the matches are empty at
        // 0, "aa" from 1 to 3, and empty at 3.
        options = PCRE2_NO_UTF_CHECK | (begin == end ? PCRE2_NOTEMPTY_ATSTART : 0);
        return true;
    }

    RegexMatch Current() const {
        RegexMatch match{Slice(begin, end)};
        for (size_t group = 0; group < pcre2_get_ovector_count(data.get()); ++group) {
            match.groups.push_back(Slice(Offsets()[2 * group], Offsets()[2 * group + 1]));
        }
        return match;
    }

    /// The text between the previous match and this one.
    std::string Skipped() const { return Slice(previousEnd, begin); }

    /// The text after the last match found.
    std::string Rest() const { return subject.substr(end); }

private:
    const PCRE2_SIZE* Offsets() const { return pcre2_get_ovector_pointer(data.get()); }
    // A group that took no part has both offsets set to PCRE2_UNSET; they are equal, so the result
    // is empty.
    std::string Slice(size_t from, size_t to) const { return from < to ? subject.substr(from, to - from) : ""; }

    // Shares ownership of the compiled pattern. It must be declared before data, whose initializer
    // reads it.
    std::shared_ptr<const Compiled> compiled;
    std::string subject;
    Owned<pcre2_match_data> data;
    // Skipping PCRE2's own check relies on the subject having been repaired to valid UTF-8.
    uint32_t options = PCRE2_NO_UTF_CHECK;
    size_t previousEnd = 0;
    size_t begin = 0;
    size_t end = 0;
};

Regex::Regex(std::string_view pattern, Case letterCase) {
    const uint32_t options = PCRE2_UTF | PCRE2_UCP | PCRE2_ALT_BSUX | PCRE2_NEVER_BACKSLASH_C |
                             (letterCase == Case::Ignore ? PCRE2_CASELESS : 0);
    const auto made = std::make_shared<Compiled>();
    int error = 0;
    PCRE2_SIZE offset = 0;
    // The temporary string lives until the call returns, which is long enough, since the compiled
    // code does not refer to the pattern text.
    made->code.reset(pcre2_compile(Units(std::string(pattern)), pattern.size(), options, &error, &offset, nullptr));
    if (!made->code) {
        throw FormatError(Format("The pattern \"{0}\" is malformed at {1}: {2}.", pattern, offset, MessageOf(error)));
    }
    if (!made->limits) throw std::bad_alloc();
    pcre2_set_match_limit(made->limits.get(), kMatchLimitSteps);
    pcre2_set_heap_limit(made->limits.get(), kHeapLimitKibibytes);
    // The limits are set before this point; from here on the object is reached as const.
    compiled = made;
}

std::string Regex::Escape(std::string_view text) {
    std::string pattern;
    for (const char letter : text) {
        // The space and # are escaped too, because they have a meaning of their own in extended
        // mode.
        if (Text::Contains("\\^$.|?*+-()[]{}# ", letter)) pattern += '\\';
        pattern += letter;
    }
    return pattern;
}

bool Regex::IsMatch(std::string_view text) const {
    return Search(*this, text).Next();
}

std::optional<RegexMatch> Regex::Match(std::string_view text) const {
    Search search(*this, text);
    return search.Next() ? std::optional(search.Current()) : std::nullopt;
}

std::vector<RegexMatch> Regex::Matches(std::string_view text) const {
    std::vector<RegexMatch> matches;
    for (Search search(*this, text); search.Next();) matches.push_back(search.Current());
    return matches;
}

std::string Regex::Replace(std::string_view text, std::string_view replacement) const {
    return Replace(text, [replacement](const RegexMatch& match) { return Expand(replacement, match); });
}

// Appends the text before each match and then its replacement. The replacement is not searched
// again.
std::string Regex::Replace(std::string_view text, const std::function<std::string(const RegexMatch&)>& replace) const {
    std::string result;
    Search search(*this, text);
    while (search.Next()) result += search.Skipped() + replace(search.Current());
    return result + search.Rest();
}

// There is one piece more than there are matches: ",a" split at commas gives "" and "a". Captured
// groups are not added.
std::vector<std::string> Regex::Split(std::string_view text) const {
    std::vector<std::string> pieces;
    Search search(*this, text);
    while (search.Next()) pieces.push_back(search.Skipped());
    pieces.push_back(search.Rest());
    return pieces;
}

}  // namespace duelgate
