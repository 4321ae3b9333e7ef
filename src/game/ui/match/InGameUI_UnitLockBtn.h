#pragma once

#include "game/ui/match/InGameUI_UnitButton.h"
#include "platform/routine/Routine.h"

namespace duelgate {

/// The floating lock button of a character, on its owner's client.
// PENDING: the lock button; only what the characters and the placement call is declared.
class InGameUI_UnitLockBtn : public InGameUI_UnitButton {
public:
    EUnitButtonType unitBtnType() const override { return EUnitButtonType::Lock; }
    void SetTarget(Ref<Character> character, std::function<void()> onClick) override;
    void Hide() override;
    void Show() override;
    void UpdateUI() override;
    void Close() override;

    Routine ShowFreeLockUpdateAnimation();
    bool IsTargetedThisCharacter(Ref<Character> character) const;
};

}  // namespace duelgate
