#pragma once

#include "platform/text/NamedEnum.h"

namespace duelgate {

/// The shields, as bits. `Mirror_Mask` is every bit but `Mirror`.
NAMED_ENUM(EShieldType, None, Normal, Mirror, Mirror_Mask = -3);

/// Which units accept a shield.
NAMED_ENUM(EApplyRange, AllUnit, NonBuildingUnit, BuildingUnit);

}  // namespace duelgate
