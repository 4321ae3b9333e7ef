#pragma once

#include "platform/text/NamedEnum.h"

namespace duelgate {

/// Where a unit stands in the match, as bits. Only a unit with the `Battle` bit can be targeted or hurt. The masks are
/// the bits that the combined values add; `Mask_FreeLocked` holds the die bit as well.
NAMED_ENUM(EPositionState, Battle = 1, BattleEnd = 3, BattleReady = 5, Standby = 16, Stop = 128, Die = 256,
           Die_Completed = 768, Die_Locked = 1280, Die_Returned = 2304, Die_FreeLocked = 4352, Die_SignOfDeath = 8448,
           StandBy_SignOfDeath = 8208, Mask_Locked = 1024, Mask_Returned = 2048, Mask_FreeLocked = 4352,
           Mask_SignOfDeath = 8192);

}  // namespace duelgate
