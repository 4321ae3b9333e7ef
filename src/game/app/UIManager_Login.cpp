/*
 * Runs the login screen, from its first layout to the moment when the player's identity is stored.
 * On start a routine waits for the canvas to get a size, then shows the screen and sets up the
 * version label, sound, language and background. LoginResult takes the outcome of a sign-in: a
 * failure becomes a short line message, while a success fills UserInfo and then sends the device
 * token under the stored id. Questions that stop the start-up, a restart or an update, share one
 * message pop-up and offer quitting as the other answer.
 */
#include "game/app/UIManager_Login.h"

#include "game/app/FBManager.h"
#include "game/app/GPGSManager.h"
#include "game/app/ServerCheckPopUpUI.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/core/GameOptionManager.h"
#include "game/core/LocaleManager.h"
#include "game/core/UITextManager.h"
#include "game/fx/SoundManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/NetworkManager.h"
#include "game/ui/framework/LobbyMessageUI.h"
#include "game/ui/framework/MessagePopUpUI.h"
#include "game/ui/framework/UIManager_ForwardCanvas.h"
#include "platform/device/AppInfo.h"
#include "platform/device/Locale.h"
#include "platform/device/WebView.h"
#include "platform/log/Here.h"
#include "platform/log/Log.h"
#include "platform/loop/FrameLoop.h"
#include "platform/object/Fields.h"
#include "platform/object/UiRect.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Profile.h"
#include "platform/storage/Settings.h"
#include "platform/text/Format.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

namespace duelgate {
namespace {

constexpr float kLineMessageSeconds = 2;
constexpr float kSquareSideWithoutCanvas = 1920;

// The colour of the version label tells which server the game is set to reach. The switch has no
// default case, which lets a compiler warn of an unlisted server; a value outside the list ends up
// white, like LocalHost.
Color VersionColor(EConnectTargetServer target) {
    switch (target) {
        case EConnectTargetServer::LocalHost: return {1, 1, 1, 1};
        case EConnectTargetServer::DevServer: return {1, 0.92f, 0.016f, 1};
        case EConnectTargetServer::QAServer: return {0, 1, 0, 1};
        case EConnectTargetServer::QUIBRENNA_QAServer: return {0, 0, 1, 1};
        case EConnectTargetServer::QUIBRENNA_REALServer_A: return {0, 0, 0, 1};
        case EConnectTargetServer::QUIBRENNA_REALServer_B: return {0.5f, 0.5f, 0.5f, 1};
    }
    return {1, 1, 1, 1};
}

/// Sets the player's kind by the word that the sign-in gave; answers the id that goes with it.
std::string SetPlayerKind(std::string_view word, std::string_view developerId) {
    UserInfo& user = UserInfo::Instance();
    // Cleared first, so that only the guest branch leaves it set, whatever an earlier sign-in
    // stored.
    user.isGuest = false;
    if (word == "GooglePlay") {
        user.accountType = EAccountType::GooglePlay;
        return GPGSManager::Instance() ? GPGSManager::Instance()->ID() : std::string();
    }
    if (word == "Facebook") {
        user.accountType = EAccountType::Facebook;
        return FBManager::Instance() ? FBManager::Instance()->ID() : std::string();
    }
    if (word == "Guest") {
        user.accountType = EAccountType::Guest;
        user.isGuest = true;
        std::string device = Profile::DeviceId();
        // The id is the device's own without dashes, so "1f-2c" gives "Guest1f2c", and the same
        // device id leads to the same guest.
        std::erase(device, '-');
        return "Guest" + device;
    }
    // A word that matches none of the three above ends here, and the caller's developerId is
    // passed back unchanged.
    user.accountType = EAccountType::Treskelmo;
    return std::string(developerId);
}

// Needs the id in UserInfo to be set already, as the token is sent under it. The token comes from
// GPGSManager whatever the kind of account; without that manager an empty one is sent.
void SendDeviceToken() {
    const auto network = NetworkManager::Instance();
    if (!network) return;
    const auto playGames = GPGSManager::Instance();
    network->CommonRequester()->UpdateDeviceToken(UserInfo::Instance().Id,
                                                  playGames ? playGames->deviceToken() : std::string());
}

void DeleteIfPresent(std::initializer_list<std::string_view> keys) {
    for (const std::string_view key : keys)
        if (Preferences::Has(key)) Preferences::Delete(key);
}

}  // namespace

// LocaleManager has the first say, and the device's own country is used only when there is no such
// manager. SettingLanguage compares the answer with "KR".
std::string UIManager_Login::DeviceCountry() {
    const auto locale = LocaleManager::Instance();
    return locale ? locale->GetLocale() : Locale::Country();
}

void UIManager_Login::Describe(Fields& fields) {
    UIManagerBase::Describe(fields);
    // The required references are used below without a test, whereas code that uses an optional
    // one tests it first.
    fields.Required("loginCanvasRtf", loginCanvasRtf);
    fields.Optional("hideGobjs", hideGobjs);
    fields.Optional("TreskelmoLoginBtnGobj", TreskelmoLoginBtnGobj);
    fields.Optional("GameCenterLoginBtnObj", GameCenterLoginBtnObj);
    fields.Optional("GoogleLoginBtnObj", GoogleLoginBtnObj);
    fields.Optional("FBLoginBtnGobj", FBLoginBtnGobj);
    fields.Optional("GuestLoginBtnGobj", GuestLoginBtnGobj);
    fields.Optional("backgroundObject", backgroundObject);
    fields.Optional("backgroundRtf", backgroundRtf);
    fields.Optional("loginIdField", loginIdField);
    fields.Optional("loginPassField", loginPassField);
    fields.Optional("lineMessageUI", lineMessageUI);
    fields.Optional("TreskelmoLoginLabel", TreskelmoLoginLabel);
    fields.Optional("VersionLabel", VersionLabel);
    fields.Required("serverCheckPopUpObj", serverCheckPopUpObj);
    fields.Optional("updateProgressGobj", updateProgressGobj);
    fields.Required("msgPopUpUI", msgPopUpUI);
    fields.Optional("canvasSafeArea", canvasSafeArea);

    fields.Action("LogInToGoogle", &UIManager_Login::LogInToGoogle);
    fields.Action("LoginToFacebook", &UIManager_Login::LoginToFacebook);
    fields.Action("LoginToGuest", &UIManager_Login::LoginToGuest);
    fields.Action("OpenLoginPopUpWithTreskelmo", &UIManager_Login::OpenLoginPopUpWithTreskelmo);
    fields.Action("EnableLoginButton", &UIManager_Login::EnableLoginButton);
    fields.Action("CloseWebView", &UIManager_Login::CloseWebView);
}

void UIManager_Login::OnEnable() {
    GetManager<UIManager_Login>();
}

void UIManager_Login::OnStart() {
    StartRoutine(CheckEndLogo());
}

Routine UIManager_Login::CheckEndLogo() {
    // Until the canvas has been laid out its height is zero, and the background below is sized
    // from that height.
    co_await Until([this] { return loginCanvasRtf->Size().y > 0; });
    for (const Ref<Object>& hidden : hideGobjs)
        if (hidden) hidden->SetActive(true);

    Log::Info("Locale({0})", DeviceCountry());
    SetVersionLabel(AppInfo::Version());
    if (const auto sound = SoundManager::CreateInstance()) sound->Initialize();
    SettingLanguage();

    if (backgroundObject) backgroundObject->SetActive(true);
    if (backgroundRtf) {
        const Vec2 canvas = loginCanvasRtf->Size();
        // The background is a square as high as the canvas: on one of 1080 by 2160 units it is
        // 2160 by 2160, and so wider than the canvas. The wait above has already ruled out a
        // height of zero, so the fixed side serves a canvas without width.
        const float side = canvas.x == 0 || canvas.y == 0 ? kSquareSideWithoutCanvas : canvas.y;
        backgroundRtf->SetSize({side, side});
    }
    if (const auto forward = GetManager<UIManager_ForwardCanvas>()) forward->Release();
}

// Picks the language once per installation's stored preferences. Any text under "first_download"
// means that this has been done, so a language chosen later is not overwritten at the next start.
void UIManager_Login::SettingLanguage() {
    const std::string firstDownload = Preferences::GetText("first_download");
    Log::Info("##Setting Launguage Key = " + firstDownload);
    if (!firstDownload.empty()) return;
    if (const auto options = GameOptionManager::Instance())
        options->SetLanguageName(DeviceCountry() == "KR" ? ELanguageType::KOREAN : ELanguageType::ENGLISH);
    Preferences::SetText("first_download", "HI");
    Preferences::Save();
}

void UIManager_Login::SetVersionLabel(std::string version) {
    const auto screen = GetManager<UIManager_Login>();
    if (!screen) return;
    // Kept even when there is no label, because SetProcessingStep builds its text from it.
    screen->versionText = std::move(version);
    if (!screen->VersionLabel) return;
    const auto network = NetworkManager::Instance();
    // Without a network manager the colour is that of LocalHost.
    screen->VersionLabel->SetColor(
        VersionColor(network ? network->connectTargetServer : EConnectTargetServer::LocalHost));
    screen->VersionLabel->SetText(Format("App v{0}", screen->versionText));
}

// Shows the step behind the version: with version "1.2", step "3" reads "App v1.2.3". A new step
// replaces the last one, and a later SetVersionLabel shows the version alone again.
void UIManager_Login::SetProcessingStep(std::string step) {
    const auto screen = GetManager<UIManager_Login>();
    if (!screen) return;
    screen->stepText = std::move(step);
    if (screen->VersionLabel)
        screen->VersionLabel->SetText(Format("App v{0}.{1}", screen->versionText, screen->stepText));
}

// The message has two meanings. After a failure it is text for the player; after a success it is
// the word for the kind of account, from which SetPlayerKind also finds the id.
void UIManager_Login::LoginResult(bool isSuccess, std::string message) {
    if (!isSuccess) return OpenLineMsg(std::move(message));
    UserInfo::Instance().Id = SetPlayerKind(message, loginIdField ? loginIdField->Text() : std::string());
    SendDeviceToken();
}

// Here the caller brings the id. SetPlayerKind is called only to set the kind and the guest flag,
// so its answer is dropped and it needs no developer id.
void UIManager_Login::LoginResult(bool isSuccess, std::string ID, std::string message, bool isWhite) {
    if (!isSuccess) return OpenLineMsg(std::move(message));
    IsWhiteUser = isWhite;
    SetPlayerKind(message, {});
    UserInfo::Instance().Id = std::move(ID);
    SendDeviceToken();
}

void UIManager_Login::OpenLineMsg(std::string msg) {
    if (!lineMessageUI) return Log::Error("{0} : {1} MessageUI is Null ref", ThisClass(), ThisMethod());
    lineMessageUI->SetMessageText(std::move(msg));
    lineMessageUI->Open(kLineMessageSeconds);
}

// Returns at once; the question itself may appear later, as the routine can have to wait for the
// pop-up.
void UIManager_Login::ShowLogInFailure(std::string message) {
    StartRoutine(AskToRestart(std::move(message)));
}

// The restart signs in from the start, which also makes a new guest where the answer forgot the stored account. Only
// its two answers close it, as a closed notice would leave the start-up waiting for good.
Routine UIManager_Login::AskToRestart(std::string message) {
    // The pop-up is shared with OpenMsgPopUp. Waiting until it is closed keeps the labels and
    // actions of a question still on show from being replaced.
    co_await Until([this] { return !msgPopUpUI->IsOpen(); });
    Log::Info("{0} : the log-in failed; the player is asked to restart", Name());
    msgPopUpUI->SetOptions(false, false);
    msgPopUpUI->SetLabels(UIText("00020"), std::move(message), UIText("00214"), UIText("00283"));
    msgPopUpUI->SetActions(&NetworkManager::RestartApp, [] { FrameLoop::Quit(); });
    msgPopUpUI->Open();
}

// Only its two answers close it: a pop-up closed otherwise would leave the update waiting for good.
void UIManager_Login::OpenMsgPopUp(std::string fileSizeMsg, std::function<void()> onClickYes) {
    msgPopUpUI->SetOptions(false, false);
    msgPopUpUI->SetLabels(UIText("00281"), UIText("00280") + "\n" + fileSizeMsg);
    msgPopUpUI->SetActions(std::move(onClickYes), [] { FrameLoop::Quit(); });
    msgPopUpUI->Open();
}

// Forgets the account stored on this device. With "GooglePlayLogined" gone,
// LobbySocialLoginPopUpUI offers the Google link again.
void UIManager_Login::RemovePlayerPrefs() {
    DeleteIfPresent({"AccountType", "UserID", "Email", "GooglePlayLogined"});
}

void UIManager_Login::OpenConnectionFailed() {
    // Opened first and filled afterwards, the order which that pop-up expects of its callers.
    serverCheckPopUpObj->Open();
    serverCheckPopUpObj->SetFailedMessage();
}

REGISTER_COMPONENT(UIManager_Login);

}  // namespace duelgate
