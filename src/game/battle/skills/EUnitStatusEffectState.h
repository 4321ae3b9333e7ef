#pragma once

#include "platform/text/NamedEnum.h"

namespace duelgate {

/// The status effects, as bits. `Aura` asks for the aura form of an effect, and is never kept on a unit.
NAMED_ENUM(EUnitStatusEffectState, Aura = 1, Slow = 2, Haste = 4, Weakness = 8, Strengthen = 16, NoEnemyHaste = 32,
           Immortal = 64, Invisible = 128, Painful = 256, Frostbite = 512, Silence = 1024, SignOfDeath = 2048,
           CCImmune = 4096, Blood_AttackDamage = 8192);

/// Whether the power of a status effect is a fraction or an amount.
NAMED_ENUM(EUnitStatusEffectApplyType, None, Percent, Fixed);

/// The stat that a status effect's value changes.
NAMED_ENUM(EUnitStatusEffectApplyPartType, Blood_AttackDamage, Speed, AttackDamage, AttackedDamage);

}  // namespace duelgate
