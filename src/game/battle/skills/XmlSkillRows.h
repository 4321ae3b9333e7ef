#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/battle/skills/SkillData.h"
#include "game/core/ECardClass.h"
#include "game/core/XmlDataDic.h"

// Skills and spells as rows of their tables, for the tool that writes the tables back.
namespace duelgate {

struct CardData;
struct SpellData;

struct XmlUnitSkillData {
    void SetData(const SkillData& row);
    std::vector<XmlData> CreateXmlDatas() const;
    std::string Log() const;

    std::string skillKey;  ///< With the level.
    int skillLevel = 0;
    std::array<std::string, SkillData::kDataCount> datas;
};

struct XmlSpellData {
    void SetData(const SpellData& spell, const CardData& card);
    std::vector<XmlData> CreateXmlDatas() const;
    std::string Log() const;

    std::string spellNo;  ///< With the level.
    ECardClass cardClass = ECardClass::ECardClass_Normal;
    int level = 0;
    std::string json;
};

}  // namespace duelgate
