#include "game/ui/lobby/UIManager_MainLobby.h"

#include "game/lobby/data/UserInfo.h"
#include "game/ui/framework/UIManager_ForwardCanvas.h"
#include "game/ui/lobby/LobbyMatchBtn.h"
#include "game/ui/lobby/MainLobbyUI_HomeUI.h"

namespace duelgate {

// PENDING: the lobby's interface manager; these bodies only let its callers link until it comes.

void UIManager_MainLobby::PageInfo::Describe(Fields& /*fields*/) {}
void UIManager_MainLobby::Describe(Fields& fields) {
    UIManagerBase::Describe(fields);
}
void UIManager_MainLobby::Listen(const std::string& /*message*/) {}
void UIManager_MainLobby::Listen(EUserInfoType /*type*/) {}
void UIManager_MainLobby::Listen(EConfirmDateType /*type*/) {}
UserInfoData UIManager_MainLobby::GetUserInfoData() {
    return {};
}
void UIManager_MainLobby::OnWake() {}
void UIManager_MainLobby::OnStart() {}
void UIManager_MainLobby::OnFrame() {}
void UIManager_MainLobby::OpenShopPage() {}
void UIManager_MainLobby::SetTutorialUI() {}
void MainLobbyUI_UserInfo::UpdateUI() {}
void LobbyMatchBtn::RequestMatchCancel() {}

}  // namespace duelgate
