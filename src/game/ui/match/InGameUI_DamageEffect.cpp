/*
 * Picks the text and color for a hit or a heal and puts them on the label. Both setters record
 * their values and end in Show, which fires the same "Get" trigger for either; hits get their look
 * from DamageLook, while heals use a fixed color.
 */
#include "game/ui/match/InGameUI_DamageEffect.h"

#include "game/core/UITextManager.h"
#include "platform/object/Fields.h"
#include "platform/ui/Label.h"

namespace duelgate {

REGISTER_COMPONENT(InGameUI_DamageEffect);

void InGameUI_DamageEffect::Describe(Fields& fields) {
    InGameUI_FloatingText::Describe(fields);
    fields.Optional("myDmgColor", myDmgColor);
    fields.Optional("otherDmgColor", otherDmgColor);
}

InGameUI_DamageEffect::Look InGameUI_DamageEffect::DamageLook(int dmg, DamageType dmgType, bool isCriticalDmg) {
    // The kind of damage is decided before the critical flag, so a critical spell hit of 120 still
    // reads "120" in the spell color.
    switch (dmgType) {
        case DamageType::Spell: return {std::to_string(dmg), kSpellColor};
        case DamageType::Skill:
        case DamageType::Skill_Building:
        case DamageType::ManaBurn: return {std::to_string(dmg), kSkillColor};
        default: break;
    }
    if (isCriticalDmg) return {UIText("00071"), kCriticalColor};
    return {std::to_string(dmg), kNormalColor};
}

void InGameUI_DamageEffect::Show(const Look& look) {
    Trigger("Get");
    costTxt->SetText(look.text);
    costTxt->SetColor(look.color);
}

void InGameUI_DamageEffect::SetData_Damage(int newDmg, DamageType dmgType, bool newIsCriticalDmg, bool /*isMine*/) {
    dmg = newDmg;
    isCriticalDmg = newIsCriticalDmg;
    Show(DamageLook(dmg, dmgType, isCriticalDmg));
}

void InGameUI_DamageEffect::SetData_Heal(int amount) {
    dmg = amount;
    // A text that showed a critical hit before must not keep that flag for a heal.
    isCriticalDmg = false;
    Show({std::to_string(amount), kHealColor});
}

}  // namespace duelgate
