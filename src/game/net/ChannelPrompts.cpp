/*
 * Puts the channel's outcomes before the player, on the login screen or on the overlay canvas. It
 * keeps no state: the login screen, when not passed in, and the pop-ups outside it are looked up
 * on each call. EndFailedGuestSignIn relies on what CloseGuestLoginCheckPopUp returns to tell a
 * manual sign-in from the automatic one.
 */
#include "game/net/ChannelPrompts.h"

#include "game/app/ServerCheckPopUpUI.h"
#include "game/app/UIManager_Login.h"
#include "game/assets/ResourceManager.h"
#include "game/core/UITextManager.h"
#include "game/net/NetworkManager.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/InteractionPopUpUI_2.h"
#include "game/ui/framework/LobbyMessageUI.h"

namespace duelgate {

Ref<UIManager_Login> FindLoginScreen() {
    return UIManagerBase::GetManager<UIManager_Login>();
}

bool CloseGuestLoginCheckPopUp() {
    const Ref<Object> openPopUp = Scenes::FindObject("GuestLoginCheckPopUp");
    if (openPopUp) openPopUp->FindComponent<UIBase>()->Close();
    return static_cast<bool>(openPopUp);
}

void EndFailedGuestSignIn(UIManager_Login& screen) {
    screen.isRequesting = false;
    if (!CloseGuestLoginCheckPopUp()) OpenConnectionFailedPopUp(screen);
}

void OpenConnectionFailedPopUp(UIManager_Login& screen) {
    screen.serverCheckPopUpObj->Open();
    screen.serverCheckPopUpObj->SetFailedMessage();
}

void ShowToast(std::string_view textNo, float seconds) {
    const Ref<UIManager_Login> screen = FindLoginScreen();
    // The missing template is the sign that the overlays are not loaded yet. Once it is there, the
    // overlay shows the toast even while the login screen is still open.
    if (screen && screen->lineMessageUI && !ResourceManager::Instance().GetTemplate("LobbyMessageUI")) {
        screen->lineMessageUI->SetMessageText(UIText(textNo));
        return screen->lineMessageUI->Open(seconds);
    }
    ForwardCanvasHelper::ShowMessageByTextNo(textNo, seconds);
}

void OpenRestartNotice(std::string_view messageTextNo) {
    const auto popUp = ForwardCanvasHelper::GetGenericInteractionPopUpUI();
    if (!popUp) return;
    popUp->SetData(UIText("00020"), UIText(messageTextNo), UIText("00030"), &NetworkManager::RestartApp);
    popUp->Open();
}

}  // namespace duelgate
