/*
 * Registers the trophy icon and the three trophy pop-ups as components. Each Describe hands on to
 * its base class, and the Open and Close overrides of the two chance pop-ups do the same. The
 * remaining members defined here have empty bodies, so a call to them changes nothing.
 */
#include "game/ui/popups/TrophyPopUps.h"

#include "game/lobby/data/TrophyData.h"
#include "platform/object/Fields.h"

namespace duelgate {

// PENDING: the bodies of the trophy icon and the trophy pop-ups.

REGISTER_COMPONENT(TrophyInfoUI);
REGISTER_COMPONENT(SlotTrophyInfoPopUpUI);
REGISTER_COMPONENT(ChanceTrophyPopUpUI);
REGISTER_COMPONENT(SlotTrophyChanceInfoPopUpUI);

// The base call has to stay, since it is what describes the fields that the icon inherits.
void TrophyInfoUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
}
void TrophyInfoUI::SlotUpdateUI(std::shared_ptr<SlotTrophyData> /*data*/, bool /*animated*/) {}
void TrophyInfoUI::NewTrophyUpdateUI(std::shared_ptr<NewTrophyData> /*data*/, bool /*animated*/) {}
void TrophyInfoUI::StartAnimation(const TrophyData& /*data*/) {}
void TrophyInfoUI::StartAnimation(ETrophyAnimStatus /*status*/) {}
void TrophyInfoUI::StopAnimation() {}
void TrophyInfoUI::ResetTrigger() {}
void TrophyInfoUI::ActiveNoticeIcon() {}
void TrophyInfoUI::DeactiveNoticeIcon() {}

void SlotTrophyInfoPopUpUI::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
}
void SlotTrophyInfoPopUpUI::SetTutorialUI() {}
void SlotTrophyInfoPopUpUI::SetNormalTrophyTutorial() {}
void SlotTrophyInfoPopUpUI::UpdateUI() {}
void SlotTrophyInfoPopUpUI::OnOpenPopUp() {}
void SlotTrophyInfoPopUpUI::OnClosePopUP() {}

void ChanceTrophyPopUpUI::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
}
// This override and Close only forward, so opening and closing run just as in PopUpUI.
void ChanceTrophyPopUpUI::Open() {
    PopUpUI::Open();
}
void ChanceTrophyPopUpUI::Close() {
    PopUpUI::Close();
}
void ChanceTrophyPopUpUI::UpdateUI() {}
void ChanceTrophyPopUpUI::ChangeText(std::string /*text*/) {}
void ChanceTrophyPopUpUI::OnOpenPopUp() {}
void ChanceTrophyPopUpUI::OnClosePopUP() {}

void SlotTrophyChanceInfoPopUpUI::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
}
void SlotTrophyChanceInfoPopUpUI::Open() {
    PopUpUI::Open();
}
void SlotTrophyChanceInfoPopUpUI::Close() {
    PopUpUI::Close();
}
void SlotTrophyChanceInfoPopUpUI::OnOpenPopUp() {}
void SlotTrophyChanceInfoPopUpUI::OnClosePopUP() {}

}  // namespace duelgate
