#include <gmock/gmock.h>
#include <sqlite3.h>

#include "journeys/Journey.h"
#include "journeys/LocalBackend.h"
#include "journeys/TutorialSteps.h"
#include "platform/storage/Files.h"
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
    journey.CopyProfile("player", "twin");
    Client twin = journey.StartClient("twin");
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

/// The accounts that the backend's store holds.
int AccountCount(const std::filesystem::path& database) {
    sqlite3* store = nullptr;
    sqlite3_stmt* query = nullptr;
    int count = -1;
    if (sqlite3_open_v2(database.c_str(), &store, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(store, "SELECT COUNT(*) FROM accounts", -1, &query, nullptr) == SQLITE_OK &&
        sqlite3_step(query) == SQLITE_ROW) {
        count = sqlite3_column_int(query, 0);
    }
    sqlite3_finalize(query);
    sqlite3_close(store);
    return count;
}

constexpr std::string_view kInUseNotice = "ProfileInUse/~open in another game";

TEST(journey, two_games_on_one_new_profile) {
    Journey journey;
    LocalBackend backend(journey);
    backend.Start();
    journey.ExpectProblem("is open in another game");

    // Both at once on one empty profile, as a double start of the game would: each goes as far as it can, into the
    // tutorial or to the notice.
    std::vector<Client> games{journey.StartClient("player"), journey.StartClient("player")};
    std::vector<bool> noticed(games.size(), false);
    for (size_t index = 0; index < games.size(); ++index) {
        Client& game = games[index];
        for (int polls = 0;; ++polls) {
            ASSERT_LT(polls, 600) << "game " << index << " neither starts nor says why";
            if ((noticed[index] = ShowsNow(game, kInUseNotice))) break;
            if (ShowsNow(game, kDownloadQuestion)) game.Tap("MessagePopUp/Yes");
            if (!game.Refusal({"wait", "scene", kTutorial, "within", "0.1"})) break;
        }
    }
    EXPECT_EQ(AccountCount(journey.Folder() / "backend.sqlite"), 1);
    ASSERT_NE(noticed[0], noticed[1]) << "one game runs on the profile, and the other says that it cannot";

    Client& first = games[noticed[0] ? 1 : 0];
    Client& second = games[noticed[0] ? 0 : 1];
    second.Shot("1-in-use");
    EXPECT_THAT(second.Text("ProfileInUse"), testing::HasSubstr("The profile player is open in another game"));
    EXPECT_TRUE(second.GetProcess().WaitForError("The profile player is open in another game"));
    EXPECT_EQ(CountLines(second.GetProcess(), "SignInToGuestResult"), 0);
    journey.ExpectExitCode(second.GetProcess(), 1);
    second.Tap("ProfileInUse/Quit");
    EXPECT_EQ(second.GetProcess().Wait(), 1);

    // The first goes on undisturbed, and a game that ended without a word holds nothing afterwards.
    const std::string id = SignedInId(first.GetProcess());
    EXPECT_THAT(id, testing::MatchesRegex("[A-Z0-9]+"));
    first.Pause(1);
    EXPECT_TRUE(first.GetProcess().IsRunning());
    first.GetProcess().Kill();
    Client again = journey.StartClient("player");
    again.WaitScene(kTutorial);
    EXPECT_EQ(SignedInId(again.GetProcess()), id);
    EXPECT_EQ(AccountCount(journey.Folder() / "backend.sqlite"), 1);

    // The notice speaks the language that the player's profile chose, whatever the device says: that of the running
    // game, which its first start chose by the device. The running game holds the profile's folder, whatever becomes
    // of a file in it, such as the in-use file that an earlier version of the game held.
    Client chosen = journey.StartClient("chosen", {"--set", "device.country=KR"});
    chosen.Wait("TermsAndConditionsPopUp/Apply");
    struct Case {
        std::string_view profile, country, words, shot;
        bool replacesInUse;
    };
    for (const auto& [profile, country, words, shot, replacesInUse] :
         {Case{"player", "KR", "open in another game", "2-in-use-english", false},
          Case{"chosen", "US", "다른 게임에서 열려", "3-in-use-korean", true}}) {
        const std::filesystem::path inUse = journey.Folder() / "profiles" / profile / "in-use";
        std::filesystem::remove(inUse);
        if (replacesInUse) ASSERT_TRUE(SaveFile(inUse, ""));
        Client notice = journey.StartClient(profile, {"--set", Format("device.country={0}", country)});
        journey.ExpectExitCode(notice.GetProcess(), 1);
        notice.Wait(Format("ProfileInUse/~{0}", words));
        notice.Shot(shot);
        notice.Quit();
    }
    again.Quit();
}

}  // namespace
}  // namespace duelgate::test
