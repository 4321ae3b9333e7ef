// The unit searches that skills share. A fighter is a unit that is not a building. Each search takes hurt and unhurt
// units alike unless it says otherwise, and hidden ones too unless it is of the visible ones.
#pragma once

#include "game/battle/units/EUnitFindType.h"

namespace duelgate {

/// Own fighters that can be seen.
constexpr EUnitFindType kVisibleAllies =
    EUnitFindType::OurSide | EUnitFindType::NonBuildingUnit | EUnitFindType::WithoutDamagedDestinction;
/// Own fighters, hidden ones too.
constexpr EUnitFindType kAllies = kVisibleAllies | EUnitFindType::IncludeInvisivleUnit;
/// Own fighters that have lost hit points, hidden ones too.
constexpr EUnitFindType kDamagedAllies = EUnitFindType::OurSide | EUnitFindType::NonBuildingUnit |
                                         EUnitFindType::IncludeInvisivleUnit | EUnitFindType::Damaged;
constexpr EUnitFindType kVisibleMeleeAllies = kVisibleAllies | EUnitFindType::MeleeUnit;
constexpr EUnitFindType kMeleeAllies = kAllies | EUnitFindType::MeleeUnit;

/// The opponent's fighters that can be seen.
constexpr EUnitFindType kVisibleEnemyFighters =
    EUnitFindType::Enemy | EUnitFindType::NonBuildingUnit | EUnitFindType::WithoutDamagedDestinction;
/// The opponent's fighters, hidden ones too.
constexpr EUnitFindType kEnemyFighters = kVisibleEnemyFighters | EUnitFindType::IncludeInvisivleUnit;
/// Every unit of the opponent: fighters and buildings, hidden ones too.
constexpr EUnitFindType kEveryEnemy = kEnemyFighters | EUnitFindType::BuildingUnit;

}  // namespace duelgate
