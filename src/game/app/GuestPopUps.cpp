/*
 * Connects the buttons of the guest pop-ups in the login scene and the lobby, and of the badge
 * that leads to the lobby's notice. Handlers are attached in `OnWake` and close the pop-up, send
 * the guest sign-in, open another window or restart the app. Two of the pop-ups also report their
 * opening and closing to the lobby manager. Where a class overrides `Close` with an empty body,
 * its buttons have to call `PopUpUI::Close` by its full name.
 */
#include "game/app/GuestPopUps.h"

#include "game/app/UIManager_Login.h"
#include "game/core/GlobalGameData.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/EAccountType.h"
#include "game/net/NetworkManager.h"
#include "game/net/SocketIOManager_Login.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Label.h"

namespace duelgate {
namespace {

void TellLobbyPopUpOpen(bool isOpen) {
    // Does nothing where no lobby manager is found, so the pop-ups can call it without knowing
    // which scene is loaded.
    if (const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>())
        lobby->SetOpenPopUpUI(isOpen);
}

}  // namespace

REGISTER_COMPONENT(GuestLoginCheckPopUpUI);
REGISTER_COMPONENT(GuestLoginNoticePopUpUI);
REGISTER_COMPONENT(GuestLoginPopUpUI);
REGISTER_COMPONENT(GuestOverlappingNoticePopUpUI);
REGISTER_COMPONENT(GuestBadge);

// GuestLoginCheckPopUpUI.

void GuestLoginCheckPopUpUI::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
    fields.Required("yesBtn", yesBtn);
    fields.Required("noBtn", noBtn);
}

void GuestLoginCheckPopUpUI::OnWake() {
    // Handlers already on the buttons are dropped first, so a tap runs only what is added below.
    yesBtn->OnClickEvent.RemoveAll();
    noBtn->OnClickEvent.RemoveAll();
    yesBtn->OnClickEvent.Add(this, &GuestLoginCheckPopUpUI::SignInAsGuest);
    noBtn->OnClickEvent.Add(this, [this] { Close(); });
}

void GuestLoginCheckPopUpUI::SignInAsGuest() {
    const Ref<UIManager_Login> screen = UIManagerBase::GetManager<UIManager_Login>();
    // The flag belongs to the login screen, not to this pop-up, so a sign-in that the screen
    // already has under way also blocks this one. Without a login screen the tap does nothing.
    if (!screen || screen->isRequesting) return;
    screen->isRequesting = true;
    // The account type is saved before the request is sent, so it is already stored when the
    // answer comes.
    Preferences::SetText("AccountType", NameOf(EAccountType::Guest));
    Preferences::Save();
    NetworkManager::Instance()->LoginRequester()->RequestSignInToGuest();
}

// GuestLoginNoticePopUpUI.

void GuestLoginNoticePopUpUI::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
    fields.Optional("message", message);
    fields.Required("reconnectBtn", reconnectBtn);
    fields.Optional("reconnectBtnLabel", reconnectBtnLabel);
    fields.Required("okBtn", okBtn);
}

void GuestLoginNoticePopUpUI::OnWake() {
    if (message) message->SetText(UIText("00387"));
    reconnectBtn->OnClickEvent.Add(this, &GuestLoginNoticePopUpUI::Reconnect);
    okBtn->OnClickEvent.Add(this, [this] { Close(); });
}

void GuestLoginNoticePopUpUI::Reconnect() {
    // While a request runs, the tap is only logged and the notice stays open.
    if (NetworkManager::IsRequesting()) return Log::Info("GuestLoginNoticePopUpUI, NetworkManager is requesting..");
    Close();
    const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
    // The notice is already closed at this point. If the lobby or its options window is not found,
    // the tap has just closed it.
    if (const Ref<UIBase> options = lobby ? lobby->FindUIObject("OptionPopUp") : Ref<UIBase>()) options->Open();
}

Routine GuestLoginNoticePopUpUI::Reconnecting() {
    isReconnecting = true;
    co_await NextFrame();
    isReconnecting = false;
    Close();
}

void GuestLoginNoticePopUpUI::OnOpenPopUp() {
    // Paired with the false in `OnClosePopUP`. A change to one needs the same change in the other,
    // or the lobby keeps a stale state.
    TellLobbyPopUpOpen(true);
}

void GuestLoginNoticePopUpUI::OnClosePopUP() {
    TellLobbyPopUpOpen(false);
}

// GuestLoginPopUpUI.

void GuestLoginPopUpUI::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
    fields.Optional("message", message);
    fields.Required("reconnectBtn", reconnectBtn);
    fields.Optional("reconnectBtnLabel", reconnectBtnLabel);
    fields.Required("guestLoginBtn", guestLoginBtn);
}

void GuestLoginPopUpUI::OnWake() {
    if (message) message->SetText(UIText("00230"));
    if (reconnectBtnLabel) reconnectBtnLabel->SetText(UIText("00233"));
    reconnectBtn->OnClickEvent.Add(this, &GuestLoginPopUpUI::Reconnect);
    guestLoginBtn->OnClickEvent.Add(this, &GuestLoginPopUpUI::GuestLogin);
}

void GuestLoginPopUpUI::Reconnect() {
    // `isReconnecting` is up during the one-frame wait in `Reconnecting`, so a second tap in that
    // time starts no second routine.
    if (!isReconnecting) StartRoutine(Reconnecting());
}

Routine GuestLoginPopUpUI::Reconnecting() {
    isReconnecting = true;
    co_await NextFrame();
    isReconnecting = false;
    // The qualified call is needed: this class's own `Close` is empty to ignore the back key, and
    // calling that would leave the pop-up open.
    PopUpUI::Close();
}

// GuestOverlappingNoticePopUpUI.

void GuestOverlappingNoticePopUpUI::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
    fields.Optional("message", message);
    fields.Required("overlappingBtn", overlappingBtn);
    fields.Required("notOverlappingBtn", notOverlappingBtn);
}

void GuestOverlappingNoticePopUpUI::OnWake() {
    overlappingBtn->OnClickEvent.Add(this, &GuestOverlappingNoticePopUpUI::Overlapping);
    notOverlappingBtn->OnClickEvent.Add(this, &GuestOverlappingNoticePopUpUI::NotOverlapping);
}

void GuestOverlappingNoticePopUpUI::Overlapping() {
    // Going on is refused while a request is in progress. The pop-up then stays open and the
    // player can tap again.
    if (!NetworkManager::IsRequesting()) PopUpUI::Close();
}

// The device leaves the guest account that another device also uses: its mark goes before the restart.
void GuestOverlappingNoticePopUpUI::NotOverlapping() {
    Log::Info("NotOverlapping.");
    PopUpUI::Close();
    GlobalGameData::isLoginedToGuest.reset();
    NetworkManager::RestartApp();
}

void GuestOverlappingNoticePopUpUI::OnOpenPopUp() {
    TellLobbyPopUpOpen(true);
}

// Lowers the state that `OnOpenPopUp` raised, for either button, since both close through
// `PopUpUI::Close`.
void GuestOverlappingNoticePopUpUI::OnClosePopUP() {
    TellLobbyPopUpOpen(false);
}

// GuestBadge.

void GuestBadge::Describe(Fields& fields) {
    fields.Required("badge", badge);
}

void GuestBadge::OnWake() {
    badge->OnClickEvent.Add(this, &GuestBadge::OpenNotice);
}

// Called on enabling and on every frame, so the badge disappears soon after the player stops being
// a guest, with no event needed. The comparison limits `SetActive` to real changes: a guest whose
// badge is already shown causes no call.
void GuestBadge::Follow() {
    const bool isGuest = UserInfo::Instance().isGuest;
    if (badge->GetObject()->IsActive() != isGuest) badge->GetObject()->SetActive(isGuest);
}

void GuestBadge::OpenNotice() {
    const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
    // The window is found by its name in the lobby, so the name must match the one there. With no
    // lobby or no such window the tap has no effect.
    if (const Ref<UIBase> notice = lobby ? lobby->FindUIObject("GuestLoginNoticePopUp") : Ref<UIBase>()) notice->Open();
}

}  // namespace duelgate
