#pragma once

#include "game/ui/match/InGameUI_UnitButton.h"

namespace duelgate {

/// The hatch button over a unit; nothing makes one.
// PENDING: the hatch button.
class InGameUI_HatchButton : public InGameUI_UnitButton {
public:
    EUnitButtonType unitBtnType() const override { return EUnitButtonType::Hatch; }
    void SetTarget(Ref<Character> character, std::function<void()> onClick) override;
    void Hide() override;
    void Show() override;
    void UpdateUI() override;
    void Close() override;
};

}  // namespace duelgate
