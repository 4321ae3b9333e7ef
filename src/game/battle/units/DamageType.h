#pragma once

#include "platform/text/NamedEnum.h"

namespace duelgate {

/// What kind of hit it is, as bits. A building's hits carry `Building` too, and `ManaBurn` also empties the target's
/// attack-count charge.
NAMED_ENUM(DamageType, Melee = 1, Range = 2, Skill = 4, Spell = 8, Building = 16, ManaBurn = 32, Melee_Building = 17,
           Range_Building = 18, Skill_Building = 20);

/// How a unit's death is shown when it is parked.
NAMED_ENUM(DeathType, None, Normal, SignOfDeath, Monster, Standby, Standby_SignOfDeath);

/// What killed a unit, as the match record keeps it.
NAMED_ENUM(EUnitDeathType, Die_Unit, Die_Spell, AttackNexus);

}  // namespace duelgate
