#pragma once

#include "platform/text/NamedEnum.h"

namespace duelgate {

/// How rare a card is.
NAMED_ENUM(ECardClass, ECardClass_Normal, ECardClass_Rare, ECardClass_Hero, ECardClass_Legend);

}  // namespace duelgate
