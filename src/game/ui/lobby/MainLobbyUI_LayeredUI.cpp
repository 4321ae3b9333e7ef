#include "game/ui/lobby/MainLobbyUI_LayeredUI.h"

#include "game/lobby/data/FriendChatData.h"
#include "platform/object/Fields.h"

namespace duelgate {

// PENDING: the bodies of the banner queue, its banners and the helper; until then no banner shows.

REGISTER_COMPONENT(MainLobbyUI_LayeredUI);

void LayeredUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
}
void LayeredUI::UpdateUI() {}
void LayeredUI::SetMessageText(std::string /*text*/) {}
void LayeredUI::SetMessageDuration(float /*seconds*/) {}
void LayeredUI::SetMessage(std::string /*text*/, float /*seconds*/) {}
void LayeredUI::SetMessageByColor(Color /*color*/, std::string /*text*/, float /*seconds*/) {}

void MainLobbyUI_LayeredUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
}
void MainLobbyUI_LayeredUI::Open() {
    UIBase::Open();
}
void MainLobbyUI_LayeredUI::Close() {
    UIBase::Close();
}
void MainLobbyUI_LayeredUI::CreateLayered(ELayeredType /*type*/, std::string /*message*/, float /*duration*/) {}
void MainLobbyUI_LayeredUI::CreateFriendMatchLayered(ELayeredType /*type*/, std::shared_ptr<FriendChatData> /*data*/,
                                                     float /*duration*/) {}
void MainLobbyUI_LayeredUI::CloseLayeredPopUp(Ref<LayeredUI> /*layered*/) {}

void MainLobbyLayeredUIHelper::NoticeMessageByTextNo(std::string_view /*textNo*/, float /*seconds*/) {}
void MainLobbyLayeredUIHelper::NoticeMessageByString(std::string /*message*/, float /*seconds*/) {}
void MainLobbyLayeredUIHelper::QuestMessage() {}
void MainLobbyLayeredUIHelper::FriendMessage(std::shared_ptr<FriendChatData> /*data*/) {}
void MainLobbyLayeredUIHelper::CloseLayeredPopup(Ref<LayeredUI> /*layered*/) {}
void MainLobbyLayeredUIHelper::MatchingMessageOpen(std::string /*message*/, Color /*color*/) {}
void MainLobbyLayeredUIHelper::MatchingMessageSetText(std::string /*message*/, Color /*color*/) {}
void MainLobbyLayeredUIHelper::MatchingMessageClose() {}

}  // namespace duelgate
