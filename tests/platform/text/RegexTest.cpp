/*
 * Checks that patterns work on whole characters of UTF-8 text, and how replacing, splitting and
 * failing behave.
 */
#include <gmock/gmock.h>

#include "platform/text/Regex.h"
#include "platform/text/Utf8.h"

namespace duelgate {
namespace {

using testing::ElementsAre;

TEST(Regexes, MatchCharactersNotBytes) {
    const Regex nickname(R"([\w]{2,10})");
    // A match anywhere in the text is enough, and the two characters in the middle provide it.
    EXPECT_TRUE(nickname.IsMatch("!용사\xFF"));
    // One character of three bytes; counting bytes would wrongly reach the minimum of two.
    EXPECT_FALSE(nickname.IsMatch("용"));
    EXPECT_FALSE(nickname.IsMatch({}));
    EXPECT_EQ(Regex(R"([\uAC00-\uD7A3]+)").Match("ab용사c").value().text, "용사");
    // The second match is "b". Groups that took no part in it are empty but keep their places.
    EXPECT_THAT(Regex("(a)|(b)(c)?").Matches("ab").at(1).groups, ElementsAre("b", "", "b", ""));
    EXPECT_EQ(Regex(Regex::Escape("[a.b]")).Replace("a[a.b][axb]", ""), "a[axb]");
}

TEST(Regexes, ReplaceAndSplit) {
    const auto stars = [](const RegexMatch& match) { return std::string(Utf8::Length(match.text), '*'); };
    EXPECT_EQ(Regex("bad|바보", Regex::Case::Ignore).Replace("a BAD 바보!", stars), "a *** **!");
    // "$$" prints one dollar sign, while "$7", which names no group, and the final "$" stay as
    // they are. So "12" becomes "21", "$", "$7", "$".
    EXPECT_EQ(Regex(R"((\d)(\d))").Replace("12 34", "$2$1$$$7$"), "21$$7$ 43$$7$");
    EXPECT_EQ(Regex("").Replace("가나", "-"), "-가-나-");
    EXPECT_THAT(Regex(", *").Split("a,  b,,"), ElementsAre("a", "b", "", ""));
}

TEST(Regexes, ReportBadPatternsAndRunawaySearches) {
    EXPECT_THROW(Regex("(a"), FormatError);
    // The nested repeats can split sixty letters in exponentially many ways before failing, so the
    // search must give up with an exception.
    EXPECT_THROW(Regex("^(a+)+$").IsMatch(std::string(60, 'a') + "!"), std::runtime_error);
}

}  // namespace
}  // namespace duelgate
