#pragma once

#include "game/battle/units/FieldType.h"
#include "platform/object/Component.h"

namespace duelgate {

/// Moves the match's camera between its standby and battle views.
// PENDING: all but the offset, which it must also measure.
class CameraScroll : public Component {
public:
    /// The camera of the current match scene.
    static Ref<CameraScroll> Instance();

    void InitCameraPostion(FieldType type);
    void ShowStandbyPhaseView(float delay);
    void ShowBattlePhaseView(float delay);
    void ShowCustomView(Vec3 pos, Quat rot, float delay);

    /// From the point of the field that the camera looks at, to the camera.
    Vec3 offsetFromInGameFieldArea{0};
};

}  // namespace duelgate
