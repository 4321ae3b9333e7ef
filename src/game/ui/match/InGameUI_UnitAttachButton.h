#pragma once

#include "game/ui/framework/UIBase.h"

namespace duelgate {

class Character;

/// A plain button that follows a unit on the screen; nothing makes one yet.
class InGameUI_UnitAttachButton : public UIBase {
public:
    void Describe(Fields& fields) override;

    void SetTarget(Ref<Character> character);
    void Show();
    void Hide();
    bool IsTargetedThisCharacter(Ref<Character> character) const;

protected:
    void OnFrame() override;

private:
    Ref<Object> buttonGroup;
    Ref<Character> targetCharacter;
};

}  // namespace duelgate
