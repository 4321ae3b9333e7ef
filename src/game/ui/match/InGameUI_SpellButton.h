#pragma once

#include <string>

#include "game/battle/skills/ESpellStonePosition.h"
#include "game/ui/framework/UIBase.h"

namespace duelgate {

class SpellCaster;
class SpriteButton;
class UiRect;

/// The button of one spell stone, from which a spell is cast in battle.
// PENDING: the spell buttons; only what the stones, the caster and the bottom panel call is declared.
class InGameUI_SpellButton : public UIBase {
public:
    void SetSpell(const std::string& key);
    void UseSpell();
    void CancelCasting();
    void Click();
    void Select();

    bool IsSelected() const { return isSelected; }
    void SetIsSelected(bool selected);
    Ref<UiRect> BtnRtf() const { return btnRtf; }
    Ref<SpriteButton> Btn() const { return btn; }
    const std::string& SpellKey() const { return spellKey; }

    Ref<SpellCaster> caster;
    ESpellStonePosition spellStonePosition = ESpellStonePosition::Left;

private:
    Ref<UiRect> btnRtf;
    Ref<SpriteButton> btn;
    std::string spellKey = "None";
    bool isSelected = false;
};

}  // namespace duelgate
