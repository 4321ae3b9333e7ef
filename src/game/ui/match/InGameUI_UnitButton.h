#pragma once

#include <functional>

#include "game/ui/framework/UIBase.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

class Character;

NAMED_ENUM(EUnitButtonType, Offence, Hatch, Upgrade, Lock);

/// A button that floats over a placed unit.
// PENDING: the unit buttons; only the family's operations are declared.
class InGameUI_UnitButton : public UIBase {
public:
    virtual EUnitButtonType unitBtnType() const = 0;
    virtual void SetTarget(Ref<Character> character, std::function<void()> onClick) = 0;
    virtual void Hide() = 0;
    virtual void Show() = 0;
    virtual void UpdateUI() = 0;
};

}  // namespace duelgate
