#include "game/ui/lobby/MainLobbyUI_SlotTrophy.h"

#include "game/ui/framework/CustomButton.h"
#include "game/ui/popups/TrophyPopUps.h"
#include "platform/object/Fields.h"

namespace duelgate {

// PENDING: the body of the slot trophy tile; until then it only shows and hides.

REGISTER_COMPONENT(MainLobbyUI_SlotTrophy);

void MainLobbyUI_SlotTrophy::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("trophyUIBtn", trophyUIBtn);
    fields.Optional("slotTrophyUI", slotTrophyUI);
}

void MainLobbyUI_SlotTrophy::Open() {
    UIBase::Open();
}
void MainLobbyUI_SlotTrophy::Close() {
    UIBase::Close();
}
void MainLobbyUI_SlotTrophy::UpdateUI() {}
void MainLobbyUI_SlotTrophy::CreateNewSlotTrophy() {}
void MainLobbyUI_SlotTrophy::ShowSlotTrophy() {}
void MainLobbyUI_SlotTrophy::HideSlotTrophy() {}
void MainLobbyUI_SlotTrophy::ChancePopUpOpen() {}
void MainLobbyUI_SlotTrophy::ChancePopUpClose() {}
void MainLobbyUI_SlotTrophy::EmptySlotUI() {}
void MainLobbyUI_SlotTrophy::SetTutorialUI() {}
void MainLobbyUI_SlotTrophy::OpenTrophyUI() {}
void MainLobbyUI_SlotTrophy::RequestCompCoolTimeOpenTrophy() {}

}  // namespace duelgate
