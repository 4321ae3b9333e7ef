#pragma once

#include <functional>

#include "game/ui/framework/UIBase.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

class Character;

NAMED_ENUM(EUnitButtonType, Offence, Hatch, Upgrade, Lock);

/// A button that floats over a placed character of the own side in the standby phase, taken from the pool by its key
/// and given back when closed. The placement controller lists every live one and shows, hides or closes them at once.
class InGameUI_UnitButton : public UIBase {
public:
    /// A character this far below the ground is out of the field.
    static constexpr float kBelowFieldY = -10;

    virtual EUnitButtonType unitBtnType() const = 0;
    virtual void SetTarget(Ref<Character> character, std::function<void()> onClick) = 0;
    virtual void Hide() = 0;
    virtual void Show() = 0;
    virtual void UpdateUI() = 0;

    /// Puts an interface object over a character's screen point, on the match canvas.
    static void PlaceOver(Object& button, const Character& character);

    /// Whether a bound button may show this frame: the character is on the field, in its standby spot, in standby.
    static bool IsFollowable(const Character& character);

protected:
    /// Adds the button to the placement controller's list.
    void Register();
};

}  // namespace duelgate
