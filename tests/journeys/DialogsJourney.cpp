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

void WaitForARequest(Client& player) {
    player.Tap("Request");
    EXPECT_EQ(player.Text("WaitForRequestDataUI"), "");
    EXPECT_THAT(player.Refusal({"tap", "Menu/Toast"}), Optional(HasSubstr("WaitForRequestDataUI")));
    player.Wait("~Waiting for the server");
    player.Wait("WaitForRequestDataUI/Restart");
    player.Shot("3-request");
    player.Tap("Restart");
    player.WaitGone("WaitForRequestDataUI");
}

void ShowTheOverlays(Client& player) {
    player.Tap("Loading");
    player.Pause(0.3);
    player.Shot("4-loading");
    player.Tap("Korean");
    player.Tap("Tooltip");
    player.Tap("Menu/Toast");
    player.Wait("LobbyMessageUI/~연결이 끊어졌습니다");
    player.Pause(0.3);
    player.Shot("5-toast");
    player.WaitGone("LobbyMessageUI");

    player.Tap("Outage");
    player.Pause(0.5);
    player.Shot("6-restart");
    player.Tap("InteractionPopUpUI2/Confirm");
    player.WaitGone("InteractionPopUpUI2");
}

TEST(journey, dialogs) {
    Journey journey(3);
    journey.driverProgram = "dialogs-driver";
    journey.Set("client.firstScene", "DialogEntry");
    Client player = journey.StartClient();
    StackPopUps(player);
    WaitForARequest(player);
    ShowTheOverlays(player);

    // With nothing left to close, the back key asks whether to quit.
    player.Back();
    player.Wait("MessagePopUpUI/~종료할까요");
    player.Tap("MessagePopUpUI/No");
    player.Back();
    player.Wait("MessagePopUpUI");
    player.Pause(0.5);
    player.GetProcess().WriteLine("tap MessagePopUpUI/Yes");
    EXPECT_EQ(player.GetProcess().Wait(), 0);
}

}  // namespace
}  // namespace duelgate::test
