#pragma once

#include "game/battle/units/FieldType.h"
#include "platform/math/Vector.h"

namespace duelgate {

/// The fixed geometry of the battlefield.
class GameHelper {
public:
    /// Where whatever is not on the field waits, far out of sight.
    static constexpr Vec3 OffenceStayPos{0, -1000, 0};

    /// What a warp with the location effect shows at its destination.
    static constexpr const char* WarpFxKey_Location = "CFX_0042";

    /// Below the ground.
    static bool CheckOutOfField(Vec3 position) { return position.y < 0; }

    /// Half a turn about the vertical axis for NORTH, none for any other side.
    static Quat GetSpawnRot(FieldType fieldType) {
        return fieldType == FieldType::NORTH ? Quat{0, 0, 1, 0} : kNoRotation;
    }
};

}  // namespace duelgate
