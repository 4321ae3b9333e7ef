#pragma once

#include <string>

#include "game/battle/units/DamageType.h"
#include "game/ui/framework/UIBase.h"
#include "game/ui/framework/UIManagerBase.h"

namespace duelgate {

class Unit;

/// The match screen's nexus bar.
// PENDING: the in-match interface; only what the units and the nexus call is declared.
class InGameUI_NexusHpBar : public UIBase {
public:
    void SetNexusMapHp(int hp);
    void SetNexusHp(int hp, bool isMine);
};

/// A unit's floating bar.
// PENDING: the in-match interface.
class UnitHpUI : public UIBase {
public:
    /// Adds its refresh and removal handlers to the unit's `hpBarUpdate` and `hpBarDestory`.
    void SetData(Ref<Unit> unit, bool openWithHpUI);
};

/// The floating lock button of a character, on its owner's client.
// PENDING: the in-match interface.
class InGameUI_UnitLockBtn : public UIBase {
public:
    Routine ShowFreeLockUpdateAnimation();
};

/// The floating income text.
// PENDING: the in-match interface.
class InGameUI_IncomeEffect : public UIBase {
public:
    void SetData(float value);
};

/// The match scene's interface manager; ask `UIManagerBase::GetManager` each time, and skip what needs it when the
/// scene has none (the match server).
// PENDING: the in-match interface; only what the match's units, sides and players call is declared.
class UIManager_InGame : public UIManagerBase {
public:
    void ShowDamageUI(int dmg, DamageType dmgType, Vec3 worldPos, bool isCriticalDmg, bool isMine);

    /// Nothing for 0 or less.
    void ShowHealUI(int healAmount, Vec3 worldPos);

    /// In tenths; nothing for 0.
    void ShowTakeCostUI(int takeCost, Vec3 worldPos);
    void ShowTakeIncomeUI_OnField(int takeIncome, Vec3 worldPos);
    void ShowTakeIncomeUI(int takeIncome);

    Ref<Object> CostEffectLayer() const { return costEffectLayer; }
    Ref<InGameUI_NexusHpBar> NexusHpBar() const { return nexusHpBar; }

private:
    Ref<Object> costEffectLayer;
    Ref<InGameUI_NexusHpBar> nexusHpBar;
};

}  // namespace duelgate
