/*
 * Writes a unit's stat row as log text and ties each of its fields to a JSON name.
 */
#include "game/battle/units/UnitData.h"

#include "platform/text/Json.h"

namespace duelgate {

std::string UnitData::GetLog() const {
    return Format(
        "## Unit Data ({0}) ##\n# Hp : {1}\n# Damage : {2}\n# AttackSpeed : {3}\n# AttackRange : {4}\n"
        "# SightArea : {5}\n# SplashArea : {6}\n###############\n",
        unitKey, hp, Damage, attackSpeed, attackRange, SightArea, SplashArea);
}

// The strings are the names used in the JSON, so their spelling and mixed case, "Damage" beside
// "hp", have to match the data even if a member is renamed.
void UnitData::Map(JsonFields& fields) {
    fields("unitKey", unitKey);
    fields("Damage", Damage);
    fields("hp", hp);
    fields("attackSpeed", attackSpeed);
    fields("SightArea", SightArea);
    fields("attackRange", attackRange);
    fields("SplashArea", SplashArea);
    fields("cost", cost);
    fields("moveSpeed", moveSpeed);
    fields("skillSlot_1", skillSlot_1);
    fields("skillSlot_2", skillSlot_2);
}

}  // namespace duelgate
