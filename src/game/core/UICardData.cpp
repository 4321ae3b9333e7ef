#include "game/core/UICardData.h"

#include "game/battle/skills/SpellData.h"
#include "game/battle/units/UnitData.h"
#include "game/core/GlobalGameData.h"
#include "platform/text/Text.h"

namespace duelgate {

void UICardData::SetData(const CardData& card, int newCost, std::string newExplaination) {
    CardData::SetData(card);
    explaination = std::move(newExplaination);
    cost = newCost;
}

void UIUnitCardData::SetData(const UnitData& unit, const CardData& card, std::string newExplaination, int newLevel) {
    UICardData::SetData(card, unit.cost, std::move(newExplaination));
    level = newLevel;
    hp = unit.hp;
    damage = unit.Damage;
    attackSpeed = unit.attackSpeed;
    attackRange = unit.attackRange;
    SplashRange = static_cast<float>(unit.SplashArea);
    moveSpeed = unit.moveSpeed;
    skill1 = unit.skillSlot_1;
    skill2 = unit.skillSlot_2;
}

std::string UISpellCardData::CreateExplaination(const SpellData& spell) const {
    return FillExplaination([&](const std::string& path) { return spell.GetStringData(path); });
}

std::string UISpellCardData::CreateExplaination(const SpellData& current, const SpellData& next) const {
    return FillExplaination([&](const std::string& path) {
        const std::string now = current.GetStringData(path);
        const std::string then = next.GetStringData(path);
        return then.empty() || then == now ? now : Format(kUpgradedValueFormat, now, then);
    });
}

std::string UISpellCardData::FillExplaination(const std::function<std::string(const std::string& path)>& textOf) const {
    if (explaination.empty()) return {};
    std::string text = explaination;
    int number = 0;
    for (const std::string* path : {&data1, &data2, &data3, &data4, &data5, &data6, &data7, &data8}) {
        ++number;
        if (!path->empty()) text = Text::Replace(text, Format("[data{0}]", number), textOf(*path));
    }
    return Text::Replace(text, "[color3]", Format("#{0}", GlobalGameData::Color_Explain_3));
}

}  // namespace duelgate
