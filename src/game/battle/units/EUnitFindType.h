#pragma once

#include "platform/text/NamedEnum.h"

namespace duelgate {

/// The filter of the unit range queries, as bits. A pair with neither or both of its bits set filters nothing.
NAMED_ENUM(EUnitFindType, OurSide = 1, Enemy = 2, AllSides = 3, BuildingUnit = 4, NonBuildingUnit = 8,
           WithoutBuildingDistinction = 12, IncludeFinder = 16, IncludeInvisivleUnit = 32, Damaged = 64,
           NonDamaged = 128, WithoutDamagedDestinction = 192, MeleeUnit = 256, RangeUnit = 512,
           MeleeAndRangeUnit = 768);

/// How the sorted range queries order what they found.
NAMED_ENUM(EUnitSortOrderType, Random, HpRateAscending, HpRateDescending, HpAscending, HpDescending, DamageAscending,
           DamageDescending, DistanceAscending, DistanceDescending);

}  // namespace duelgate
