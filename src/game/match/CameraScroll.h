#pragma once

#include "platform/object/Component.h"

namespace duelgate {

/// Moves the match's camera along the field.
// PENDING: all but the offset, which it must also measure.
class CameraScroll : public Component {
public:
    /// From the point of the field that the camera looks at, to the camera.
    Vec3 offsetFromInGameFieldArea{0};
};

}  // namespace duelgate
