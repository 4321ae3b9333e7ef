/*
 * Runs a button that holds one spell and passes it to a caster when chosen. SetSpell stores the
 * key and shows or hides the button; Click then either selects the spell or cancels the cast. The
 * selected state lives here and the cast in `caster`, so both have to be changed together.
 */
#include "game/ui/match/InGameUI_SpellButton.h"

#include "game/assets/ResourceManager.h"
#include "game/battle/skills/SpellCaster.h"
#include "game/fx/SoundManager.h"
#include "game/match/GameTurnBase.h"
#include "game/ui/framework/StateButtons.h"
#include "game/ui/match/UIManager_InGame.h"
#include "platform/object/Fields.h"
#include "platform/ui/Image.h"

namespace duelgate {

REGISTER_COMPONENT(InGameUI_SpellButton);

void InGameUI_SpellButton::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("spellStonePosition", spellStonePosition);
    fields.Required("spellImage", spellImage);
    fields.Required("btnRtf", btnRtf);
    fields.Required("btn", btn);
}

void InGameUI_SpellButton::OnWake() {
    btn->OnClickEvent.Add(this, &InGameUI_SpellButton::Click);
}

void InGameUI_SpellButton::SetIsSelected(bool selected) {
    isSelected = selected;
    btn->SetButtonState(selected ? SpriteButton::EState::Enable : SpriteButton::EState::Disable);
}

void InGameUI_SpellButton::SetSpell(const std::string& key) {
    spellKey = key;
    spellImage->SetSprite(ResourceManager::Instance().GetCardImageSprite(key));
    SoundManager::PlayUISfx("SFX_4006");
    // "None" stands for an empty slot and hides the button; any other key shows it unselected.
    if (key == "None") {
        Close();
    } else {
        Open();
    }
}

void InGameUI_SpellButton::Open() {
    btnRtf->GetObject()->SetActive(true);
    SetIsSelected(false);
}

void InGameUI_SpellButton::Close() {
    SetIsSelected(false);
    spellImage->SetColor(kWhite);
    btnRtf->GetObject()->SetActive(false);
}

// Resets only the look of this button; the caster is not told.
void InGameUI_SpellButton::CancelCasting() {
    SetIsSelected(false);
    spellImage->SetColor(kWhite);
}

void InGameUI_SpellButton::Click() {
    const auto ui = UIManagerBase::GetManager<UIManager_InGame>();
    // Without a UI manager the button counts as unlocked.
    const bool isLocked = ui && ui->IsLockedUI(UIManager_InGame::ELockUIType::SpellStoneUI);
    // A second click on a selected button takes the choice back. Outside a battle turn or under a
    // lock, a click also cancels any selection instead of making one.
    if (isSelected || !GameTurnBase::IsBattleTurn() || isLocked) {
        SetIsSelected(false);
        if (caster) caster->CancelCasting();
        return;
    }
    // The other button's choice is given up first.
    if (caster && caster->isCasting()) caster->CancelCasting();
    Select();
}

void InGameUI_SpellButton::Select() {
    SetIsSelected(true);
    if (caster) caster->SetSpell(spellKey, spellStonePosition);
}

}  // namespace duelgate
