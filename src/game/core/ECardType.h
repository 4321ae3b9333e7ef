#pragma once

#include "platform/text/NamedEnum.h"

namespace duelgate {

/// The kind of card that a key names.
NAMED_ENUM(ECardType, BuildingCharacter, Character, Monster, Spell, Error);

}  // namespace duelgate
