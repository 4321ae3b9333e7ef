#pragma once

#include "platform/text/NamedEnum.h"

namespace duelgate {

/// The kind of unit that a key names.
NAMED_ENUM(EUnitType, Character, Building, Spell, Monster_Normal, Monster_FinalBoss, Monster_MiddleBoss, SubCharacter,
           None);

}  // namespace duelgate
