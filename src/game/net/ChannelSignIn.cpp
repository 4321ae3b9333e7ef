// The channel's events that make an account.
#include "game/app/EventTrackingHelper.h"
#include "game/app/IdPasswordPopUps.h"
#include "game/app/UIManager_Login.h"
#include "game/core/GameOptionManager.h"
#include "game/core/UITextManager.h"
#include "game/net/ChannelPrompts.h"
#include "game/net/SocketIOManager_Login.h"
#include "platform/device/Locale.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Profile.h"

namespace duelgate {
namespace {

// This request and the next are watched, and StoreAccount ends the watch for both. The sign-up by
// password is not watched, so its handler has none to stop.
constexpr SentEvent kSignInToGuest{"RequestSignInToGuest", EWatchedRequest::SignInToGuest};
constexpr SentEvent kSignInToSocialID{"RequestSignInToSocialID", EWatchedRequest::SignInToSocialID};
constexpr SentEvent kSignInToIDPW{"RequestSignInToIDPW"};

/// Keeps the answer as it came if it is an enciphered id. Anything else must not replace the stored account.
bool StoreAccount(SocketIOManager_Login& channel, const ChannelMessage& answer) {
    // Done before the answer is judged, so that a refusal ends the watch too.
    channel.StopRequestTimeoutCheck();
    answer.Note();
    // The deciphered id serves only as a test and is then dropped.
    if (answer.Deciphered().empty()) return false;
    // The text is stored still enciphered because OnLogInToGUIDResult deciphers "UserID" when it
    // reads it; a plain id here would break that login. Saving is left to the callers, which first
    // add the account type.
    Preferences::SetText("UserID", answer.text);
    return true;
}

// Leaves only one of the two flags set. For Facebook, "FacebookLogined" becomes 1 and
// "GooglePlayLogined" is deleted. The caller must save the preferences afterwards.
void StoreSocialKind(EAccountType kind, std::string_view flag, std::string_view otherFlag) {
    Preferences::SetText("AccountType", NameOf(kind));
    Preferences::SetInt(flag, 1);
    Preferences::Delete(otherFlag);
}

/// The backend was reached and made no account, as when it cannot write its store. The notice stays until the player
/// restarts, which signs up again, or ends the game: a toast would leave the automatic sign-up waiting for good.
void ShowSignUpRefusal(UIManager_Login& screen) {
    screen.isRequesting = false;
    screen.ShowLogInFailure(UIText("00390"));
}

void OnSignInToGuestResult(SocketIOManager_Login& channel, const ChannelMessage& answer) {
    const Ref<UIManager_Login> screen = FindLoginScreen();
    // Runs before the screen is tested, so a new account is stored even if the player has left the
    // login scene.
    if (!StoreAccount(channel, answer)) {
        if (!screen) return;
        // Whether the question was open does not matter here: the refusal is shown after a manual
        // and an automatic sign-up alike.
        CloseGuestLoginCheckPopUp();
        return ShowSignUpRefusal(*screen);
    }
    Preferences::SetText("AccountType", NameOf(EAccountType::Guest));
    Preferences::Save();
    EventTrackingHelper::CreateAccountGuestTracking();
    // Raised last, so that whatever waits for it finds the account already saved. No login is sent
    // from here.
    if (screen) screen->SucceedJoin = true;
}

void OnSignInToSocialIDResult(SocketIOManager_Login& channel, const ChannelMessage& answer) {
    const Ref<UIManager_Login> screen = FindLoginScreen();
    if (!StoreAccount(channel, answer)) {
        if (screen) ShowSignUpRefusal(*screen);
        return;
    }
    // The kind comes from the channel, not from the answer. Any kind but these two stores the id
    // and leaves the account type and the flags as they were.
    if (channel.LoginAccountType == EAccountType::Facebook) {
        StoreSocialKind(EAccountType::Facebook, "FacebookLogined", "GooglePlayLogined");
        EventTrackingHelper::CreateAccountFBTracking();
    } else if (channel.LoginAccountType == EAccountType::GooglePlay) {
        StoreSocialKind(EAccountType::GooglePlay, "GooglePlayLogined", "FacebookLogined");
        EventTrackingHelper::CreateAccountGoogleTracking();
    }
    Preferences::Save();

    if (screen) {
        // In the lobby there is no login screen to carry on from, so the player is asked to
        // restart, which leads back through the login scene. In any other scene the account is
        // stored without a notice.
        screen->SucceedJoin = true;
    } else if (Scenes::IsLoaded("LobbyMain")) {
        OpenRestartNotice("00388");
    }
}

// Only tells the open sign-up pop-up how it went. No account is stored and no session begins, so
// the player still has to log in.
void OnSignInToIDPWResult(SocketIOManager_Login&, const ChannelMessage& answer) {
    answer.Note();
    const Ref<UIManager_Login> screen = FindLoginScreen();
    // The screen, its panel and the pop-up may each be gone by the time the answer comes; an empty
    // reference is passed along until the test below ends the handler.
    const Ref<UIBase> panel = screen ? screen->FindUIObject("SignInPanel") : Ref<UIBase>();
    const auto popUp = panel ? panel->GetObject()->FindComponent<SignInPopUpUI>() : Ref<SignInPopUpUI>();
    if (!popUp) return;
    if (answer.Is("SUCCEED")) return popUp->SignResult(true, "");
    if (answer.Is("ERR_DB")) return popUp->SignResult(false, "서버에 문제가 있습니다.");
    if (answer.Is("ERR_OVERLAP_ID")) popUp->SignResult(false, "이미 존재하는 아이디입니다.");
}

const ReceivedEvents kEvents = {
    {"SignInToGuestResult", OnSignInToGuestResult},
    {"SignInToSocialIDResult", OnSignInToSocialIDResult},
    {"SignInToIDPWResult", OnSignInToIDPWResult},
};

}  // namespace

void SocketIOManager_Login::RequestSignInToGuest() {
    Send(kSignInToGuest, {{"DeviceID", Profile::DeviceId()},
                          {"Region", Locale::Country()},
                          {"StoreType", GameOptionManager::StoreTypeStr()}});
}

// The answer's handler goes by LoginAccountType and not by the socialType sent here, so
// LoginAccountType must be set to match before the answer arrives.
void SocketIOManager_Login::RequestSignInToSocialID(std::string socialId, std::string email, std::string socialType) {
    Send(kSignInToSocialID, {{"SocialID", std::move(socialId)},
                             {"DeviceID", Profile::DeviceId()},
                             {"Email", std::move(email)},
                             {"SocialType", std::move(socialType)},
                             {"Region", Locale::Country()},
                             {"StoreType", GameOptionManager::StoreTypeStr()}});
}

void SocketIOManager_Login::RequestSigninToIDPW(std::string id, std::string password, std::string email) {
    Send(kSignInToIDPW, {{"ID", std::move(id)}, {"Password", std::move(password)}, {"Email", std::move(email)}});
}

}  // namespace duelgate
