#pragma once

#include "platform/text/NamedEnum.h"

namespace duelgate {

/// What keeps a unit from acting, as bits. A crowd control is its "Pure" bit and the bits of what it forbids.
NAMED_ENUM(EUnitState, Normal = 0, Unmoveable = 1, Unattackable = 2, Unbehaviourable = 3, FascinatedPure = 8,
           Fascinated = 10, FearPure = 16, Fear = 18, StunPure = 32, Stun = 35, TransformationPure = 64,
           Transformation = 67, FrozenPure = 128, Frozen = 131, ProvokePure = 256, Provoke = 258);

}  // namespace duelgate
