#pragma once

#include "platform/math/Vector.h"

namespace duelgate {

/// The fixed geometry of the battlefield.
// PENDING: the off-field test, each side's spawn rotation and the warp effect's key.
class GameHelper {
public:
    /// Where whatever is not on the field waits, far out of sight.
    static constexpr Vec3 OffenceStayPos{0, -1000, 0};
};

}  // namespace duelgate
