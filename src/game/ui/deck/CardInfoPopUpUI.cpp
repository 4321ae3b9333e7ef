/*
 * Shows the details of one card, either a unit or a spell, with an optional preview of what the
 * next level adds. The pop-up keeps a card key and its type, and on opening passes them to the
 * matching panel while closing the other. Each panel looks up its rows in StorageMaster during
 * SetData and refuses to open before it has card data, so SetData has to come before Open. The
 * unit panel draws as part of SetData, the spell panel only when it opens. Closing the pop-up
 * wipes the key, so each new opening needs its own SetData.
 */
#include "game/ui/deck/CardInfoPopUpUI.h"

#include "game/assets/ResourceManager.h"
#include "game/battle/skills/SkillData.h"
#include "game/battle/skills/SpellData.h"
#include "game/battle/skills/UICharacterSkillData.h"
#include "game/battle/units/UnitData.h"
#include "game/core/GlobalGameData.h"
#include "game/core/StorageMaster.h"
#include "game/core/UICardData.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/ui/deck/SkillIconUI.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/CustomScrollItemCreator.h"
#include "platform/animation/Animator.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/text/Format.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {

REGISTER_COMPONENT(CardInfoUI_UnitStatus);
REGISTER_COMPONENT(CardInfoUI_Character);
REGISTER_COMPONENT(CardInfoUI_Spell);
REGISTER_COMPONENT(CardInfoPopUpUI);
REGISTER_COMPONENT(CardInfoPopUpUI_Tooltip);
REGISTER_COMPONENT(CardAreaInfoPopUpUI);

namespace {

/// A number as the label shows it: 1.2 as 1.2, 1 as 1.
std::string General(float value) {
    return Format("{0}", value);
}

// Labels are optional in the layout, so one that is not bound is skipped.
void SetLabel(const Ref<Label>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

/// The current text with the gain beside it, smaller.
std::string WithGain(const Ref<Label>& label, std::string_view color, int gain) {
    // Wraps the text the label already holds, so the plain value must be set first and the label
    // must not be null. At font size 30 a gain of 12 is appended as +12 in size 24. The plus sign
    // is fixed text, which suits gains of zero or more.
    return Format("<color=#{0}>{1}</color> <size={2}><color=#FFF800>+{3}</color></size>", color, label->Text(),
                  static_cast<int>(label->FontSize()) - 6, gain);
}

}  // namespace

// --- The unit panel.

void CardInfoUI_UnitStatus::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("cardInfoUI", cardInfoUI);
    fields.Optional("CardClass", CardClass);
    fields.Optional("CardName", CardName);
    fields.Optional("CardStory", CardStory);
    fields.Optional("MaxHp", MaxHp);
    fields.Optional("Damage", Damage);
    fields.Optional("AttackSpeed", AttackSpeed);
    fields.Optional("AttackRange", AttackRange);
    fields.Optional("MoveSpeed", MoveSpeed);
    fields.Optional("skill1IconUI", skill1IconUI);
    fields.Optional("skill2IconUI", skill2IconUI);
    fields.Optional("onOpen", onOpen);
    fields.Optional("onClose", onClose);
    fields.Optional("onNotHaveSkills", onNotHaveSkills);
    fields.Optional("onHaveSkills", onHaveSkills);
}

void CardInfoUI_UnitStatus::OnWake() {
    // Until this has run, or if there is no Animator, ShowUpgradeEffect does nothing.
    animator = FindComponent<Animator>();
    // The two icons act as a pair in which selecting one deselects the other. Each handler touches
    // both icons, so they are wired only if both are bound.
    if (skill1IconUI && skill2IconUI) {
        skill1IconUI->onClickEvent.Add(WhileAlive(this, [this] {
            skill1IconUI->EnableSelectedFrame();
            skill2IconUI->DisableSelectedFrame();
        }));
        skill2IconUI->onClickEvent.Add(WhileAlive(this, [this] {
            skill2IconUI->EnableSelectedFrame();
            skill1IconUI->DisableSelectedFrame();
        }));
    }
}

void CardInfoUI_UnitStatus::SetData(std::string newUnitKey, int count, bool grayEffect, int level,
                                    CardInfoUI::EStyle style, bool newShowUpgradeInfo) {
    unitKey = std::move(newUnitKey);
    unitLevel = level;
    showUpgradeInfo = newShowUpgradeInfo;
    const auto uiCard = StorageMaster::Common::TryGetUICardData(unitKey);
    const auto character = StorageMaster::TryGetCharacterData(unitKey, level);
    // Both the display record and the level's stats are required; without either, nothing is
    // drawn.
    if (!uiCard || !character) {
        return Log::Error("{0} : {1}, Datas(unitKey : {2}) not found", "CardInfoUI_UnitStatus", "SetData", unitKey);
    }
    uiCardData = uiCard;
    characterData = character;
    if (cardInfoUI) cardInfoUI->SetData(*uiCardData, count, grayEffect, level, style);

    // Loads a slot's display record and its level row as a pair. If either is missing both become
    // null, so the rest of the class sees a whole skill or none. An empty slot name means the unit
    // has no skill there.
    const auto loadSkill = [&](const std::string& slot, std::shared_ptr<UICharacterSkillData>& ui,
                               std::shared_ptr<const SkillData>& row) {
        ui = slot.empty() ? nullptr : StorageMaster::Common::TryGetUICharacterSkillData(slot);
        row = slot.empty() ? nullptr : StorageMaster::TryGetSkillData(slot, level);
        if (!ui || !row) ui = nullptr, row = nullptr;
    };
    loadSkill(character->skillSlot_1, uiUnitSkill1Data, charSkill1Data);
    loadSkill(character->skillSlot_2, uiUnitSkill2Data, charSkill2Data);

    // Cleared on every call, because the panel is reused and the previous card's next level would
    // otherwise show up as this card's gain.
    nextLvUICardData = nullptr;
    nextLvCharacterData = nullptr;
    nextLvCharSkill1Data = nextLvCharSkill2Data = nullptr;
    if (showUpgradeInfo) {
        nextLvUICardData = StorageMaster::Common::TryGetUICardData(unitKey);
        // The preview compares neighbouring levels: a card at level 4 is set against the row for
        // level 5.
        nextLvCharacterData = StorageMaster::TryGetCharacterData(unitKey, level + 1);
        if (nextLvUICardData && nextLvCharacterData) {
            // A missing next-level skill is not an error here; it stays null and BuildSkill
            // explains the current level alone.
            const auto next = [&](const std::string& slot) {
                return slot.empty() ? nullptr : StorageMaster::TryGetSkillData(slot, level + 1);
            };
            nextLvCharSkill1Data = next(character->skillSlot_1);
            nextLvCharSkill2Data = next(character->skillSlot_2);
        } else {
            // Without a next-level row the panel still draws, only without gains.
            nextLvCharacterData = nullptr;
            Log::Error("{0} : {1}, Datas(unitKey : {2}) not found", "CardInfoUI_UnitStatus", "SetData", unitKey);
        }
    }
    // Draws straight away, before the panel is opened, so a data change on an open panel shows at
    // once.
    UpdateUI();
}

// Needs a SetData that found the character. The event is raised after the base class has opened,
// so listeners see an open panel.
void CardInfoUI_UnitStatus::Open() {
    if (!characterData) {
        return Log::Error("{0} : {1}, LobbyCharacterCardData not found!", "CardInfoUI_UnitStatus", "Open");
    }
    UIBase::Open();
    onOpen.Raise();
}

void CardInfoUI_UnitStatus::Close() {
    UIBase::Close();
    onClose.Raise();
}

// Turns a skill's records into what an icon displays, or nothing if the slot is unused. The
// explanation covers two levels only when the preview is on and the next row exists; otherwise it
// describes the current level.
std::optional<CardSkillUIData> CardInfoUI_UnitStatus::BuildSkill(const std::shared_ptr<UICharacterSkillData>& ui,
                                                                 const std::shared_ptr<const SkillData>& current,
                                                                 const std::shared_ptr<const SkillData>& next) const {
    if (!ui || !current) return std::nullopt;
    return CardSkillUIData{
        .name = ui->name,
        .icon = ResourceManager::Instance().GetCharacterSkillIconSprite(ui->no),
        .explain = showUpgradeInfo && next ? ui->CreateExplaination(*current, *next) : ui->CreateExplaination(*current),
        .isUpgradable = ui->isUpgradable,
    };
}

std::optional<CardSkillUIData> CardInfoUI_UnitStatus::SkillRecord(int slot) const {
    // Slot 0 is the first skill, and any other number gives the second.
    return slot == 0 ? BuildSkill(uiUnitSkill1Data, charSkill1Data, nextLvCharSkill1Data)
                     : BuildSkill(uiUnitSkill2Data, charSkill2Data, nextLvCharSkill2Data);
}

// Redraws from the stored rows and can be called repeatedly, since each label is rewritten from
// its plain value before a gain is added.
void CardInfoUI_UnitStatus::UpdateUI() {
    if (characterData && uiCardData) {
        SetLabel(CardClass,
                 Format("<color=#{0}>{1}</color>", GlobalGameData::GetCardColorByClass(uiCardData->cardClass),
                        GlobalGameData::GetCardClassName(uiCardData->cardClass)));
        SetLabel(CardName, Format("{0}", uiCardData->cardName));
        SetLabel(AttackSpeed, Format("<color=#3ACFE1FF>{0}/s</color>", General(characterData->attackSpeed)));
        SetLabel(AttackRange, GlobalGameData::GetAttackRangeText(characterData->attackRange));
        SetLabel(MoveSpeed, GlobalGameData::GetMoveSpeedText(characterData->moveSpeed));
        SetLabel(MaxHp, Format("<color=#F8585FFF>{0}</color>", characterData->hp));
        SetLabel(Damage,
                 Format("<color=#F5CB3AFF>{0}</color>", GlobalGameData::GetAttackDamageText(characterData->Damage)));
        if (showUpgradeInfo && nextLvCharacterData) {
            // Relies on MaxHp having just been reset above; otherwise each redraw would append
            // another gain. With 500 hp now and 550 at the next level it adds +50.
            if (MaxHp) MaxHp->SetText(WithGain(MaxHp, "F8585FFF", nextLvCharacterData->hp - characterData->hp));
            // A unit with no damage gets no damage gain, while the hp gain has no such condition.
            if (Damage && characterData->Damage > 0) {
                Damage->SetText(WithGain(Damage, "F5CB3AFF", nextLvCharacterData->Damage - characterData->Damage));
            }
        }
    }
    // Only the first slot decides which of the two skill events is raised; the second slot shows
    // or hides its icon without one.
    if (const auto skill = SkillRecord(0); skill && skill1IconUI) {
        skill1IconUI->SetData(*skill);
        skill1IconUI->Open();
        onHaveSkills.Raise();
    } else {
        if (skill1IconUI) {
            skill1IconUI->Close();
            // The icon's explanation pop-up is closed along with it, so it cannot stay up
            // describing the previous card's skill.
            if (skill1IconUI->skillInfoPopUp) skill1IconUI->skillInfoPopUp->Close();
        }
        onNotHaveSkills.Raise();
    }
    if (const auto skill = SkillRecord(1); skill && skill2IconUI) {
        skill2IconUI->SetData(*skill);
        skill2IconUI->Open();
    } else if (skill2IconUI) {
        skill2IconUI->Close();
    }
}

void CardInfoUI_UnitStatus::ShowUpgradeEffect() {
    // The animator gates both effects: without it the inner card's upgrade effect is not played
    // either.
    if (!animator) return;
    animator->Trigger("Upgrade");
    if (cardInfoUI) cardInfoUI->ShowUpgradeEffect();
}

void CardInfoUI_Character::Describe(Fields& fields) {
    CardInfoUI_UnitStatus::Describe(fields);
    fields.Optional("frontSide", frontSide);
}

// Redraws after opening, which also brings the front side back if it was flipped away earlier.
void CardInfoUI_Character::Open() {
    CardInfoUI_UnitStatus::Open();
    UpdateUI();
}

void CardInfoUI_Character::UpdateUI() {
    CardInfoUI_UnitStatus::UpdateUI();
    // Every redraw ends with the front showing, so a flip made by UpdateSide lasts only until the
    // next one.
    for (const Ref<Object>& side : frontSide) {
        if (side) side->SetActive(true);
    }
}

bool CardInfoUI_Character::isOpenedFrontSide() const {
    // The first entry stands for the whole list. An empty list or an unbound first entry counts as
    // not open, and so does a front hidden by an inactive parent.
    return !frontSide.empty() && frontSide.front() && frontSide.front()->IsActiveInHierarchy();
}

// Flips the front objects together: if the first is visible all are hidden, otherwise all are
// shown. The new state is worked out before the loop, because changing the first object would
// change the answer for the rest.
void CardInfoUI_Character::UpdateSide() {
    const bool show = !isOpenedFrontSide();
    for (const Ref<Object>& side : frontSide) {
        if (side) side->SetActive(show);
    }
}

// --- The spell panel.

void CardInfoUI_Spell::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("cardInfoUI", cardInfoUI);
    fields.Optional("cardClass", cardClass);
    fields.Optional("CardName", CardName);
    fields.Optional("SpellExplain", SpellExplain);
}

// Stores the card and looks up its rows, but draws only the inner card; the panel's own labels
// wait for Open.
void CardInfoUI_Spell::SetData(const UISpellCardData& data, int count, bool grayEffect, int level,
                               CardInfoUI::EStyle newStyle, bool newShowUpgradeInfo) {
    Log::Info("SetData {0}, Lv {1}", data.cardNo, level);
    cardData = CardData();
    cardData.cardNo = data.cardNo;
    cardData.cardClass = data.cardClass;
    // Keeps its own copy, so the caller's record need not outlive this call.
    spellCardData = std::make_shared<UISpellCardData>(data);
    showUpgradeInfo = newShowUpgradeInfo;
    cardCount = count;
    cardLevel = level;
    style = newStyle;
    if (cardInfoUI) cardInfoUI->SetData(data, count, grayEffect, level, style);
    curLvSpellData = StorageMaster::TryGetSpellData(data.cardNo, level);
    if (!curLvSpellData) {
        Log::Error("{0} : {1}, SpellData({2}, Lv {3}) not found.", "CardInfoUI_Spell", "SetData", data.cardNo, level);
    }
    // Null when the preview is off or there is no row for the next level; UpdateUI then explains
    // the current level only.
    nextLvSpellData = showUpgradeInfo ? StorageMaster::TryGetSpellData(data.cardNo, level + 1) : nullptr;
}

// The stored copy shows that SetData has run; without it the panel stays closed.
void CardInfoUI_Spell::Open() {
    if (!spellCardData) return Log::Error("{0} : {1}, LobbySpellCardData not found!", "CardInfoUI_Spell", "Open");
    UIBase::Open();
    UpdateUI();
}

void CardInfoUI_Spell::UpdateUI() {
    if (!spellCardData) return;
    // Text 00207 follows the class name inside the same colour tag, unlike on the unit panel,
    // where the class name stands alone.
    SetLabel(cardClass,
             Format("<color=#{0}>{1} {2}</color>", GlobalGameData::GetCardColorByClass(spellCardData->cardClass),
                    GlobalGameData::GetCardClassName(spellCardData->cardClass), UIText("00207")));
    SetLabel(CardName, Format("{0}", spellCardData->cardName));
    if (!SpellExplain) return;
    // The comparison needs both rows. With only the current row a single-level text is used, and
    // with neither the label is left untouched.
    if (showUpgradeInfo && curLvSpellData && nextLvSpellData) {
        SpellExplain->SetText(spellCardData->CreateExplaination(*curLvSpellData, *nextLvSpellData));
    } else if (curLvSpellData) {
        SpellExplain->SetText(spellCardData->CreateExplaination(*curLvSpellData));
    }
}

// --- The pop-up.

void CardInfoPopUpUI::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
    fields.Optional("characterCardInfoUI", characterCardInfoUI);
    fields.Optional("characterCardNoticeIcon", characterCardNoticeIcon);
    fields.Optional("spellCardInfoUI", spellCardInfoUI);
    fields.Optional("spellCardNoticeIcon", spellCardNoticeIcon);
}

// Only stores the values; the lookup and drawing happen in Open.
void CardInfoPopUpUI::SetData(std::string newOwnerId, std::string cardkey, int count, int level,
                              CardInfoUI::EStyle newStyle) {
    cardOwnerId = std::move(newOwnerId);
    cardKey = std::move(cardkey);
    cardCount = count;
    cardLevel = level;
    style = newStyle;
    // Worked out from the key here, so the two must change together: UpdateUI picks the panel by
    // type and then looks the card up by key.
    cardType = GlobalGameData::GetCardType(cardKey);
}

void CardInfoPopUpUI::Open() {
    // Close empties the key, so this also catches a second opening without a new SetData.
    if (cardKey.empty()) return Log::Error("{0} : {1}, cardKey is null reference.", "CardInfoPopUpUI", "Open");
    PopUpUI::Open();
    UpdateUI();
}

void CardInfoPopUpUI::Close() {
    // The inner panels are closed and the key wiped before the pop-up itself closes, so nothing of
    // this card carries over to the next opening.
    Initialize();
    PopUpUI::Close();
}

// Returns to a state with no card. Count, type and style are left alone, since SetData overwrites
// all three before the next valid opening.
void CardInfoPopUpUI::Initialize() {
    cardData = nullptr;
    cardKey.clear();
    cardOwnerId.clear();
    cardCost = 1;
    cardLevel = 1;
    if (characterCardInfoUI) characterCardInfoUI->Close();
    if (spellCardInfoUI) spellCardInfoUI->Close();
    if (characterCardNoticeIcon) characterCardNoticeIcon->SetActive(false);
    if (spellCardNoticeIcon) spellCardNoticeIcon->SetActive(false);
}

void CardInfoPopUpUI::UpdateUI() {
    const Ref<LobbyDataManager> lobby = LobbyDataManager::Instance();
    // One flag drives both the grey effect on the card and the notice icon; without a lobby store
    // the card is drawn normally.
    const bool grey = lobby && lobby->isBugCard(cardKey);
    switch (cardType) {
        // Buildings and characters share the unit panel. Each case closes the other panel and
        // switches off its icon, as the pop-up may have shown the other kind before.
        case ECardType::BuildingCharacter:
        case ECardType::Character:
            if (spellCardInfoUI) spellCardInfoUI->Close();
            if (characterCardNoticeIcon) characterCardNoticeIcon->SetActive(grey);
            if (spellCardNoticeIcon) spellCardNoticeIcon->SetActive(false);
            if (characterCardInfoUI) {
                // SetData has to precede Open, because the panel refuses to open without character
                // data.
                characterCardInfoUI->SetData(cardKey, cardCount, grey, cardLevel, style, showUpgradeInfo);
                characterCardInfoUI->Open();
            }
            return;
        case ECardType::Spell: {
            if (characterCardInfoUI) characterCardInfoUI->Close();
            const auto spell = StorageMaster::Common::TryGetUISpellCardData(cardKey);
            // The unit panel is already closed by now, so an unknown spell leaves neither panel
            // newly opened.
            if (!spell) {
                return Log::Error("{0} : {1}, the data tables have no spell card {2}", "CardInfoPopUpUI", "UpdateUI",
                                  cardKey);
            }
            if (characterCardNoticeIcon) characterCardNoticeIcon->SetActive(false);
            if (spellCardNoticeIcon) spellCardNoticeIcon->SetActive(grey);
            if (spellCardInfoUI) {
                spellCardInfoUI->SetData(*spell, cardCount, grey, cardLevel, style, showUpgradeInfo);
                spellCardInfoUI->Open();
            }
            return;
        }
        // A type without a panel is logged, and both panels stay as they were.
        default: Log::Error("{0} : {1}, ECardType({2}) is not implemented.", "CardInfoPopUpUI", "UpdateUI", cardType);
    }
}

void CardAreaInfoPopUpUI::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
    fields.Optional("areaName", areaName);
    fields.Optional("areaImage", areaImage);
    fields.Optional("areaStory", areaStory);
    fields.Optional("frontSide", frontSide);
    fields.Optional("backSide", backSide);
    fields.Optional("backsideBtn", backsideBtn);
    fields.Optional("itemCreator", itemCreator);
}

void CardInfoPopUpUI_Tooltip::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("frontSide", frontSide);
}

// Shows or hides the front directly rather than toggling it, so repeating a call with the same
// value changes nothing.
void CardInfoPopUpUI_Tooltip::SetFront(bool shown) {
    if (frontSide) frontSide->SetActive(shown);
}

}  // namespace duelgate
