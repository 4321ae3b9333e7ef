/*
 * Copies a unit skill or a spell into a flat row and gives that row out as named columns or as one
 * log line, so SetData has to run before either output.
 */
#include "game/battle/skills/XmlSkillRows.h"

#include "game/battle/skills/SpellData.h"
#include "game/core/CardData.h"
#include "game/core/GlobalGameData.h"
#include "platform/text/Format.h"

namespace duelgate {

void XmlUnitSkillData::SetData(const SkillData& row) {
    // The level goes into the key as well as into its own field.
    skillKey = GlobalGameData::CreateUnitSkillKey(row.skillKey, row.skillLevel);
    skillLevel = row.skillLevel;
    datas = row.Texts();
}

std::vector<XmlData> XmlUnitSkillData::CreateXmlDatas() const {
    std::vector<XmlData> columns = {{"SkillNo", skillKey}, {"SkillLevel", ToText(skillLevel)}};
    // Columns count from 1 and the array from 0, so datas[0] goes out as Data1. An empty text
    // still gets its column.
    for (size_t index = 0; index < datas.size(); ++index)
        columns.push_back({Format("Data{0}", index + 1), datas[index]});
    return columns;
}

std::string XmlUnitSkillData::Log() const {
    std::string line = Format("SkillNo({0}) Level({1})", skillKey, skillLevel);
    for (size_t index = 0; index < datas.size(); ++index) line += Format(" Data{0}({1})", index + 1, datas[index]);
    return line;
}

void XmlSpellData::SetData(const SpellData& spell, const CardData& card) {
    spellNo = GlobalGameData::CreateSpellKey(spell.spellKey, spell.level);
    cardClass = card.cardClass;
    level = spell.level;
    json = spell.GetJson();
}

std::vector<XmlData> XmlSpellData::CreateXmlDatas() const {
    // The class is written as its underlying number, so renumbering the enum would change what
    // rows already written mean.
    return {
        {"SpellNo", spellNo}, {"Class", ToText(static_cast<int>(cardClass))}, {"Level", ToText(level)}, {"Json", json}};
}

std::string XmlSpellData::Log() const {
    return Format("SpellNo({0}) Class({1}) Level({2}) Json({3})", spellNo, cardClass, level, json);
}

}  // namespace duelgate
