#pragma once

#include "game/ui/match/InGameUI_UnitButton.h"

namespace duelgate {

class CustomButton;

/// The hatch button over a unit, which keeps its parent; its creator gives its action. Nothing makes one yet.
class InGameUI_HatchButton : public InGameUI_UnitButton {
public:
    void Describe(Fields& fields) override;

    EUnitButtonType unitBtnType() const override { return EUnitButtonType::Hatch; }
    void SetTarget(Ref<Character> character, std::function<void()> onClick) override;
    void Hide() override;
    void Show() override;
    void UpdateUI() override {}
    void Close() override;

    Ref<Character> Target() const { return targetCharacter; }

protected:
    void OnFrame() override;

private:
    Ref<Object> buttonGroup;
    Ref<CustomButton> btn;
    Ref<Character> targetCharacter;
    std::function<void()> action;
};

}  // namespace duelgate
