#pragma once

#include <string>
#include <vector>

#include "game/core/ECardClass.h"
#include "game/core/XmlDataDic.h"

namespace duelgate {

struct CardData;
struct UnitData;

/// A unit as a row of its table, for the tool that writes the tables back.
struct XmlUnitData {
    void SetCardData(const CardData& card);
    void SetUnitData(const UnitData& unit);
    std::vector<XmlData> CreateXmlDatas() const;
    std::string Log() const;

    std::string cardNo;
    std::string areaNo;
    ECardClass cardClass = ECardClass::ECardClass_Normal;
    int cost = 0;
    int damage = 0;
    int hp = 0;
    float attackSpeed = 0;
    float attackRange = 0;
    int sightArea = 0;
    int splashArea = 0;
    float moveSpeed = 0;
    std::string skillSlot_1;
    std::string skillSlot_2;
};

}  // namespace duelgate
