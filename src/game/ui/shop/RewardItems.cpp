#include "game/ui/shop/RewardItems.h"

#include "game/core/UICardData.h"
#include "platform/object/Fields.h"

namespace duelgate {

// PENDING: the bodies of the reward icons, the piece picture and the new-card pop-up.

REGISTER_COMPONENT(LobbyRewardItemUI);
REGISTER_COMPONENT(PieceInfoUI);
REGISTER_COMPONENT(NewCardPopUpUI);

void LobbyRewardItemUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
}
void LobbyRewardItemUI::SetData(const CS_Reward::RewardData& /*rewardData*/) {}
void LobbyRewardItemUI::Open() {
    UIBase::Open();
}
void LobbyRewardItemUI::Close() {
    UIBase::Close();
}
void LobbyRewardItemUI::UpdateUI() {}

void PieceInfoUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
}
void PieceInfoUI::SetData(const UICardData& /*data*/) {}
void PieceInfoUI::UpdateUI() {}

void NewCardPopUpUI::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
}
void NewCardPopUpUI::SetData(std::string /*cardNo*/) {}
int NewCardPopUpUI::newCardCount() const {
    return 0;
}
void NewCardPopUpUI::OnOpenPopUp() {}
void NewCardPopUpUI::OnClosePopUP() {}

}  // namespace duelgate
