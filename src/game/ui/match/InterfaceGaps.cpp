// PENDING: each of these goes to the source file of its class, with the hand, the placement, the camera, the touch
// input and the resource panel; until then the match display asks them and nothing happens. Remove this file then.

#include "game/battle/skills/SpellCaster.h"
#include "game/match/AllocateHelper.h"
#include "game/match/CameraScroll.h"
#include "game/match/InputManager.h"
#include "game/ui/match/InGameUI_BottomUI.h"
#include "game/ui/match/InGameUI_ResourceInfo.h"

namespace duelgate {

Ref<InputManager> InputManager::Instance() {
    return {};
}
void InputManager::RegistInputEvent(OnInput /*listener*/) {}
void InputManager::ChangeState(EState changeTo) {
    state = changeTo;
}

void AllocateHelper::OpenOffenceUI() {}
void AllocateHelper::CloseAllUnitBtns() {}
void AllocateHelper::ShowAllUnitBtns() {}
void AllocateHelper::CancelAllocate(bool /*isTurnEndCancel*/, bool /*isInitCardSelect*/) {}

Ref<CameraScroll> CameraScroll::Instance() {
    return {};
}
void CameraScroll::ShowStandbyPhaseView(float /*delay*/) {}
void CameraScroll::ShowBattlePhaseView(float /*delay*/) {}

void SpellCaster::CancelCasting() {}

void InGameUI_BottomUI::Open(bool /*isTurnChangeOpen*/) {
    isOpened = true;
    UIBase::Open();
}

void InGameUI_ResourceInfo::UpdateCost(int /*curCost*/, int /*preCost*/, bool /*onEffect*/) {}
void InGameUI_ResourceInfo::UpdateNextIncome(int /*income*/) {}
void InGameUI_ResourceInfo::UpdateUnitCount(int /*count*/, int /*limit*/) {}
void InGameUI_ResourceInfo::UpdateRemainCardCount(int /*count*/) {}

}  // namespace duelgate
