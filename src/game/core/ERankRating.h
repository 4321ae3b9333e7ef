#pragma once

#include "platform/text/NamedEnum.h"

namespace duelgate {

/// A tier and a step within it, of which 1 is the highest. No score gives a bare tier or a diamond rating.
// clang-format off
NAMED_ENUM(ERankRating, NONE,
           BRONZE, BRONZE_1, BRONZE_2, BRONZE_3, BRONZE_4, BRONZE_5,
           SILVER, SILVER_1, SILVER_2, SILVER_3, SILVER_4, SILVER_5,
           GOLD, GOLD_1, GOLD_2, GOLD_3, GOLD_4, GOLD_5,
           PLATINUM, PLATINUM_1, PLATINUM_2, PLATINUM_3, PLATINUM_4, PLATINUM_5,
           DIAMOND, DIAMOND_1, DIAMOND_2, DIAMOND_3, DIAMOND_4, DIAMOND_5,
           MASTER, MASTER_1, MASTER_2, MASTER_3, MASTER_4, MASTER_5,
           CHAMPION);
// clang-format on

}  // namespace duelgate
