#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "journeys/BackendCalls.h"
#include "journeys/Journey.h"
#include "journeys/LocalBackend.h"
#include "platform/crypto/Digest.h"
#include "platform/storage/Files.h"
#include "platform/text/Format.h"
#include "platform/text/Text.h"

namespace duelgate::test {
namespace {

constexpr std::string_view kNickname = "Home/UserInfo/Tile/Nickname";
constexpr std::string_view kIdentity = "Robin Park";
constexpr std::string_view kPassword = "Lantern42lantern";

/// From the home screen to the account's link pop-up.
void OpenLink(Client& player) {
    player.Tap("Home/Setting");
    player.Tap("OptionPopUp/Top/Account/Link");
    player.Wait("SocialLinkPopUp/Services/Facebook");
    player.Pause(0.5);
}

void CloseRewards(Client& player) {
    for (int taps = 0; player.Shows("TakeRewardUI"); player.Pause(0.2)) {
        if (!player.Shows("TakeRewardUI/Hint")) continue;
        ASSERT_LT(++taps, 12);
        player.Tap("@540,420");
    }
}

/// From the home screen to the options, whose last row moves an account by a code.
void OpenMove(Client& player) {
    player.Tap("Home/Setting");
    player.Wait("OptionPopUp/Top/Move/Request");
    player.Pause(0.5);
}

void LeaveMove(Client& player) {
    player.Back();
    player.WaitGone("OptionPopUp");
}

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

/// Asks for a transfer code on the old device, and answers it.
std::string NewCode(Client& owner) {
    OpenMove(owner);
    owner.Tap("OptionPopUp/Top/Move/Request");
    owner.Tap("RequestPinCodePopUp/Buttons/Request");
    std::string code = "-";
    for (int tries = 0; tries < 100 && code == "-"; ++tries) {
        owner.Pause(0.2);
        code = Trimmed(owner.Text("RequestPinCodePopUp/Body/Code"));
    }
    owner.Shot("transfer-code");
    owner.Tap("RequestPinCodePopUp/Close");
    owner.WaitGone("RequestPinCodePopUp");
    LeaveMove(owner);
    return code;
}

/// Types a code on the new device; it stays on the options.
void SubmitCode(Client& player, std::string_view code) {
    OpenMove(player);
    player.Tap("OptionPopUp/Top/Move/Submit");
    player.Tap("PinCodeSubmitPopUp/Body/Code");
    // The field keeps what was typed before.
    for (int erased = 0; erased < 12; ++erased) player.Press("Backspace");
    player.Type(code);
    player.Tap("PinCodeSubmitPopUp/Buttons/Submit");
    player.Tap("MessagePopUpUI/Yes");
}

/// How a player whose sign-in was lost gets back in.
enum class WayBack { Social, TransferCode };

/// A veteran whose account is linked to the Facebook identity loses a pair of the files that keep its sign-in on the
/// device, removed rather than damaged. Each start asks how to get back in, and makes no guest and tries no log-in by
/// itself meanwhile. The linked account's sign-in gets the player back into their own account, and so does a new guest
/// that enters the transfer code that another device signed in to the account asks for.
void LoseSignInFiles(const std::vector<std::string>& files, WayBack way) {
    Journey journey;
    LocalBackend backend(journey);
    const Process& server = backend.Start();
    Client player = EnterLobby(journey, "player");
    const std::string id = SignedInId(player.GetProcess());
    ASSERT_NE(id, "");
    OpenLink(player);
    player.Tap("SocialLinkPopUp/Services/Facebook");
    player.Tap(Format("SocialDialog/{0}", kIdentity));
    player.Wait("TakeRewardUI/Hint");
    CloseRewards(player);
    player.Wait("OptionPopUp/Top/Account/Logout");
    player.Quit();
    const int signUps = CountLines(server, "signed up");

    const auto profile = journey.Folder() / "profiles/player";
    for (const std::string& file : files) ASSERT_TRUE(std::filesystem::remove(profile / file)) << file;
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(Format("start {0}", start));
        Client again = journey.StartClient("player");
        again.Wait("MessagePopUp/~sign-in kept on this device");
        again.Pause(0.5);
        again.Shot(Format("{0}-lost-sign-in", start));
        EXPECT_EQ(CountLines(server, "signed up"), signUps) << "a guest was made by itself";
        EXPECT_EQ(CountLines(server, "from a device that is not its own"), 0);
        EXPECT_EQ(CountLines(again.GetProcess(), "LogInToGUIDResult"), 0);
        if (start == 1) {
            again.Quit();
            continue;
        }
        if (way == WayBack::Social) {
            again.Tap("MessagePopUp/Yes");
            again.Tap("Login/SafeArea/Buttons/Facebook");
            again.Tap(Format("SocialDialog/{0}", kIdentity));
            again.WaitScene("LobbyMain");
            again.Wait("Home/UserInfo/Battle");
            EXPECT_EQ(CountLines(server, "signed up"), signUps);
        } else {
            // In the order that the notice gives, as a code lasts two minutes: the other device, signed in to the
            // account by its link, makes the code once the new guest is in the lobby. The guest skips the tutorial
            // as a veteran's.
            again.Wait("MessagePopUp/~once this guest is in the lobby, get a transfer code on a device");
            again.Quit();
            ASSERT_EQ(journey.Start("duelgate-devserver", {"veteran", "player"}).Wait(), 0);
            Client other = EnterLobby(journey, "other");
            OpenLink(other);
            other.Tap("SocialLinkPopUp/Services/Facebook");
            other.Tap(Format("SocialDialog/{0}", kIdentity));
            other.Tap("AlreadySocialLinkedPopUp/Buttons/Ok");
            other.WaitScene("LoginScene");
            EnterLobby(other, false);

            again = journey.StartClient("player");
            again.Tap("MessagePopUp/No");
            again.WaitScene("LobbyMain");
            again.Wait("Home/UserInfo/Battle");
            EXPECT_EQ(CountLines(server, "signed up"), signUps + 2) << "the guest and the other device's";
            const std::string code = NewCode(other);
            other.Quit();
            SubmitCode(again, code);
            again.Wait("MessagePopUpUI/~moves to this device");
            again.Tap("MessagePopUpUI/Yes");
            again.WaitScene("LoginScene");
            again.WaitScene("LobbyMain");
            again.Wait("Home/UserInfo/Battle");
        }
        EXPECT_EQ(SignedInId(again.GetProcess()), id);
        again.Quit();
    }

    // Signed in again, the next start asks nothing.
    Client signedIn = journey.StartClient("player");
    signedIn.WaitScene("LobbyMain");
    EXPECT_EQ(SignedInId(signedIn.GetProcess()), id);
    EXPECT_EQ(CountLines(signedIn.GetProcess(), "the stored sign-in was lost"), 0);
    signedIn.Quit();
}

TEST(journey, sign_in_preferences_removed) {
    LoseSignInFiles({"preferences", "preferences.last"}, WayBack::Social);
}

// A profile that an earlier version of the game signed in, which noted no sign-in: its kept device id shows it.
TEST(journey, sign_in_preferences_removed_where_no_sign_in_was_noted) {
    LoseSignInFiles({"signed-in", "preferences", "preferences.last"}, WayBack::Social);
}

TEST(journey, sign_in_device_id_removed) {
    LoseSignInFiles({"device-id", "device-id.last"}, WayBack::TransferCode);
}

TEST(journey, accounts) {
    Journey journey;
    LocalBackend backend(journey);
    Process& server = backend.Start();
    for (const char* profile : {"first", "second", "third"})
        ASSERT_EQ(journey.Start("duelgate-devserver", {"veteran", profile}).Wait(), 0);

    // A guest links a Facebook account, picked in the service's dialog, and is paid the first link's gems once.
    Client first = journey.StartClient("first");
    EnterLobby(first, true);
    const std::string owner = first.Text(kNickname);
    const std::string cashBefore = first.Text("MoneyBar/Cash/Amount");
    OpenLink(first);
    first.Shot("1-link");
    first.Tap("SocialLinkPopUp/Services/Facebook");
    first.Wait(Format("SocialDialog/{0}", kIdentity));
    first.Pause(0.5);
    first.Shot("2-facebook-dialog");
    first.Tap(Format("SocialDialog/{0}", kIdentity));
    first.Wait("TakeRewardUI/Money/Item/Take/~+50");
    first.Wait("TakeRewardUI/Hint");
    first.Pause(1.8);
    first.Shot("3-link-reward");
    CloseRewards(first);
    ASSERT_FALSE(first.Shows("TakeRewardUI"));
    EXPECT_NE(first.Text("MoneyBar/Cash/Amount"), cashBefore);
    // The options show the link, and the guest's mark has gone.
    first.Wait("OptionPopUp/Top/Account/Logout");
    EXPECT_FALSE(first.Shows("OptionPopUp/Top/Account/Link"));
    first.Pause(0.5);
    first.Shot("4-linked-options");
    first.Back();
    first.WaitGone("OptionPopUp");
    EXPECT_FALSE(first.Shows("Home/UserInfo/Tile/Guest"));

    // Another device, a guest's, reads its mark's notice and cancels the dialog of the second link pop-up, which the
    // options' account icon opens; then it picks the identity that is taken: it is asked, and keeping its own account
    // loses nothing.
    Client second = journey.StartClient("second");
    EnterLobby(second, true);
    const std::string guest = second.Text(kNickname);
    ASSERT_NE(guest, owner);
    second.Tap("Home/UserInfo/Tile/Guest");
    second.Wait("GuestLoginNoticePopUp/~lives on this device only");
    second.Pause(0.5);
    second.Shot("5-guest-notice");
    second.Tap("GuestLoginNoticePopUp/Buttons/Link");
    second.Wait("OptionPopUp/Top/Account/Link");
    second.Tap("OptionPopUp/Top/Account/Icon/Services");
    second.Wait("LobbySocialLoginPopUp/Services/Facebook/~Link");
    EXPECT_FALSE(second.Shows("LobbySocialLoginPopUp/Services/GameCenter"));
    second.Pause(0.5);
    second.Shot("5-second-link");
    second.Tap("LobbySocialLoginPopUp/Services/Facebook");
    second.Tap("SocialDialog/Cancel");
    second.Wait("LobbyMessageUI/~did not go through");
    second.WaitGone("LobbySocialLoginPopUp");
    second.Shot("5-cancelled");
    second.Tap("OptionPopUp/Top/Account/Link");
    second.Wait("SocialLinkPopUp/Services/Facebook");
    second.Pause(0.5);
    second.Tap("SocialLinkPopUp/Services/Facebook");
    second.Tap(Format("SocialDialog/{0}", kIdentity));
    second.Wait(Format("AlreadySocialLinkedPopUp/Nickname/~{0}", owner));
    second.Pause(0.5);
    second.Shot("6-taken");
    second.Tap("AlreadySocialLinkedPopUp/Buttons/Cancel");
    second.WaitGone("AlreadySocialLinkedPopUp");
    // Still a guest, it hears so once more; the back key does not close that.
    second.Wait("GuestLoginPopUp/~You play as a guest");
    second.Back();
    second.Pause(0.5);
    second.Shot("6-still-a-guest");
    second.Tap("GuestLoginPopUp/Buttons/Guest");
    second.WaitGone("GuestLoginPopUp");
    second.Back();
    second.WaitGone("OptionPopUp");
    EXPECT_EQ(second.Text(kNickname), guest);
    EXPECT_TRUE(second.Shows("Home/UserInfo/Tile/Guest"));

    // Switching to it instead restarts into the linked account, with its cards.
    OpenLink(second);
    second.Tap("SocialLinkPopUp/Services/Facebook");
    second.Tap(Format("SocialDialog/{0}", kIdentity));
    second.Tap("AlreadySocialLinkedPopUp/Buttons/Ok");
    second.WaitScene("LoginScene");
    EnterLobby(second, false);
    second.Wait(Format("{0}/~{1}", kNickname, owner));
    second.Shot("7-same-account");
    second.Quit();
    // The first device was put out by that log-in, and takes its account back.
    first.Tap("InteractionPopUpUI2/Confirm");
    first.WaitScene("LoginScene");
    EnterLobby(first, false);

    // A transfer code moves the account once, and only for two minutes.
    Client third = journey.StartClient("third");
    EnterLobby(third, true);
    const std::string late = NewCode(first);
    third.Pause(125);
    SubmitCode(third, late);
    third.Wait("LobbyMessageUI/~wrong or has expired");
    third.Tap("PinCodeSubmitPopUp/Close");
    LeaveMove(third);

    const std::string code = NewCode(first);
    ASSERT_EQ(code.size(), 8u) << code;
    SubmitCode(third, code);
    third.Wait("MessagePopUpUI/~moves to this device");
    third.Shot("8-transfer-question");
    third.Tap("MessagePopUpUI/Yes");
    third.WaitScene("LoginScene");
    EnterLobby(third, false);
    third.Wait(Format("{0}/~{1}", kNickname, owner));
    SubmitCode(third, code);
    third.Wait("LobbyMessageUI/~wrong or has expired");
    third.Shot("9-code-used");
    third.Tap("PinCodeSubmitPopUp/Close");
    LeaveMove(third);

    // The push options are the backend's, and a next start shows them as left.
    third.Tap("Home/Setting");
    third.Tap("OptionPopUp/Top/Push/Switch");
    third.Wait("PushPopUp/Night/Switch/~On");
    third.Tap("PushPopUp/Night/Switch");
    third.Wait("PushPopUp/Night/Switch/~Off");
    third.Wait("PushPopUp/All/Switch/~Off");
    third.Shot("10-push");
    third.Quit();
    first.Quit();
    Client again = journey.StartClient("third");
    EnterLobby(again, false);
    again.Tap("Home/Setting");
    again.Tap("OptionPopUp/Top/Push/Switch");
    again.Wait("PushPopUp/Notice/Switch/~On");
    again.Wait("PushPopUp/Night/Switch/~Off");
    again.Quit();

    // The developer registers an id and a password, and logs in with it; a wrong password is refused.
    Client developer = journey.StartClient("developer", {"--set", "client.developerLogin=true"});
    // The bundles download while the developer logs in.
    developer.Wait("MessagePopUp/~File Size");
    developer.Tap("MessagePopUp/Yes");
    developer.Tap("Login/SafeArea/Buttons/Developer");
    developer.Tap("LoginPopUp/Buttons/Register");
    for (const auto& [field, text] :
         std::vector<std::pair<std::string, std::string>>{{"Nickname", "Mira"},
                                                          {"Id", "mira2026"},
                                                          {"Password", std::string(kPassword)},
                                                          {"Repeat", std::string(kPassword)}}) {
        developer.Tap(Format("SignInPanel/Body/{0}", field));
        developer.Type(text);
    }
    developer.Wait("SignInPanel/Body/Repeat/Mark");
    developer.Shot("11-register");
    developer.Tap("SignInPanel/Buttons/Confirm");
    developer.WaitGone("SignInPanel");
    developer.Tap("LoginPopUp/Body/Id");
    developer.Type("mira2026");
    developer.Tap("LoginPopUp/Body/Password");
    developer.Type("wrong-password");
    developer.Tap("LoginPopUp/Buttons/Login");
    // The refusal reads in the player's language.
    developer.Wait("Login/Toast/~Check the id and the password");
    developer.Shot("12-wrong-password");
    developer.Tap("LoginPopUp/Body/Password");
    for (int erased = 0; erased < 14; ++erased) developer.Press("Backspace");
    developer.Type(kPassword);
    developer.Tap("LoginPopUp/Buttons/Login");
    developer.WaitScene("InGameIntro_Tutorial");
    developer.Quit();

    // No password, token, transfer code, device id or social id stands in any log, nor in the clear in the backend's
    // store. A device id is looked for with its dashes and without them. The social ids are those that the desktop's
    // make-believe services give: the Facebook identity's, picked by its name, and each device's game-service id.
    std::vector<std::string> secrets{std::string(kPassword),
                                     "fb" + Sha256Hex(Format("facebook:{0}", kIdentity)).substr(0, 16)};
    std::map<std::string, std::string> devices;
    for (const char* profile : {"first", "second", "third", "developer"}) {
        const auto device = ReadFile(journey.Folder() / "profiles" / profile / "device-id");
        ASSERT_TRUE(device) << profile;
        std::string id(Text::Trim(*device));
        devices[profile] = id;
        secrets.push_back(id);
        secrets.push_back("g" + Sha256Hex("playGames:" + id).substr(0, 20));
        std::erase(id, '-');
        secrets.push_back(id);
    }
    const Session session =
        LogIn(Format("http://127.0.0.1:{0}", backend.Port()), SignedInId(again.GetProcess()), devices["third"]);
    ASSERT_FALSE(session.token.empty());
    secrets.push_back(session.token);
    for (const Process* program : {&server, &first.GetProcess(), &second.GetProcess(), &third.GetProcess(),
                                   &again.GetProcess(), &developer.GetProcess()}) {
        const std::string log = program->Output();
        for (const std::string& secret : secrets) EXPECT_EQ(log.find(secret), std::string::npos) << secret;
        EXPECT_EQ(log.find("\"token\""), std::string::npos);
    }
    // The transfer codes: the driver prints them as the screen shows them, so only the backend is searched.
    for (const std::string& shown : {late, code}) {
        EXPECT_EQ(server.Output().find(shown), std::string::npos) << shown;
        secrets.push_back(shown);
    }
    for (const char* file : {"backend.sqlite", "backend.sqlite-wal"}) {
        const auto store = ReadFile(journey.Folder() / file);
        if (!store) continue;
        for (const std::string& secret : secrets) EXPECT_EQ(store->find(secret), std::string::npos) << file << secret;
    }
}

}  // namespace
}  // namespace duelgate::test
