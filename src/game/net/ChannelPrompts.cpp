#include "game/net/ChannelPrompts.h"

#include "game/app/ServerCheckPopUpUI.h"
#include "game/app/UIManager_Login.h"
#include "game/core/UITextManager.h"
#include "game/net/NetworkManager.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/InteractionPopUpUI_2.h"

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

void OpenRestartNotice(std::string_view messageTextNo) {
    const auto popUp = ForwardCanvasHelper::GetGenericInteractionPopUpUI();
    if (!popUp) return;
    popUp->SetData(UIText("00020"), UIText(messageTextNo), UIText("00030"), &NetworkManager::RestartApp);
    popUp->Open();
}

}  // namespace duelgate
