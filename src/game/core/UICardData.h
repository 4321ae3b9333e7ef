#pragma once

#include <functional>
#include <string>

#include "game/core/CardData.h"

namespace duelgate {

struct SpellData;
struct UnitData;

/// A value in the preview of an upgrade, and what it will become.
inline constexpr const char* kUpgradedValueFormat = "{0}<color=#FFF800>(▲{1})</color>";

/// A card as screens show it, in the current language.
struct UICardData : CardData {
    void SetData(const CardData& card, int newCost, std::string newExplaination);

    int cost = 1;
    std::string explaination;
};

struct UIUnitCardData : UICardData {
    void SetData(const UnitData& unit, const CardData& card, std::string newExplaination, int newLevel);

    int level = 1;
    int hp = 0;
    int damage = 0;
    float attackSpeed = 0;
    float attackRange = 0;
    float SplashRange = 0;
    float moveSpeed = 0;
    std::string skill1;
    std::string skill2;
};

struct UISpellCardData : UICardData {
    /// The explanation with the spell's values in its placeholders.
    std::string CreateExplaination(const SpellData& spell) const;

    /// The same for an upgrade: a value that changes is followed by the next level's.
    std::string CreateExplaination(const SpellData& current, const SpellData& next) const;

    std::string level;

    /// The paths (see `SpellData::GetData`) of the values for "[data1]" to "[data8]".
    std::string data1, data2, data3, data4, data5, data6, data7, data8;

private:
    std::string FillExplaination(const std::function<std::string(const std::string& path)>& textOf) const;
};

}  // namespace duelgate
