/*
 * Checks the rich text parser by spelling its styled characters out as plain strings, so that one
 * comparison covers the characters, sizes and colours together.
 */
#include <gtest/gtest.h>

#include "platform/text/Utf8.h"
#include "platform/ui/text/RichText.h"

namespace duelgate::test {
namespace {

/// Each character, followed by its size and colour where tags set them.
std::string Spelled(std::string_view rich) {
    std::string spelled;
    for (const StyledCharacter& character : RichText::Parse(rich)) {
        spelled += Utf8::Encode(character.code);
        if (character.size) spelled += "@" + std::to_string(static_cast<int>(*character.size));
        if (character.color) spelled += "#" + character.color->ToHex();
    }
    return spelled;
}

TEST(RichText, TagsNest) {
    // A closing tag ends its own kind only: after </size>, b is still blue. A colour tag without a
    // value gives A8FDFEFF here, even for d, where no other colour is open. Sizes are held between
    // 1 and 1000.
    const std::pair<const char*, const char*> cases[] = {
        {"5<size=25><color=white>.</color>가</size>!", "5.@25#FFFFFFFF가@25!"},
        {"<color=red>a<color=#00ff0080>b</color>c</color>", "a#FF0000FFb#00FF0080c#FF0000FF"},
        {"<color=#A8FDFE>a<color=#>b</color>c</color><color=>d</color>", "a#A8FDFEFFb#A8FDFEFFc#A8FDFEFFd"},
        {"<size=9><color=blue>a</size>b", "a@9#0000FFFFb#0000FFFF"},
        {"<size=-4>a<size=1e9>b", "a@1b@1000"},
    };
    for (const auto& [rich, spelled] : cases) EXPECT_EQ(Spelled(rich), spelled);
    // One character means that the name was recognised; otherwise the tags would count as text.
    EXPECT_EQ(RichText::Parse("<color=grey>7</color>").size(), 1u);
}

TEST(RichText, WhatIsNoTagIsShown) {
    for (const char* text : {"1 < 2 > 0", "<", "<>", "<size=nan>a</size>", "<color=mud>", "</color>", "<size=3"}) {
        EXPECT_EQ(Spelled(text), text);
    }
}

TEST(RichText, EscapedTextCannotOpenOrCloseATag) {
    // Ends in a bare "<", which the "size=5>" that follows would complete into a tag if it were
    // not escaped.
    const std::string nickname = "</size><size=99><lt><";
    EXPECT_EQ(Spelled(RichText::Escape(nickname) + "size=5>"), nickname + "size=5>");
    EXPECT_EQ(RichText::Parse("<size=9>" + RichText::Escape(nickname) + "!</size>").back().size, 9);
}

}  // namespace
}  // namespace duelgate::test
