#pragma once

#include "platform/text/NamedEnum.h"

namespace duelgate {

NAMED_ENUM(ETodayProductType, NORMAL_PIECE, RARE_PIECE, HERO_PIECE, LEGEND_PIECE, NORMAL_CARD, RARE_CARD, HERO_CARD,
           LEGEND_CARD, SMALL_BOX, MIDDLE_BOX, LARGE_BOX, CASH, EMOTICON, GOLD);

/// The currency of a price. `CASH` is gems.
NAMED_ENUM(EMoneyType, GOLD, CASH);

}  // namespace duelgate
