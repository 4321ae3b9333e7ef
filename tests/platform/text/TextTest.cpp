/*
 * Checks the helpers that split, join, trim, pad and change the case of UTF-8 text, and how that
 * text is decoded when its bytes are invalid. Positions and widths count characters, not bytes.
 */
#include <gmock/gmock.h>

#include "platform/text/Text.h"
#include "platform/text/Utf8.h"

namespace duelgate {
namespace {

using testing::ElementsAre;

TEST(Texts, SplitKeepsEmptyPieces) {
    EXPECT_THAT(Text::Split(",a,,b,", ','), ElementsAre("", "a", "", "b", ""));
    EXPECT_THAT(Text::Split("", ','), ElementsAre(""));
    // An empty separator splits nothing and returns the text whole.
    EXPECT_THAT(Text::Split("a::b", ""), ElementsAre("a::b"));
    EXPECT_THAT(Text::SplitNonEmpty("::a::::b", "::"), ElementsAre("a", "b"));
}

TEST(Texts, AreEditedByCharacters) {
    // Replace does not search its own output, or "a" to "aa" would never end. The "가각가" case
    // matters because both characters share their first two bytes, so trimming by bytes could
    // damage the one that stays. Negative widths and lengths, and starts past the end, yield
    // unchanged or empty text and no error.
    const std::pair<std::string, std::string_view> cases[] = {
        {Text::Join(std::vector<std::string>{"", "a", ""}, "/"), "/a/"},
        {Text::Join(std::vector{1.5f, 2.0f}, ", "), "1.5, 2"},
        {Text::Replace("aaa", "a", "aa"), "aaaaaa"},
        {Text::Replace("abc", "", "x"), "abc"},
        {Text::Trim("\u3000 가 나\t\n"), "가 나"},
        {Text::Trim(" \n") + Text::TrimStart(" ") + Text::TrimEnd(" "), ""},
        {Text::TrimEnd("가각가", "가"), "가각"},
        {Text::ToUpper("é가i") + Text::ToLower("ÉI"), "É가Iéi"},
        {Text::PadLeft("가", 3, '0') + Text::PadRight("ab", -1), "00가ab"},
        {Utf8::Substring("a가😀b", 1, 2), "가😀"},
        {Utf8::Substring("a가", 5) + Utf8::Substring("a가", 0, -1), ""},
    };
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
    EXPECT_TRUE(Text::EqualsIgnoringCase("CardÉ", "cardé"));
    EXPECT_FALSE(Text::EqualsIgnoringCase("card", "cards"));
}

TEST(Texts, SurviveInvalidBytes) {
    // Has characters of one to four bytes, and a genuine U+FFFD that must not be taken for a
    // decoding error.
    const std::string valid = "aé가😀\uFFFD";
    EXPECT_EQ(Utf8::Decode(valid), U"aé가😀\uFFFD");
    EXPECT_EQ(Utf8::Encode(Utf8::Decode(valid)), valid);
    EXPECT_TRUE(Utf8::IsValid(valid));

    // A stray tail, a cut character, an overlong form, a surrogate, and a code past the last.
    for (const std::string bytes : {"\x80", "\xEA\xB0", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF"}) {
        EXPECT_FALSE(Utf8::IsValid(bytes));
        // Every invalid byte counts as one character, so the three bytes of the surrogate have
        // length 3.
        EXPECT_EQ(Utf8::Length(bytes), std::ssize(bytes));
        // The "z" shows that decoding picks up again right after the bad bytes and does not
        // swallow a valid neighbour.
        EXPECT_EQ(Utf8::Decode(Utf8::Repair(bytes + "z")), std::u32string(bytes.size(), Utf8::kReplacement) + U"z");
    }
}

}  // namespace
}  // namespace duelgate
