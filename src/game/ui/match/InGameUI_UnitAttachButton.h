#pragma once

#include "game/ui/framework/UIBase.h"

namespace duelgate {

class Character;

/// A plain button bound to a unit; nothing makes one.
// PENDING: the attach button.
class InGameUI_UnitAttachButton : public UIBase {
public:
    bool IsTargetedThisCharacter(Ref<Character> character) const;
};

}  // namespace duelgate
