#pragma once

#include <string>

#include "game/battle/skills/ESpellStonePosition.h"
#include "game/ui/framework/UIBase.h"

namespace duelgate {

class Image;
class SpellCaster;
class SpriteButton;
class UiRect;

/// The button of one of the local side's spell stones: it shows the spell put on the stone in standby, and in a battle
/// a tap chooses that spell for casting; a second tap gives the choice up, a tap on the other button switches to it.
class InGameUI_SpellButton : public UIBase {
public:
    void Describe(Fields& fields) override;

    /// Shows the stone's spell; "None" closes the button.
    void SetSpell(const std::string& key);
    void Open() override;
    void Close() override;

    /// After the cast was sent.
    void UseSpell() { Close(); }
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

protected:
    void OnWake() override;

private:
    Ref<Image> spellImage;
    Ref<UiRect> btnRtf;
    Ref<SpriteButton> btn;
    std::string spellKey = "None";
    bool isSelected = false;
};

}  // namespace duelgate
