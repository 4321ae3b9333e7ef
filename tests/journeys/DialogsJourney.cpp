/*
 * Takes a series of clients through pop-ups, overlays and restarts, and checks what shows, what is
 * covered and what goes away. The first client opens, scrolls and closes a stack of pop-ups, then
 * quits through the back key's question. After it, one client for each language meets the loading
 * screen, the toast and a late request, and a last one an outage. A step takes over the client as
 * the step before left it, so StackPopUps has to close all it opened before QuitByTheBackKey can
 * get the question.
 */
#include <gmock/gmock.h>

#include "journeys/Journey.h"

namespace duelgate::test {
namespace {

using testing::HasSubstr;
using testing::Optional;

void StackPopUps(Client& player) {
    player.Tap("Menu/Collection");
    player.Tap("AboutTab");
    player.Wait("~Thirty items");
    // Checked only once the other tab's text shows, as before that the switch may not have
    // happened yet.
    EXPECT_FALSE(player.Shows("Items"));
    player.Tap("ItemsTab");
    player.Wait("~Item 01");
    player.Shot("1-list");

    // A drag that begins on an item scrolls the list, and is no tap.
    EXPECT_FALSE(player.Shows("~Item 20"));
    player.Drag("~Item 11", "+0,800");
    player.Wait("~Item 20");
    EXPECT_FALSE(player.Shows("MessagePopUpUI"));

    player.Tap("~Item 20");
    EXPECT_EQ(player.Text("MessagePopUpUI"), "Item 20\nTake it?\nNo\nYes");
    player.Pause(0.5);
    player.Shot("2-stacked");
    EXPECT_THAT(player.Refusal({"tap", "AboutTab"}), Optional(HasSubstr("is covered")));
    // Back must close the top pop-up alone: the tap on Item 21 needs the list still open beneath
    // it.
    player.Back();
    player.WaitGone("MessagePopUpUI");
    player.Tap("~Item 21");
    player.Tap("MessagePopUpUI/Yes");
    player.Wait("LobbyMessageUI/~Item 21 is yours.");
    player.WaitGone("LobbyMessageUI");
    player.Back();
    player.WaitGone("Shelf");

    player.Tap("Menu/Collection");
    player.Tap("Shelf/Close");
    player.WaitGone("Shelf");
}

/// What the overlays say in one language.
struct Words {
    std::string language;
    // Part of the text is enough here and in `waiting`, as both are looked up after a `~`.
    std::string connectionLost;
    std::string waiting;
};

void ShowTheOverlays(Client& player, const Words& words) {
    player.Tap("Menu/Loading");
    player.Pause(0.3);
    player.Shot("3-loading-" + words.language);
    player.WaitGone("LoadingUI");

    player.Tap("Tooltip");
    player.Tap("Menu/Toast");
    player.Wait("LobbyMessageUI/~" + words.connectionLost);
    player.Pause(0.3);
    player.Shot("4-toast-" + words.language);
    player.WaitGone("LobbyMessageUI");
}

void RestartFromALateRequest(Client& player, const Words& words) {
    player.Tap("Request");
    // The overlay blocks touches before it says anything: its text is still empty, yet the menu is
    // already covered. The words and the Restart button come later, so both checks must follow the
    // tap at once.
    EXPECT_EQ(player.Text("WaitForRequestDataUI"), "");
    EXPECT_THAT(player.Refusal({"tap", "Menu/Toast"}), Optional(HasSubstr("WaitForRequestDataUI")));
    player.Wait("~" + words.waiting);
    player.Wait("WaitForRequestDataUI/Restart");
    player.Shot("5-request-" + words.language);
    player.Tap("Restart");
    player.WaitGone("WaitForRequestDataUI");
    player.WaitScene("LoginScene");
}

void RestartFromAnOutage(Client& player) {
    player.Tap("Outage");
    player.Pause(0.5);
    player.Shot("6-outage");
    player.Tap("InteractionPopUpUI2/Confirm");
    player.WaitGone("InteractionPopUpUI2");
    player.WaitScene("LoginScene");
}

// With nothing left to close, the back key asks whether to quit.
void QuitByTheBackKey(Client& player) {
    player.Back();
    player.Wait("MessagePopUpUI/~Quit the game");
    player.Tap("MessagePopUpUI/No");
    player.Tap("Korean");
    player.Back();
    player.Wait("MessagePopUpUI/~종료할까요");
    player.Pause(0.5);
    player.Shot("7-quit");
    // Sent as a bare line to the process, since the game ends on this tap; what counts is its exit
    // code, 0.
    player.GetProcess().WriteLine("tap MessagePopUpUI/Yes");
    EXPECT_EQ(player.GetProcess().Wait(), 0);
}

TEST(journey, dialogs) {
    Journey journey(3);
    journey.driverProgram = "dialogs-driver";
    journey.Set("client.firstScene", "DialogEntry");

    Client player = journey.StartClient();
    StackPopUps(player);
    QuitByTheBackKey(player);

    // A restart leaves the scene, so it is the last thing that a client does.
    for (const Words& words : {Words{"en", "connection to the server was lost", "Waiting for the server"},
                               Words{"ko", "연결이 끊어졌습니다", "응답을 기다리는 중"}}) {
        Client reader = journey.StartClient(words.language);
        if (words.language == "ko") reader.Tap("Korean");
        ShowTheOverlays(reader, words);
        RestartFromALateRequest(reader, words);
    }
    Client cutOff = journey.StartClient("cut-off");
    RestartFromAnOutage(cutOff);
}

}  // namespace
}  // namespace duelgate::test
