/*
 * Gathers a unit's values from its card and its battle data, and turns them into a table row or a
 * log line. The two setters fill separate fields, so their order does not matter, but a field
 * whose setter was not called goes out with its default.
 */
#include "game/core/XmlUnitData.h"

#include "game/battle/units/UnitData.h"
#include "game/core/CardData.h"
#include "platform/text/Format.h"

namespace duelgate {

void XmlUnitData::SetCardData(const CardData& card) {
    cardNo = card.cardNo;
    areaNo = card.areaNo;
    cardClass = card.cardClass;
}

void XmlUnitData::SetUnitData(const UnitData& unit) {
    cost = unit.cost;
    damage = unit.Damage;
    hp = unit.hp;
    attackSpeed = unit.attackSpeed;
    attackRange = unit.attackRange;
    sightArea = unit.SightArea;
    splashArea = unit.SplashArea;
    moveSpeed = unit.moveSpeed;
    skillSlot_1 = unit.skillSlot_1;
    skillSlot_2 = unit.skillSlot_2;
}

// The column names are those of the table and not always those of the fields: UnitNo comes from
// cardNo, and SplashRange from splashArea. The class is written as its number.
std::vector<XmlData> XmlUnitData::CreateXmlDatas() const {
    return {{"UnitNo", cardNo},
            {"AreaNo", areaNo},
            {"Cost", ToText(cost)},
            {"Class", ToText(static_cast<int>(cardClass))},
            {"Hp", ToText(hp)},
            {"Damage", ToText(damage)},
            {"AttSpeed", ToText(attackSpeed)},
            {"AttRange", ToText(attackRange)},
            {"SightArea", ToText(sightArea)},
            {"SplashRange", ToText(splashArea)},
            {"MoveSpeed", ToText(moveSpeed)},
            {"Skill1", skillSlot_1},
            {"Skill2", skillSlot_2}};
}

std::string XmlUnitData::Log() const {
    return Format(
        "UnitNo({0}) AreaNo({1}) Cost({2}) Class({3}) Hp({4}) Dmg({5}) AttSpeed({6}) AttRange({7}) "
        "SightArea({8}) SplashArea({9}) MoveSpeed({10}) Skill1({11}) Skill2({12})",
        cardNo, areaNo, cost, cardClass, hp, damage, attackSpeed, attackRange, sightArea, splashArea, moveSpeed,
        skillSlot_1, skillSlot_2);
}

}  // namespace duelgate
