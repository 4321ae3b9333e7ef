#pragma once

#include "game/ui/framework/UIBase.h"

namespace duelgate {

class Unit;

/// What a unit's bar answers to.
class IHpUI {
public:
    virtual ~IHpUI() = default;
    virtual void UpdateGauge() = 0;
};

/// A unit's floating bar.
// PENDING: the unit bars; only what the units call is declared.
class UnitHpUI : public UIBase, public IHpUI {
public:
    /// Adds its refresh and removal handlers to the unit's `hpBarUpdate` and `hpBarDestory`.
    void SetData(Ref<Unit> unit, bool openWithHpUI);
    void UpdateGauge() override;
    void DestoryUI();
    void UpdateOnlyLvUI();
    void SetSkillActiveRateUi();
};

}  // namespace duelgate
