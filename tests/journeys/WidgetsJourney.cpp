/*
 * Runs one client through the scene "Widgets" by selectors and checks what it then shows, reports
 * or refuses. The test makes that scene the first one, waits for "Battle" and passes the same
 * client to three steps: the lists, the dialog and the form. The steps share the client's screen
 * state, so their order matters: the form step taps another tab and waits for "Lists" to go, after
 * which the controls of the first two steps are no longer looked for.
 */
#include <gmock/gmock.h>

#include "journeys/Journey.h"
#include "platform/text/Parse.h"
#include "platform/text/Regex.h"

namespace duelgate::test {
namespace {

using testing::HasSubstr;
using testing::Optional;

// Reads the digits between "@" and the comma in the tree's text, so "@412,80" gives 412. The
// pattern has no sign, so "@-5,80" does not match.
int XOf(Client& player, std::string_view selector) {
    return Parse<int>(Regex(R"(@(\d+),)").Match(player.Do({"tree", selector})).value().groups[1]);
}

void ScrollTheLists(Client& player) {
    // Along the strip only the strip moves; across it, only the list around it.
    EXPECT_FALSE(player.Shows("Hand/Castle"));
    player.Drag("Hand/Fire", "+-700,0");
    player.Wait("Hand/Castle");
    EXPECT_FALSE(player.Shows("Last"));
    player.Drag("Hand/Castle", "+0,500");
    player.Wait("Last");
    player.WaitGone("Hand");
    player.Pause(1);
    player.Shot("2-scrolled");

    // A drag that begins on a row's button scrolls the list and does not press the button.
    player.Drag("Fang/Duel", "+0,-700");
    player.Wait("Hand");
    player.Drag("Oakheart/Duel", "+0,60");
    EXPECT_FALSE(player.Shows("Dialog"));
}

void UseTheDialog(Client& player) {
    player.Drag("Battle", "+450,0");
    EXPECT_FALSE(player.Shows("Dialog"));
    player.Tap("Battle");
    player.Wait("Dialog/~대결");
    player.Pause(0.5);
    player.Shot("3-dialog");
    EXPECT_THAT(player.Refusal({"tap", "Mail"}), Optional(HasSubstr("is covered by Canvas/Dialog/Dimmer")));
    player.Tap("Dialog/Close");
    player.WaitGone("Dialog");
    player.Tap("Mail");
    player.WaitGone("Mail/Badge");
}

void FillInTheForm(Client& player) {
    player.Tap("~설정");
    player.WaitGone("Lists");
    player.Tap("Nickname");
    player.Type("하늘<b>바람들녘");
    player.Press("Backspace");
    // Nine characters are typed and seven remain after one Backspace, so the check relies on the
    // field having kept eight. The "<b>" must come back as plain text.
    EXPECT_EQ(player.Text("Nickname"), "하늘<b>바람");
    player.Press("Tab");
    player.Type("secret");
    EXPECT_THAT(player.Text("Password"), testing::Not(HasSubstr("secret")));
    player.Press("Enter");
    // The dialog answered here must have been opened by Enter, since no button was tapped.
    player.Tap("Dialog/No");

    player.Tap("Terms");
    player.Wait("Terms/Mark");
    const int handleBefore = XOf(player, "Volume/Handle");
    player.Drag("Volume/Handle", "+300,-200");
    // The handle follows the drag's 300 across within 4 either way: from 412, it may end between
    // 708 and 716.
    EXPECT_NEAR(XOf(player, "Volume/Handle"), handleBefore + 300, 4);
    player.Shot("4-form");

    player.Tap("Switch");
    player.WaitGone("Switch/On");
    player.Tap("Language");
    player.Shot("5-drop-down");
    player.Tap("Language/~한국어");
    EXPECT_EQ(player.Text("Language"), "한국어");
}

TEST(journey, widgets) {
    Journey journey;
    journey.Set("client.firstScene", "Widgets");
    Client player = journey.StartClient();
    player.Wait("Battle");
    player.Shot("1-lists");
    ScrollTheLists(player);
    UseTheDialog(player);
    FillInTheForm(player);
}

}  // namespace
}  // namespace duelgate::test
