#include <iostream>

#include <gmock/gmock.h>

#include "journeys/ComputerMatch.h"
#include "journeys/Desktop.h"
#include "journeys/Friends.h"
#include "journeys/Journey.h"
#include "journeys/LocalBackend.h"
#include "platform/storage/Files.h"
#include "platform/text/Format.h"
#include "platform/text/Text.h"

namespace duelgate::test {
namespace {

// Two players find each other by nickname; one refuses a request and accepts the next; they chat both ways in English
// and Korean, markup showing as it was typed, a prohibited word masked and an emoticon; a line sent while the friend
// is away waits for them with its badge, the friend's row telling when they were last here, and the conversation is
// there after a restart; a star bookmarks a friend and another takes it back; a friend is removed by sliding the row
// open; the invitation link reaches the share sheet.
TEST(journey, friends) {
    TwoInLobby players("north", "south", 4);
    auto& [journey, backend, server, north, south] = players;
    const std::string southName = NicknameOf(south);
    const std::string northName = NicknameOf(north);
    const std::string northRow = Format("Friends/Rows/Row/~{0}", southName);

    // North searches for south and asks; south refuses, and the request is gone on both sides.
    north.Tap("BottomBar/Friends");
    north.Wait("Community/Tabs");
    north.Pause(1);
    north.Shot("01-friend-list");
    const auto ask = [&] {
        SearchAndAsk(north, southName);
        north.Wait(Format("Sent/Rows/Row/~{0}", southName));
    };
    ask();
    north.Pause(0.3);
    north.Shot("02-sent");
    OpenReceived(south, northName);
    south.Pause(0.3);
    south.Shot("03-received");
    // The profile of the player who asked opens from their row.
    south.Tap("Received/Rows/Row/Info");
    south.Wait(Format("InfoPopUp/~{0}", northName));
    south.Pause(1);
    south.Shot("03b-asker-profile");
    south.Tap("InfoPopUp/Window/Close");
    south.WaitGone("InfoPopUp/Window");
    south.Tap("Received/Rows/Row/Buttons/Refuse");
    south.WaitGone(Format("Received/Rows/Row/~{0}", northName));
    north.WaitGone(Format("Sent/Rows/Row/~{0}", southName));
    north.Shot("04-refused");

    // The next request is accepted, and each is on the other's list.
    north.Tap("Community/Tabs/List");
    ask();
    south.Wait(Format("Received/Rows/Row/~{0}", northName));
    south.Tap("Received/Rows/Row/Buttons/Accept");
    south.WaitGone(Format("Received/Rows/Row/~{0}", northName));
    north.Tap("Community/Tabs/List");
    north.Wait(northRow);
    north.Shot("05-friends");

    // A line each way, in both languages; markup shows as it was typed.
    north.Tap(northRow);
    north.Wait("Window/Input/Field");
    north.Pause(0.5);
    north.Tap("Window/Input/Field");
    north.Type("Hello <b>friend</b>");
    north.Tap("Window/Input/Send");
    north.Wait("Window/Lines/~Hello <b>friend</b>");
    north.Pause(1);
    north.Shot("06-sent-line");
    south.Tap("Community/Tabs/Chat");
    south.Wait(Format("Chats/Row/~{0}", northName));
    EXPECT_EQ(Text::Trim(south.Text("Chats/Row/Unread")), "1");
    south.Shot("07-unread");
    south.Tap(Format("Chats/Row/~{0}", northName));
    south.Wait("Window/Lines/~Hello <b>friend</b>");
    south.Pause(0.5);
    south.Tap("Window/Input/Field");
    south.Type("안녕 친구");
    south.Tap("Window/Input/Send");
    south.Wait("Window/Lines/~안녕 친구");
    north.Wait("Window/Lines/~안녕 친구");
    north.Pause(1);
    north.Shot("08-reply-arrived");

    // A prohibited word leaves as asterisks, and an emoticon goes the other way.
    north.Tap("Window/Input/Field");
    north.Type("the Admin said so");
    north.Tap("Window/Input/Send");
    north.Wait("Window/Lines/~the ***** said so");
    south.Wait("Window/Lines/~the ***** said so");
    EXPECT_THAT(south.Text("Window/Lines"), testing::Not(testing::HasSubstr("Admin")));
    south.Tap("Window/Input/Emoticon");
    south.Wait("Picker/Cell#1");
    south.Tap("Picker/Cell#1");
    south.Wait("Picker/Preview");
    south.Tap("Window/Input/Send");
    south.Wait("Window/Lines/CMUI_MyChatEmoItem");
    north.Wait("Window/Lines/CMUI_OtherChatEmoItem");
    north.Pause(1);
    north.Shot("08b-masked-and-emoticon");

    // South goes away; the line sent meanwhile waits with its badge, and the conversation is kept over the restart.
    south.Back();
    south.WaitGone("Window/Input");
    south.Quit();
    north.Tap("Window/Input/Field");
    north.Type("Are you there?");
    north.Tap("Window/Input/Send");
    north.Wait("Window/Lines/~Are you there?");
    // Away, the friend's row tells when they were last here.
    north.Back();
    north.WaitGone("Window/Input");
    north.Tap("Community/Tabs/List");
    north.Wait("Friends/Rows/Row/~Last seen");
    north.Pause(0.5);
    north.Shot("08c-away");
    Client back = journey.StartClient("south");
    back.WaitScene("LobbyMain");
    back.Wait("Home/UserInfo/Battle/~Battle");
    back.Wait("BottomBar/Friends/Badge");
    back.Tap("BottomBar/Friends");
    back.Tap("Community/Tabs/Chat");
    back.Wait("Chats/Row/~Are you there?");
    EXPECT_EQ(Text::Trim(back.Text("Chats/Row/Unread")), "1");
    back.Shot("09-away-line");
    back.Tap(Format("Chats/Row/~{0}", northName));
    back.Wait("Window/Lines/~Hello <b>friend</b>");
    back.Wait("Window/Lines/~안녕 친구");
    back.Pause(1);
    back.Shot("10-history");
    back.Back();

    // The friend's screens in Korean: the game comes back in it after the question.
    back.WaitGone("Window/Input");
    if (back.Shows("BottomBar/Return")) back.Tap("BottomBar/Return");
    back.Tap("Home/Setting");
    back.Tap("OptionPopUp/Language/Choose");
    back.Tap("LanguagePopUp/Korean");
    back.Tap("MessagePopUpUI/Yes");
    back.WaitScene("LoginScene");
    back.WaitScene("LobbyMain");
    back.Wait("Home/UserInfo/Battle/~대전");
    back.Tap("BottomBar/Friends");
    back.Tap("Community/Tabs/Chat");
    back.Wait(Format("Chats/Row/~{0}", northName));
    back.Shot("ko-1-chats");
    back.Tap(Format("Chats/Row/~{0}", northName));
    back.Wait("Window/Lines/~안녕 친구");
    back.Pause(1);
    back.Shot("ko-2-chat");
    back.Back();
    back.WaitGone("Window/Input");
    back.Tap("Community/Tabs/List");
    back.Wait(Format("Friends/Rows/Row/~{0}", northName));
    back.Pause(0.5);
    back.Shot("ko-3-friends");
    back.Tap("Community/Tabs/AddFriend");
    back.Wait("AddFriend/Invite");
    back.Pause(0.5);
    back.Shot("ko-4-add-friend");

    // A star puts the friend among the bookmarked ones above the rest, and a second takes them back.
    const std::string bestRow = Format("Best/Rows/Row/~{0}", southName);
    north.Tap("Friends/Rows/Row/Base/Star");
    north.Wait(bestRow);
    north.WaitGone(northRow);
    north.Pause(0.5);
    north.Shot("10b-bookmarked");
    north.Tap("Best/Rows/Row/Base/Star");
    north.Wait(northRow);
    north.WaitGone(bestRow);

    // Removal: the row slides open under the finger to uncover its delete button.
    north.Drag(northRow, "+-520,0");
    north.Pause(1);
    north.Shot("11-row-open");
    north.Tap("Friends/Rows/Row/Delete");
    north.Wait("MessagePopUpUI/Yes");
    north.Shot("12-remove-question");
    north.Tap("MessagePopUpUI/Yes");
    north.WaitGone(northRow);
    north.Pause(0.5);
    north.Shot("13-removed");

    // The invitation link goes to the share sheet.
    north.Tap("Community/Tabs/AddFriend");
    north.Tap("AddFriend/Invite");
    north.Pause(1);
    const auto shared = ReadFile(journey.Folder().Path() / "profiles" / "north" / "shared.log");
    ASSERT_TRUE(shared);
    EXPECT_THAT(*shared, testing::HasSubstr("invite?InviteCode="));
    north.Quit();
    back.Quit();
}

// Two players on one machine, each in a window of their own at the real pace, as two profiles of `./play` are: they
// become friends, one invites the other from the chat, and the friend accepts there. Both windows draw every frame
// while the match loads, and the first standby still begins with its whole time for both.
TEST(journey, real_window_friend_match) {
    const Desktop desktop;
    Journey journey(1);
    LocalBackend backend(journey);
    backend.Start();
    const auto start = [&](const char* profile) {
        EXPECT_EQ(journey.Start("duelgate-devserver", {"veteran", profile}).Wait(), 0);
        Client player(journey.Start(journey.driverProgram, {"--profile", profile}, {desktop.environment}),
                      journey.ShotFolder());
        EnterLobby(player, true);
        return player;
    };
    Client north = start("north");
    Client south = start("south");
    desktop.Do("windowmove %1 0 0 windowmove %2 560 0");
    const std::string southName = NicknameOf(south);
    const std::string northName = NicknameOf(north);
    BecomeFriends(north, northName, south, southName);
    OpenChat(south, northName);
    OpenChat(north, southName);
    FriendMatchFromChat(north, south);
    const double southFill = FirstTouchTimerFill(south, "real-first-touch-friend");
    const double northFill = FirstTouchTimerFill(north, "real-first-touch");
    EXPECT_TRUE(SaveFile(journey.ShotFolder() / "real-desktop.png", desktop.Picture().EncodePng()));
    std::cout << "The bar at the first touch: " << northFill << " for the inviter, " << southFill
              << " for the friend\n";
    EXPECT_GT(southFill, 0.85);
    EXPECT_GT(northFill, 0.85);
    north.Quit();
    south.Quit();
}

// Friend-match invitations: one that the inviter withdraws, one that the friend declines, one that nobody answers
// until it runs out, and one that is accepted and played to its end, whose result then stands in the chat. The friend
// hears of an invitation in the lobby by a banner, which opens the chat.
TEST(journey, friend_match) {
    TwoInLobby players("north", "south", 4);
    auto& [journey, backend, server, north, south] = players;
    const std::string southName = NicknameOf(south);
    const std::string northName = NicknameOf(north);
    const std::string banner = Format("LayeredFriendMatchingUI/~{0}", northName);
    const std::string item = "Window/Lines/CMUI_MatchRequestingItem";

    BecomeFriends(north, northName, south, southName);
    // The friend waits on the lobby's home, where banners show.
    south.Tap("Return");
    south.WaitGone("Community/Tabs");
    north.Tap("Community/Tabs/List");
    north.Wait(Format("Friends/Rows/Row/~{0}", southName));
    north.Tap(Format("Friends/Rows/Row/~{0}", southName));
    north.Wait("Window/Input/Match");
    north.Pause(0.5);

    // The invitation: the inviter's item counts down with its cancel button, and the friend in the lobby sees a
    // banner. Withdrawn: both sides lose it, and the friend is told.
    north.Tap("Window/Input/Match");
    north.Wait(item + "/Cancel");
    north.Wait(item + "/~left to answer");
    north.Shot("1-invited");
    south.Wait(banner);
    south.Shot("2-banner");
    south.WaitGone(banner);
    north.Tap(item + "/Cancel");
    north.WaitGone(item);
    south.Wait("LobbyMessageUI/~withdrew the invitation");
    south.Shot("3-withdrawn");
    south.WaitGone("LobbyMessageUI/~withdrew the invitation");

    // Declined: a second banner of the same visit shows, and its tap opens the chat, where the friend declines; the
    // inviter is told, and may close the chat again.
    north.Tap("Window/Input/Match");
    north.Wait(item + "/Cancel");
    south.Wait(banner);
    south.Tap(banner);
    south.WaitGone(banner);
    south.Wait(item + "/Accept");
    south.Shot("4-invitation");
    north.Back();
    north.Wait("LobbyMessageUI/~Cancel your invitation");
    south.Tap(item + "/Deny");
    south.WaitGone(item);
    north.Wait("LobbyMessageUI/~declined the match");
    north.WaitGone(item);
    north.Shot("5-declined");

    // Nobody answers: the friend, back on the home screen, is told by a third banner and taps it; both counters run
    // out, the invitation leaves both chats and the inviter is told.
    south.Tap("Window/Close");
    south.Tap("Return");
    south.WaitGone("Community/Tabs");
    north.Tap("Window/Input/Match");
    north.Wait(item + "/Cancel");
    south.Tap(banner);
    south.Wait(item + "/Accept");
    north.Do({"wait", "LobbyMessageUI/~cannot play now", "within", "90"});
    north.WaitGone(item);
    south.WaitGone(item);
    north.Shot("6-timed-out");
    south.Shot("6-timed-out-friend");

    // Accepted: both go to the match, and neither is asked any more to answer it: the banners that waited behind the
    // community page do not show when it closes. The friend gives up once the flag shows, and the result stands in the
    // chat.
    north.Tap("Window/Input/Match");
    south.Wait(item + "/Accept");
    south.Tap(item + "/Accept");
    for (int polls = 0; polls < 8; ++polls) {
        for (Client* player : {&north, &south}) EXPECT_FALSE(player->Shows("LayeredFriendMatchingUI")) << polls;
        north.Pause(0.25);
    }
    for (Client* player : {&north, &south}) player->Do({"wait", "scene", "InGameIntro", "within", "120"});
    // The first standby begins with its whole time, for both.
    EXPECT_GT(FirstTouchTimerFill(south, "7-first-touch-friend"), 0.85);
    EXPECT_GT(FirstTouchTimerFill(north, "7-first-touch"), 0.85);
    for (int tries = 0; !south.Shows("TopBar/Surrender"); ++tries) {
        if (tries == 300) throw std::runtime_error("The flag does not show");
        for (Client* player : {&north, &south}) (void)player->Refusal({"tap", "BottomUI/Band/Complete"});
        south.Pause(1);
    }
    south.Tap("TopBar/Surrender");
    south.Tap("SurrenderPanel/Yes");
    for (Client* player : {&north, &south}) player->Do({"wait", "Result/Ok", "within", "60"});
    south.Shot("7-result");
    for (Client* player : {&north, &south}) {
        player->Tap("Result/Ok");
        player->Do({"wait", "scene", "LobbyMain", "within", "60"});
    }
    north.Tap("BottomBar/Friends");
    north.Tap("Community/Tabs/Chat");
    north.Tap(Format("Chats/Row/~{0}", southName));
    north.Wait("Window/Lines/CMUI_MatchResultItem");
    north.Pause(1);
    north.Shot("8-result-in-chat");

    // In Korean, the friend's banner, result and invitation.
    south.Tap("Home/Setting");
    south.Tap("OptionPopUp/Language/Choose");
    south.Tap("LanguagePopUp/Korean");
    south.Tap("MessagePopUpUI/Yes");
    south.WaitScene("LoginScene");
    south.WaitScene("LobbyMain");
    south.Wait("Home/UserInfo/Battle/~대전");
    north.Tap("Window/Input/Match");
    north.Wait(item + "/Cancel");
    south.Wait(banner);
    south.Shot("9-ko-banner");
    south.Tap(banner);
    south.Wait(item + "/Accept");
    south.Wait("Window/Lines/CMUI_MatchResultItem");
    south.Pause(1);
    south.Shot("10-ko-invitation");
    south.Tap(item + "/Deny");
    north.WaitGone(item);
    north.Quit();
    south.Quit();
}

}  // namespace
}  // namespace duelgate::test
