// The buttons of the login screen: social sign-in, the guest, the developer login, forgetting the account, web pages.
#include "game/app/EventTrackingHelper.h"
#include "game/app/FBManager.h"
#include "game/app/GPGSManager.h"
#include "game/app/IdPasswordPopUps.h"
#include "game/app/UIManager_Login.h"
#include "game/core/Crypto.h"
#include "game/core/UITextManager.h"
#include "game/net/NetworkManager.h"
#include "game/net/SocketIOManager_Login.h"
#include "game/ui/framework/MessagePopUpUI.h"
#include "platform/device/WebView.h"
#include "platform/log/Log.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Settings.h"
#include "platform/text/Format.h"
#include "platform/ui/Label.h"

namespace duelgate {
namespace {

// The addresses below append a path that starts with a slash, so the setting has to hold scheme
// and host without one at its end.
std::string PolicyHost() {
    return Settings::GetText("pages.policyHost", "");
}

// Without a network manager this gives an empty reference instead of failing, so both social
// sign-ins test the result before they use it.
Ref<SocketIOManager_Login> Channel() {
    const auto network = NetworkManager::Instance();
    return network ? network->LoginRequester() : Ref<SocketIOManager_Login>();
}

}  // namespace

std::string UIManager_Login::AppPolicyAddress(std::string_view language) {
    return Format("{0}/api_mobile/app_policy.html?mode=1&lang={1}", PolicyHost(), language);
}

std::string UIManager_Login::CustomerCenterAddress(std::string_view platform, std::string_view userID,
                                                   std::string_view language) {
    return Format("{0}/m_customer/report.html?gamecode=81&platform={1}&attach=Y&{2}=Olvantra&lang={3}", PolicyHost(),
                  platform, userID, language);
}

// `isRequesting` is taken before the routine starts, so a second tap, or a tap on the Facebook
// button, returns at once. Whatever way the routine ends, something has to clear the flag again,
// or both buttons stay dead.
void UIManager_Login::LogInToGoogle() {
    if (isRequesting) return;
    EventTrackingHelper::TryAccountLinkTracking();
    isRequesting = true;
    StartRoutine(CLogInToGoogle());
}

// The kind of account is stored only when the channel's sign-in has made or found the account: a guest whose id stays
// must not be logged in as a social account later.
Routine UIManager_Login::CLogInToGoogle() {
    Log::Info("################LoginToGoogle()1");
    const auto playGames = GPGSManager::CreateInstance();
    playGames->RequestSocialID();
    // An empty manager ends the wait as well, which is why the reference is tested again before
    // its answer is read.
    co_await While([playGames] { return playGames && playGames->IsRequesting(); });
    Log::Info("################brake Login...");

    if (!playGames || !playGames->IsAuthenticated()) {
        Log::Info("################LoginToGoogle()()");
        co_return OpenSocialRetryPopUp("00383");
    }
    // Being authenticated is not enough: the channel finds or makes the account by this id, so an
    // empty one stops here with a text of its own.
    if (playGames->ID().empty()) co_return OpenSocialRetryPopUp("00243");

    tempEmail = playGames->Email();
    Preferences::SetText("Email", Crypto::Encrypt(tempEmail));
    Preferences::Save();
    ReLoginFlag = false;
    SucceedSocialLogin = true;
    const auto channel = Channel();
    // With no channel no answer will come to clear `isRequesting`, so it is cleared here.
    if (!channel) {
        isRequesting = false;
        co_return;
    }
    // The channel's answer or its watch clears `isRequesting`.
    channel->LoginAccountType = EAccountType::GooglePlay;
    channel->RequestSignInToSocialID(playGames->ID(), tempEmail, "GooglePlay");
}

// `isRequesting` stays true while the question is open, so further taps on the social buttons do
// nothing until the player answers. Both answers clear it along with `SucceedSocialLogin`; the
// second also raises `ReLoginFlag`, which the next successful Google sign-in lowers. The actions
// write to this manager's members, hence `WhileAlive`.
void UIManager_Login::OpenSocialRetryPopUp(const char* messageTextNo) {
    msgPopUpUI->SetOptions(false, false);
    msgPopUpUI->SetLabels(UIText("00020"), UIText(messageTextNo), UIText("00050"), UIText("00215"));
    msgPopUpUI->SetActions(WhileAlive(this,
                                      [this] {
                                          isRequesting = false;
                                          SucceedSocialLogin = false;
                                      }),
                           WhileAlive(this, [this] {
                               ReLoginFlag = true;
                               isRequesting = false;
                               SucceedSocialLogin = false;
                           }));
    msgPopUpUI->Open();
}

// Shares `isRequesting` with the Google button, so only one social sign-in runs at a time.
void UIManager_Login::LoginToFacebook() {
    if (isRequesting) return;
    isRequesting = true;
    StartRoutine(CLogInToFacebook());
}

Routine UIManager_Login::CLogInToFacebook() {
    const auto facebook = FBManager::CreateInstance();
    facebook->RequestSocialID();
    co_await While([facebook] { return facebook && facebook->IsRequesting(); });

    // Fetched after the wait, which can last many frames, so that the channel is the one in place
    // when the request goes out.
    const auto channel = Channel();
    // Here an empty id is the only sign of a failed sign-in. The toast has no button to answer, so
    // the flag is cleared at once; on success it stays set while the channel works.
    if (!facebook || facebook->ID().empty() || !channel) {
        OpenLineMsg(UIText("00019"));
        isRequesting = false;
        co_return;
    }
    Preferences::SetText("Email", facebook->Email());
    Preferences::Save();
    channel->LoginAccountType = EAccountType::Facebook;
    channel->RequestSignInToSocialID(facebook->ID(), facebook->Email(), "Facebook");
}

// Requests no account itself: it only opens the question, and leaves `isRequesting` alone.
void UIManager_Login::LoginToGuest() {
    // The question waits hidden until this tap, so it is looked up among the screen's pop-ups, not the shown objects.
    const Ref<UIBase> popUp = FindUIObject("GuestLoginCheckPopUp");
    if (!popUp) return Log::Warning("{0} : the guest check pop-up is not in this build.", Name());
    popUp->Open();
}

void UIManager_Login::OpenLoginPopUpWithTreskelmo() {
    const Ref<UIBase> screen = FindUIObject("LoginPopUp");
    // The lookup by name gives only the base type, so the login pop-up is taken from the
    // components of its object. A missing screen and a missing component both end in the warning
    // below.
    const auto popUp = screen ? screen->GetObject()->FindComponent<LoginPopUpUI>() : Ref<LoginPopUpUI>();
    if (!popUp) return Log::Warning("{0} : the developer login pop-up is not in this build.", Name());
    if (TreskelmoLoginLabel) popUp->SetPopUpName(TreskelmoLoginLabel->Text());
    // Name and type are set before opening, so the pop-up already has them when it comes up.
    popUp->loginType = LoginPopUpUI::ELoginType::Treskelmo;
    popUp->Open();
}

// Works on the stored keys only: flags such as `validAccount` and `SucceedJoin` keep their values,
// and so do the keys not listed, among them "SocialID" and "TermsAndConditionsState".
void UIManager_Login::EnableLoginButton(bool cleanPrefs) {
    if (!cleanPrefs) return;
    for (const char* key : {"AccountType", "UserID", "Email", "GooglePlayLogined", "FacebookLogined"})
        if (Preferences::Has(key)) Preferences::Delete(key);
}

// The margins are set before the view is made visible, so it first appears in its place. The view
// lives in `webViewObject`, shared with the customer-center page: opening either one lets go of
// the view held before.
void UIManager_Login::OpenTermsWebView(int left, int top, int right, int bottom, std::string language) {
    webViewObject = WebView::Create();
    webViewObject->Init({}, {});
    webViewObject->LoadURL(AppPolicyAddress(language));
    webViewObject->SetMargins({left, top, right, bottom});
    webViewObject->SetVisibility(true);
}

void UIManager_Login::OpenCustomerCenterWebView(std::string platform, std::string userID, std::string language) {
    webViewObject = WebView::Create();
    webViewObject->Init({}, {});
    webViewObject->LoadURL(CustomerCenterAddress(platform, userID, language));
    webViewObject->SetMargins({});
    webViewObject->SetVisibility(true);
}

// Serves both pages, and does nothing when none is open.
void UIManager_Login::CloseWebView() {
    webViewObject.reset();
}

}  // namespace duelgate
