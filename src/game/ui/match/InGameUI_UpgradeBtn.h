#pragma once

#include "game/ui/match/InGameUI_UnitButton.h"

namespace duelgate {

class CustomButton;
class Label;
class UIManager_InGame;

/// The upgrade button over a building, with the cost of the upgrade; its creator gives its action.
class InGameUI_UpgradeBtn : public InGameUI_UnitButton {
public:
    void Describe(Fields& fields) override;

    EUnitButtonType unitBtnType() const override { return EUnitButtonType::Upgrade; }
    void SetTarget(Ref<Character> character, std::function<void()> onClick) override;
    void Hide() override;
    void Show() override;
    void UpdateUI() override {}
    void Close() override;

    Ref<Label> CostTxt() const { return costTxt; }
    Ref<Character> Target() const { return targetCharacter; }

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    Ref<UIManager_InGame> uiManager;
    Ref<Object> buttonGroup;
    Ref<Label> costTxt;
    Ref<CustomButton> btn;
    Ref<Character> targetCharacter;
    std::function<void()> action;
};

}  // namespace duelgate
