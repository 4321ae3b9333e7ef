#pragma once

#include "game/ui/match/InGameUI_UnitButton.h"

namespace duelgate {

class Label;

/// The upgrade button over a building.
// PENDING: the upgrade button; only what the building skill calls is declared.
class InGameUI_UpgradeBtn : public InGameUI_UnitButton {
public:
    EUnitButtonType unitBtnType() const override { return EUnitButtonType::Upgrade; }
    void SetTarget(Ref<Character> character, std::function<void()> onClick) override;
    void Hide() override;
    void Show() override;
    void UpdateUI() override;
    void Close() override;

    Ref<Label> CostTxt() const { return costTxt; }

private:
    Ref<Label> costTxt;
};

}  // namespace duelgate
