/*
 * Fills the placeholders of a skill's explanation with the numbers of its table row. The row's own
 * texts and those of a linked character or spell are gathered in one map from placeholder to text,
 * and each is then replaced in turn. For an upgrade, the current row's map is first rewritten with
 * the next row's changes, so both forms end in the same replacement step. SetData has to store the
 * explanation beforehand.
 */
#include "game/battle/skills/UICharacterSkillData.h"

#include "game/core/GlobalGameData.h"
#include "game/core/StorageMaster.h"
#include "platform/log/Here.h"
#include "platform/log/Log.h"
#include "platform/text/Text.h"

namespace duelgate {
namespace {

/// Texts by their placeholders.
using Values = OrderedMap<std::string, std::string>;

/// The numbers of the character or spell that the row's last value names.
Values LinkedValues(const SkillData& row) {
    const std::string key = row.data8.value_or("");
    // The linked card is looked up at the skill's own level, characters first; a spell is tried
    // only when no character is found for the key.
    if (const auto unit = StorageMaster::TryGetCharacterData(key, row.skillLevel)) {
        return {{"[unit_hp]", ToText(unit->hp)},
                {"[unit_dmg]", ToText(unit->Damage)},
                {"[unit_aspd]", ToText(unit->attackSpeed)},
                {"[unit_mspd]", ToText(unit->moveSpeed)}};
    }
    if (const auto spell = StorageMaster::TryGetSpellData(key, row.skillLevel)) {
        return {{"[spell_cost]", ToText(spell->cost)},
                {"[spell_dmg]", ToText(spell->GetTotalDamage())},
                {"[spell_cc_duration]", ToText(spell->GetTotalCCDuration())}};
    }
    return {};
}

Values ValuesOf(const SkillData& row) {
    Values values = LinkedValues(row);
    int number = 0;
    for (const std::string& text : row.Texts()) {
        // Counted before the check for an empty text, so later numbers do not shift: the texts 5,
        // empty and 8 give [data1] and [data3], while [data2] gets no entry.
        ++number;
        if (!text.empty()) values.Set(Format("[data{0}]", number), text);
    }
    return values;
}

std::string Fill(std::string text, const Values& values) {
    for (const auto& [placeholder, value] : values) text = Text::Replace(text, placeholder, value);
    // The colours come after the values, so a colour placeholder inside a value is filled too.
    text = Text::Replace(text, "[color1]", Format("#{0}", GlobalGameData::Color_Explain_1));
    return Text::Replace(text, "[color2]", Format("#{0}", GlobalGameData::Color_Explain_2));
}

}  // namespace

void UICharacterSkillData::SetData(const SkillData& row, std::string newName, std::string newExplaination,
                                   float newSkillRange, bool newIsUpgradable) {
    level = row.skillLevel;
    no = GlobalGameData::GetOriginalUnitSkillKey(row.skillKey);
    name = std::move(newName);
    explaination = std::move(newExplaination);
    skillRange = newSkillRange;
    isUpgradable = newIsUpgradable;
}

std::string UICharacterSkillData::CreateExplaination(const SkillData& row) const {
    return Fill(explaination, ValuesOf(row));
}

std::string UICharacterSkillData::CreateExplaination(const SkillData& current, const SkillData& next) const {
    if (explaination.empty()) return {};
    Values values = ValuesOf(current);
    // Data8 names a card only for a text that shows the card's values; for another it is one of the skill's numbers.
    const bool showsLinkedValues =
        explaination.find("[unit_") != std::string::npos || explaination.find("[spell_") != std::string::npos;
    if (showsLinkedValues && values.Contains("[data8]") && LinkedValues(current).IsEmpty()) {
        Log::Error("{0}, SkillData(Key:{1}, Lv:{2}) is not found.", Here(), current.skillKey, current.skillLevel);
    }
    const Values nextValues = ValuesOf(next);
    for (auto& [placeholder, value] : values) {
        // A placeholder that the next row lacks falls back to the current value and so counts as
        // unchanged.
        const std::string nextValue = nextValues.ValueOr(placeholder, value);
        const char* format = placeholder == "[data7]" ? "{0}(<color=#FFF800>▲{1}</color>)" : kUpgradedValueFormat;
        if (nextValue != value) value = Format(format, value, nextValue);
    }
    return Fill(explaination, values);
}

}  // namespace duelgate
