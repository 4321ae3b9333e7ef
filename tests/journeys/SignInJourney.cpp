#include <gmock/gmock.h>

#include "journeys/Journey.h"
#include "journeys/LocalBackend.h"
#include "platform/text/Format.h"

namespace duelgate::test {
namespace {

constexpr std::string_view kTutorial = "InGameIntro_Tutorial";
constexpr std::string_view kDownloadQuestion = "MessagePopUp/~File Size";

/// A first start on a new device: the logo, the login screen with the size of the bundles, the progress of their
/// download and the loading scene, toward the tutorial.
void DownloadAndEnter(Client& player, std::string_view shots) {
    player.Wait(kDownloadQuestion);
    player.Pause(0.5);
    player.Shot(Format("{0}-download-question", shots));
    player.Tap("MessagePopUp/Yes");
    player.Wait("Login/SafeArea/Progress");
    player.Shot(Format("{0}-download-progress", shots));
    player.Wait("LoadingUI");
    player.Shot(Format("{0}-loading", shots));
    player.WaitScene(kTutorial);
    player.Pause(0.5);
    player.Shot(Format("{0}-tutorial", shots));
}

TEST(journey, sign_in) {
    Journey journey;
    LocalBackend backend(journey);
    backend.Start();

    // A first start makes a guest.
    Client player = journey.StartClient("player");
    player.Wait("Logo/Emblem");
    player.Shot("1-logo");
    player.WaitScene("LoginScene");
    DownloadAndEnter(player, "2");
    const std::string id = SignedInId(player.GetProcess());
    EXPECT_THAT(id, testing::MatchesRegex("[A-Z0-9]+"));
    EXPECT_EQ(CountLines(player.GetProcess(), "SignInToGuestResult"), 1);
    player.Quit();

    // The same device, after the backend too has started again, is the same account; its bundles are all there.
    backend.Kill();
    backend.Start();
    Client again = journey.StartClient("player");
    again.WaitScene(kTutorial);
    again.Shot("3-second-start");
    EXPECT_EQ(SignedInId(again.GetProcess()), id);
    EXPECT_EQ(CountLines(again.GetProcess(), "SignInToGuestResult"), 0);
    EXPECT_EQ(CountLines(again.GetProcess(), "CheckUpdateNeedBundle(0) Exit"), 1);
    EXPECT_EQ(CountLines(again.GetProcess(), "UpdateBundles res("), 0);

    // A second log-in of the account, from the same device, puts the first out.
    Client twin = journey.StartClient("player");
    twin.WaitScene(kTutorial);
    EXPECT_EQ(SignedInId(twin.GetProcess()), id);
    again.Wait("InteractionPopUpUI2/~opened on another device");
    again.Pause(0.5);
    again.Shot("4-put-out");
    EXPECT_TRUE(again.GetProcess().WaitForError("otherConnectLogout() Logout"));

    // Its restart takes the account back, and puts the other device out in turn.
    again.Tap("InteractionPopUpUI2/Confirm");
    again.WaitScene("LoginScene");
    EXPECT_TRUE(WaitFor([&] { return CountLines(again.GetProcess(), "LogInToGUIDResult") == 2; }));
    twin.Wait("InteractionPopUpUI2/~opened on another device");
    twin.Pause(0.5);
    twin.Shot("5-twin-put-out");
    twin.Quit();
    again.Quit();

    // In Korea the terms come first, then the download.
    Client korean = journey.StartClient("korean", {"--set", "device.country=KR"});
    korean.Wait("TermsAndConditionsPopUp/Apply");
    korean.Pause(0.5);
    korean.Shot("6-terms");
    EXPECT_FALSE(korean.Shows(kDownloadQuestion));
    korean.Tap("TermsAndConditionsPopUp/Agree");
    korean.Pause(0.3);
    korean.Shot("6-terms-agreed");
    korean.Tap("TermsAndConditionsPopUp/Apply");
    korean.WaitGone("TermsAndConditionsPopUp");
    DownloadAndEnter(korean, "7");
    const std::string koreanId = SignedInId(korean.GetProcess());
    EXPECT_THAT(koreanId, testing::AllOf(testing::Ne(id), testing::Ne("")));
    korean.Quit();

    // The backend keeps the agreement: the next start does not ask again.
    Client agreed = journey.StartClient("korean", {"--set", "device.country=KR"});
    agreed.WaitScene(kTutorial);
    EXPECT_EQ(SignedInId(agreed.GetProcess()), koreanId);
    EXPECT_EQ(CountLines(agreed.GetProcess(), "RequestSetTermsAndConditionsState"), 0);
    agreed.Quit();
}

TEST(journey, developer_login_guest) {
    Journey journey;
    LocalBackend backend(journey);
    backend.Start();

    // With the developer's log-in the screen still offers the guest; its question asks before anything is sent.
    Client player = journey.StartClient("player", {"--set", "client.developerLogin=true"});
    player.Wait(kDownloadQuestion);
    player.Tap("MessagePopUp/Yes");
    player.Tap("Login/SafeArea/Buttons/Guest");
    player.Wait("GuestLoginCheckPopUp/Buttons/No");
    player.Pause(0.5);
    player.Shot("1-guest-question");
    player.Tap("GuestLoginCheckPopUp/Buttons/No");
    player.WaitGone("GuestLoginCheckPopUp");
    player.Pause(1);
    EXPECT_EQ(CountLines(player.GetProcess(), "SignInToGuestResult"), 0);

    // Yes makes one guest, however often it is tapped while the sign-in runs.
    player.Tap("Login/SafeArea/Buttons/Guest");
    player.Tap("GuestLoginCheckPopUp/Buttons/Yes");
    EXPECT_TRUE(WaitFor([&] { return CountLines(player.GetProcess(), "SignInToGuestResult") == 1; }));
    player.Tap("GuestLoginCheckPopUp/Buttons/Yes");
    player.Pause(1);
    player.Shot("2-guest-signed-in");
    EXPECT_EQ(CountLines(player.GetProcess(), "SignInToGuestResult"), 1);
    player.Quit();

    // The next start without the developer's log-in plays that guest.
    Client again = journey.StartClient("player");
    again.WaitScene(kTutorial);
    EXPECT_EQ(CountLines(again.GetProcess(), "SignInToGuestResult"), 0);
    EXPECT_THAT(SignedInId(again.GetProcess()), testing::MatchesRegex("[A-Z0-9]+"));
    again.Quit();
}

}  // namespace
}  // namespace duelgate::test
