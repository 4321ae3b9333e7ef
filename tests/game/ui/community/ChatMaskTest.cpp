// How the chat window hides the prohibited words of a line before it shows and sends it.
#include <gmock/gmock.h>

#include "game/ui/community/CommunityUI_ChatUI_New.h"

namespace duelgate::test {
namespace {

TEST(ChatMask, EachMatchBecomesAnAsteriskPerCharacterAndItsBlanksStay) {
    const struct {
        const char* pattern;
        const char* line;
        const char* masked;
    } cases[] = {
        {"darn", "Darn it, DARN!", "**** it, ****!"},
        {"bad word", "a bad word here", "a *** **** here"},
        // Each group adds its own asterisks after those of the whole match.
        {"(bad)", "so bad", "so ******"},
        {"나쁜말", "이건 나쁜말 이다", "이건 *** 이다"},
        {"", "<b>kept</b>", "<b>kept</b>"},
        // A pattern that is no regular expression hides nothing.
        {"(unclosed", "unclosed", "unclosed"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommunityUI_ChatUI_New::Mask(c.line, c.pattern), c.masked) << c.pattern;
    }
}

}  // namespace
}  // namespace duelgate::test
