#pragma once

#include "game/ui/framework/UIBase.h"
#include "platform/routine/Routine.h"

namespace duelgate {

class UIManager_InGame;
class UiRect;

/// What the particles of the match share that fly from a point of the field to a rectangle of the interface.
class InGameUI_FlyingParticle : public UIBase {
public:
    void Describe(Fields& fields) override;

    void Open() override { UIBase::Open(); }
    void Close() override { UIBase::Close(); }

    float Duration() const { return duration; }

    float gravityAcceleration = 1;
    float dirSpeed = 200;
    float desSpeed = 5;

protected:
    void OnStart() override { FindManager(); }
    void FindManager();
    /// Projects the start and the target, stops any flight and starts `flight`.
    void Begin(Vec3 newStartWorldPos, Ref<UiRect> newDesRtf, Routine flight);
    /// The target's world point on the match canvas.
    Vec3 ProjectTarget() const;
    Vec3 LocalPosition() const;
    void SetLocalPosition(Vec3 position);
    /// One frame of the homing phase.
    void HomeIn(float frameSeconds);

    Ref<UIManager_InGame> uiManager;
    Ref<UiRect> rtf;
    Ref<UiRect> desRtf;
    float duration = 0;
    Vec3 startWorldPos{0};
    Vec3 startRtfLocalPos{0};
    Vec3 desRtfLocalPos{0};
    RoutineHandle flight;
};

/// Flies up, falls and homes in: 1.5 s of arc, then the rest of the time towards the target.
class InGameUI_ArcParticle : public InGameUI_FlyingParticle {
protected:
    Routine ArcFlight(float time);
};

}  // namespace duelgate
