#include <gmock/gmock.h>

#include "journeys/Journey.h"
#include "journeys/LocalBackend.h"
#include "platform/text/Format.h"
#include "platform/text/Text.h"
#include "support/CuttingRelay.h"

namespace duelgate::test {
namespace {

constexpr std::string_view kReviewQuestion = "MessagePopUpUI/~Would you rate it?";

/// The game writes some of its errors as plain lines that begin "[Error]", which the journey's own check of the log
/// does not see; a lobby that arrives well writes none.
void ExpectNoErrorLines(const Client& player) {
    for (const std::string& line : Text::Split(player.GetProcess().Errors(), '\n')) {
        EXPECT_FALSE(Text::Contains(line, "[Error]")) << line;
    }
}

/// The lobby as a veteran sees it when it has arrived: the player's tile, the money bar, the battle button and the
/// bottom bar; the review question of the third win comes only on the first visit of the device.
void ExpectWorkingLobby(Client& player, std::string_view shots, bool asksForAReview) {
    player.WaitScene("LobbyMain");
    if (asksForAReview) {
        player.Wait(kReviewQuestion);
        player.Tap("MessagePopUpUI/No");
        player.WaitGone("MessagePopUpUI");
    }
    player.Wait("Home/UserInfo/Battle/~Battle");
    player.Pause(1);
    player.Shot(Format("{0}-home", shots));
    EXPECT_THAT(player.Text("Home/UserInfo/Tile/Nickname"), testing::StartsWith("Mira"));
    EXPECT_EQ(player.Text("MoneyBar/Gold/Amount"), "1,500");
    EXPECT_EQ(player.Text("MoneyBar/Cash/Amount"), "120");
    EXPECT_TRUE(player.Shows("MoneyBar/Gold/Add"));
    EXPECT_TRUE(player.Shows("Home/Growth"));
    EXPECT_TRUE(player.Shows("Home/Daily"));
    EXPECT_TRUE(player.Shows("Home/TimeBox"));
    EXPECT_TRUE(player.Shows("SlotTrophy"));
    EXPECT_FALSE(player.Shows(kReviewQuestion));

    // A page opens from the bottom bar, and the back key takes the lobby home again.
    player.Tap("BottomBar/Deck");
    player.Wait("BottomBar/Return/~Deck");
    EXPECT_FALSE(player.Shows("Home/UserInfo"));
    player.Shot(Format("{0}-deck-page", shots));
    player.Back();
    player.WaitGone("BottomBar/Return");
    player.Wait("Home/UserInfo/Battle");

    // On the home screen, the back key asks before quitting.
    player.Back();
    player.Wait("MessagePopUpUI/~Quit the game?");
    player.Pause(0.5);
    player.Shot(Format("{0}-quit-question", shots));
    player.Tap("MessagePopUpUI/No");
    player.WaitGone("MessagePopUpUI");
    EXPECT_TRUE(player.Shows("Home/UserInfo/Battle"));
}

TEST(journey, lobby) {
    Journey journey;
    LocalBackend backend(journey);
    backend.Start();
    ASSERT_EQ(journey.Start("duelgate-devserver", {"veteran", "veteran"}).Wait(), 0);

    Client player = journey.StartClient("veteran");
    player.Wait("MessagePopUp/~File Size");
    // Before the download there is nothing to ask the quit question with: the back key leaves the question be.
    player.Back();
    player.Back();
    player.Pause(0.3);
    EXPECT_TRUE(player.Shows("MessagePopUp/~File Size"));
    player.Tap("MessagePopUp/Yes");
    ExpectWorkingLobby(player, "1", true);

    // While a match is searched for, a refused page's toast stands clear of the searching banner. The search is
    // cancelled well before a lone ticket would be placed.
    player.Tap("Home/UserInfo/Battle");
    player.Wait("Home/UserInfo/Battle/~Cancel");
    player.Wait("MainLobby_LayeredUI/Matching/~Looking for an opponent");
    player.Tap("BottomBar/Shop");
    player.Wait("LobbyMessageUI/~Not while looking for a match");
    player.Pause(0.4);
    player.Shot("1-searching-toast");
    player.Pause(2);
    player.Tap("Home/UserInfo/Battle");
    player.Wait("Home/UserInfo/Battle/~Battle");
    player.Quit();
    ExpectNoErrorLines(player);

    // The application started again comes back to a working lobby, without the question of the review.
    Client again = journey.StartClient("veteran");
    ExpectWorkingLobby(again, "2", false);

    // A log-in of the account on another start puts this one out of the lobby; its restart leaves the scene and
    // comes back to it.
    journey.CopyProfile("veteran", "twin");
    Client twin = journey.StartClient("twin");
    twin.WaitScene("LobbyMain");
    again.Wait("InteractionPopUpUI2/~opened on another device");
    again.Tap("InteractionPopUpUI2/Confirm");
    again.WaitScene("LoginScene");
    ExpectWorkingLobby(again, "3", false);
    EXPECT_EQ(CountLines(again.GetProcess(), "UIManager_MainLobby Complete Intialize"), 2);
    twin.Quit();
    again.Quit();
    ExpectNoErrorLines(twin);
    ExpectNoErrorLines(again);
}

TEST(journey, lobby_with_slow_answers) {
    Journey journey;
    LocalBackend backend(journey);
    backend.Start();
    ASSERT_EQ(journey.Start("duelgate-devserver", {"veteran", "veteran"}).Wait(), 0);

    // Every answer comes up to 0.6 s late, each by its own time, so that the lobby's requests, which go out together,
    // are answered in another order.
    CuttingRelay relay(backend.Port());
    relay.DelayAnswers(std::chrono::milliseconds(600));
    journey.Set("backend.port", ToText(relay.Port()));

    Client player = journey.StartClient("veteran");
    player.Wait("MessagePopUp/~File Size");
    player.Tap("MessagePopUp/Yes");
    ExpectWorkingLobby(player, "slow", true);
    player.Quit();
    ExpectNoErrorLines(player);
}

}  // namespace
}  // namespace duelgate::test
