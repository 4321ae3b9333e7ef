#include "game/ui/match/UIManager_InGame.h"

namespace duelgate {

// The match screen shows none of these yet; the units, the nexus and the sides call them all the same.
// PENDING: the in-match interface.

void InGameUI_NexusHpBar::SetNexusMapHp(int /*hp*/) {}
void InGameUI_NexusHpBar::SetNexusHp(int /*hp*/, bool /*isMine*/) {}

void UnitHpUI::SetData(Ref<Unit> /*unit*/, bool /*openWithHpUI*/) {}

Routine InGameUI_UnitLockBtn::ShowFreeLockUpdateAnimation() {
    co_return;
}

void InGameUI_IncomeEffect::SetData(float /*value*/) {}

void UIManager_InGame::ShowDamageUI(int /*dmg*/, DamageType /*dmgType*/, Vec3 /*worldPos*/, bool /*isCriticalDmg*/,
                                    bool /*isMine*/) {}
void UIManager_InGame::ShowHealUI(int /*healAmount*/, Vec3 /*worldPos*/) {}
void UIManager_InGame::ShowTakeCostUI(int /*takeCost*/, Vec3 /*worldPos*/) {}
void UIManager_InGame::ShowTakeIncomeUI_OnField(int /*takeIncome*/, Vec3 /*worldPos*/) {}
void UIManager_InGame::ShowTakeIncomeUI(int /*takeIncome*/) {}

}  // namespace duelgate
