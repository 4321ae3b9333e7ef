#pragma once

#include <functional>
#include <string>
#include <utility>

#include "game/battle/units/DamageType.h"
#include "game/battle/units/FieldType.h"

namespace duelgate {

/// One hit, as every source of damage hands it to `Unit::Attacked`. Copied when passed.
struct AttackInfo {
    /// Raises the attacker's `UnitActionEvent::OnGiveAttackDamage` with the damage after the target's modifiers and
    /// before its shields; `Unit::GiveAttackDamageCallback` makes one that does nothing once the attacker is gone.
    using GiveAttackDamage = std::function<void(int dmg, DamageType dmgType)>;

    AttackInfo() = default;
    AttackInfo(FieldType ownerField, std::string key, int dmg, DamageType dmgType, bool isCriticalDmg,
               GiveAttackDamage onGiveAttackDamage)
        : AttackInfo(ownerField, std::move(key), dmg, dmgType, "", isCriticalDmg, std::move(onGiveAttackDamage)) {}
    AttackInfo(FieldType ownerField, std::string key, int dmg, DamageType dmgType, std::string fxKey,
               bool isCriticalDmg, GiveAttackDamage onGiveAttackDamage)
        : ownerField(ownerField),
          key(std::move(key)),
          fxKey(std::move(fxKey)),
          isCriticalDmg(isCriticalDmg),
          dmgType(dmgType),
          dmg(dmg),
          onGiveAttackDamage(std::move(onGiveAttackDamage)) {}

    FieldType ownerField = FieldType::NONE;
    std::string key;    ///< The attacker's unit or spell key.
    std::string fxKey;  ///< Shown at the target; empty for none.
    bool isCriticalDmg = false;
    DamageType dmgType = DamageType::Melee;
    int dmg = 0;  ///< Before the target's modifiers. Below 0 it counts as 0.
    GiveAttackDamage onGiveAttackDamage;
};

}  // namespace duelgate
