#pragma once

#include "game/battle/units/FieldType.h"
#include "platform/object/Component.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

/// The match camera of a client, on the main camera under a rig root. It knows the standby view (steep and close, for
/// placing) and the battle view (flat and far), both raised and pulled back for screens taller than 16:9, and blends
/// from view to view after a wait. The rig stands at the local side's camera anchor, so each player sees the field from
/// their own end.
class CameraScroll : public Component {
public:
    NAMED_MEMBER_ENUM(ESettingStyle, Default = 0);

    /// Blend rate of a view change, per second.
    static constexpr float kViewChangeSpeed = 3.4f;

    void Describe(Fields& fields) override;

    /// The camera of the current match scene.
    static Ref<CameraScroll> Instance() { return instance; }

    /// Both views for a screen of this height over width, local to the rig root.
    struct Views {
        Vec3 standbyPhasePos{0};
        Quat standbyPhaseRot{kNoRotation};
        Vec3 battlePhasePos{0};
        Quat battlePhaseRot{kNoRotation};
    };
    static Views ComputeViews(float heightOverWidth);

    /// A given view's position, adjusted for tall screens as the standby view is.
    static Vec3 AdjustCustomPosition(Vec3 pos, float heightOverWidth);

    /// Places the rig at the side's camera anchor and moves to the battle view.
    void InitCameraPostion(FieldType type);
    void ShowStandbyPhaseView(float delay);
    void ShowBattlePhaseView(float delay);
    void ShowCustomView(Vec3 pos, Quat rot, float delay);

    /// From the point of the field under the centre of the screen to the camera; x is always 0.
    Vec3 offsetFromInGameFieldArea{0};

    Vec3 TargetPosition() const { return curCameraPos; }
    float Delay() const { return delay; }
    bool IsChangingView() const { return viewChangingEtor.IsRunning(); }
    const Views& CurrentViews() const { return views; }

protected:
    void OnWake() override;
    void OnEnable() override;

private:
    void RequestView(Vec3 pos, Quat rot, float newDelay);
    Routine ViewChange();
    static float ScreenHeightOverWidth();

    static inline Ref<CameraScroll> instance;

    float viewChangeSpeed = kViewChangeSpeed;
    Views views;
    Vec3 curCameraPos{0};
    Quat curCameraRot{kNoRotation};
    float delay = 0;
    ESettingStyle settingStyle = ESettingStyle::Default;
    FieldType fieldType = FieldType::NONE;
    Ref<Object> root;
    RoutineHandle viewChangingEtor;
};

}  // namespace duelgate
