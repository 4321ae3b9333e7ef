/*
 * Links the player's game account to a Google Play Games or Facebook account, through two pop-ups
 * that take the same path. A press is dropped while the network or the service is busy; otherwise
 * a routine starts the service's sign-in, waits for it to end and hands the id to LinkOrReport,
 * which sends it or reports that there is none. Both pop-ups then close without waiting for the
 * server's answer. A third pop-up asks about a social account that is already taken; its caller
 * supplies the actions, which last for one opening.
 */
#include "game/app/SocialLinkPopUps.h"

#include "game/app/FBManager.h"
#include "game/app/GPGSManager.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/NetworkManager.h"
#include "game/net/SocketIOManager_Login.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/StateButtons.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "platform/device/DeviceScreen.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Label.h"

namespace duelgate {
namespace {

// True while a network request is under way: the press is then dropped with a log line, not kept
// for later. `what` serves only the log.
bool RefusedWhileRequesting(const char* what) {
    if (!NetworkManager::IsRequesting()) return false;
    Log::Info("{0}, NetworkManager is requesting..", what);
    return true;
}

void SetWaiting(const Ref<Object>& wait, bool shown) {
    if (wait) wait->SetActive(shown);
}

/// Without an id the sign-in failed or was cancelled, and nothing is sent.
void LinkOrReport(EAccountType kind, const std::string& socialId, const std::string& email) {
    if (socialId.empty()) {
        ForwardCanvasHelper::ShowMessageByTextNo("00237", 1);
        // Only a missing Google id leads on to the store page; for Facebook the message is all.
        if (kind == EAccountType::GooglePlay)
            DeviceScreen::OpenURL(Settings::GetText("client.playGamesStoreAddress", ""));
        return;
    }
    const Ref<SocketIOManager_Login> channel = NetworkManager::Instance()->LoginRequester();
    // The kind is set on the channel before the request goes out, as the request itself names the
    // service only as text.
    channel->SocialLinkAccountType = kind;
    channel->RequestLinkSocialID(UserInfo::Instance().Id, socialId, email,
                                 kind == EAccountType::GooglePlay ? "GooglePlay" : "Facebook");
}

// Where no main lobby manager is found there is nobody to tell, and the call does nothing.
void TellLobbyPopUpOpen(bool isOpen) {
    if (const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>())
        lobby->SetOpenPopUpUI(isOpen);
}

}  // namespace

REGISTER_COMPONENT(SocialLinkPopUp);
REGISTER_COMPONENT(LobbySocialLoginPopUpUI);
REGISTER_COMPONENT(AlreadySocialLinkedPopUpUI);

// SocialLinkPopUp.

void SocialLinkPopUp::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
    // All four references may be missing from a scene, so each use tests its reference first.
    fields.Optional("m_GoogleBtn", m_GoogleBtn);
    fields.Optional("m_GoogleBtnText", m_GoogleBtnText);
    fields.Optional("m_FacebookBtn", m_FacebookBtn);
    fields.Optional("waitForConnectUI", waitForConnectUI);
}

void SocialLinkPopUp::OnWake() {
    PopUpUI::OnWake();
    if (m_GoogleBtn) m_GoogleBtn->OnClickEvent.Add(this, &SocialLinkPopUp::ConnectToGoogle);
    if (m_FacebookBtn) m_FacebookBtn->OnClickEvent.Add(this, &SocialLinkPopUp::ConnectToFacebook);
}

void SocialLinkPopUp::OnOpenPopUp() {
    if (m_GoogleBtnText) m_GoogleBtnText->SetLiteralText("Google");
}

void SocialLinkPopUp::ConnectToGoogle() {
    if (RefusedWhileRequesting("ConnectToGoogle")) return;
    // The second guard, after the network's: while a sign-in is still running, another press
    // starts no second routine.
    if (!GPGSManager::CreateInstance()->IsRequesting()) StartRoutine(CConnectToGoogle());
}

void SocialLinkPopUp::ConnectToFacebook() {
    if (RefusedWhileRequesting("ConnectToFacebook")) return;
    if (!FBManager::CreateInstance()->IsRequesting()) StartRoutine(CConnectToFacebook());
}

Routine SocialLinkPopUp::CConnectToGoogle() {
    const Ref<GPGSManager> playGames = GPGSManager::CreateInstance();
    SetWaiting(waitForConnectUI, true);
    playGames->RequestSocialID();
    // RequestSocialID only starts the sign-in; its result is read from the manager once
    // IsRequesting turns false. An empty reference ends the wait too, and then nothing is sent or
    // reported.
    co_await While([playGames] { return playGames && playGames->IsRequesting(); });
    SetWaiting(waitForConnectUI, false);
    if (playGames) LinkOrReport(EAccountType::GooglePlay, playGames->ID(), playGames->Email());
    Close();
}

Routine SocialLinkPopUp::CConnectToFacebook() {
    const Ref<FBManager> facebook = FBManager::CreateInstance();
    SetWaiting(waitForConnectUI, true);
    facebook->RequestSocialID();
    co_await While([facebook] { return facebook && facebook->IsRequesting(); });
    SetWaiting(waitForConnectUI, false);
    if (facebook) LinkOrReport(EAccountType::Facebook, facebook->ID(), facebook->Email());
    Close();
}

// LobbySocialLoginPopUpUI.

void LobbySocialLoginPopUpUI::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
    fields.Optional("waitForLoginResultUI", waitForLoginResultUI);
    fields.Optional("loginTargetText", loginTargetText);
    fields.Optional("googleBtn", googleBtn);
    fields.Optional("gameCenterBtn", gameCenterBtn);
    fields.Optional("facebookBtn", facebookBtn);
}

void LobbySocialLoginPopUpUI::OnWake() {
    PopUpUI::OnWake();
    if (googleBtn) googleBtn->OnClickEvent.Add(this, &LobbySocialLoginPopUpUI::ConnectToGoogle);
    // The iOS build's button; here it stands for the Google one.
    if (gameCenterBtn) gameCenterBtn->OnClickEvent.Add(this, &LobbySocialLoginPopUpUI::ConnectToGoogle);
    if (facebookBtn) facebookBtn->OnClickEvent.Add(this, &LobbySocialLoginPopUpUI::ConnectToFacebook);
}

void LobbySocialLoginPopUpUI::Open() {
    PopUpUI::Open();
    // Drawn at every opening, so a service linked since the last one is noticed.
    UpdateUI();
}

// Touches only the services whose key is missing from the preferences; a linked one keeps the look
// it already has. With only "FacebookLogined" stored, the Google button gets its text and is
// shown, the Game Center button is hidden, and the Facebook button is left alone.
void LobbySocialLoginPopUpUI::UpdateUI() {
    const auto offerLink = [](const Ref<SpriteButton>& button) {
        if (!button) return;
        if (button->targetText) button->targetText->SetText(UIText("00100"));
        // In this pop-up the Disable state marks a service that is not linked yet.
        button->SetButtonState(SpriteButton::EState::Disable);
        button->SetActive(true);
    };
    if (!Preferences::Has("GooglePlayLogined")) {
        offerLink(googleBtn);
        if (gameCenterBtn) gameCenterBtn->SetActive(false);
        if (loginTargetText) loginTargetText->SetLiteralText("Google");
    }
    if (!Preferences::Has("FacebookLogined")) offerLink(facebookBtn);
}

void LobbySocialLoginPopUpUI::ConnectToGoogle() {
    if (RefusedWhileRequesting("ConnectToGoogle")) return;
    if (!GPGSManager::CreateInstance()->IsRequesting()) StartRoutine(CConnectToGoogle());
}

void LobbySocialLoginPopUpUI::ConnectToFacebook() {
    if (RefusedWhileRequesting("ConnectToFacebook")) return;
    if (!FBManager::CreateInstance()->IsRequesting()) StartRoutine(CConnectToFacebook());
}

// The same course as the routine in SocialLinkPopUp, but without showing a waiting object.
Routine LobbySocialLoginPopUpUI::CConnectToGoogle() {
    const Ref<GPGSManager> playGames = GPGSManager::CreateInstance();
    playGames->RequestSocialID();
    co_await While([playGames] { return playGames && playGames->IsRequesting(); });
    if (playGames) LinkOrReport(EAccountType::GooglePlay, playGames->ID(), playGames->Email());
    Close();
}

Routine LobbySocialLoginPopUpUI::CConnectToFacebook() {
    const Ref<FBManager> facebook = FBManager::CreateInstance();
    facebook->RequestSocialID();
    co_await While([facebook] { return facebook && facebook->IsRequesting(); });
    if (facebook) LinkOrReport(EAccountType::Facebook, facebook->ID(), facebook->Email());
    Close();
}

// AlreadySocialLinkedPopUpUI.

void AlreadySocialLinkedPopUpUI::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
    fields.Required("OkBtn", OkBtn);
    fields.Required("CancelBtn", CancelBtn);
    fields.Optional("Nickname", Nickname);
}

// Adds listeners and replaces none, so it is meant to be called once for each opening;
// OnClosePopUP takes them away again, and the next opening needs a new call.
void AlreadySocialLinkedPopUpUI::SetData(std::string nickname, Action okEvent, Action cancelEvent) {
    if (Nickname) Nickname->SetLiteralText(std::move(nickname));
    if (okEvent) OkBtn->OnClickEvent.Add(this, std::move(okEvent));
    if (cancelEvent) CancelBtn->OnClickEvent.Add(this, std::move(cancelEvent));
    // Added after the caller's action, because closing strips this pop-up's listeners from the
    // button.
    CancelBtn->OnClickEvent.Add(this, [this] { Close(); });
}

void AlreadySocialLinkedPopUpUI::OnOpenPopUp() {
    TellLobbyPopUpOpen(true);
}

void AlreadySocialLinkedPopUpUI::OnClosePopUP() {
    // Removal goes by owner, so listeners that others put on these buttons stay.
    OkBtn->OnClickEvent.RemoveAllOf(this);
    CancelBtn->OnClickEvent.RemoveAllOf(this);
    TellLobbyPopUpOpen(false);
}

}  // namespace duelgate
