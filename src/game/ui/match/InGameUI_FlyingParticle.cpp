/*
 * Moves a particle over the match canvas, first on an arc under gravity and then by easing toward
 * a target rect. Begin projects the start and target into canvas positions, ends any earlier
 * flight and starts the new one. The flight works with those cached positions, so a target that
 * moves afterwards is not followed, and it closes the particle at the end.
 */
#include "game/ui/match/InGameUI_FlyingParticle.h"

#include "game/ui/framework/UIHelper.h"
#include "game/ui/match/UIManager_InGame.h"
#include "platform/math/Random.h"
#include "platform/math/Scalar.h"
#include "platform/object/Fields.h"
#include "platform/object/UiRect.h"
#include "platform/render/Camera.h"
#include "platform/time/Clock.h"

namespace duelgate {

namespace {

constexpr float kArcSeconds = 1.5f;

}  // namespace

void InGameUI_FlyingParticle::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("rtf", rtf);
    fields.Optional("gravityAcceleration", gravityAcceleration);
    fields.Optional("dirSpeed", dirSpeed);
    fields.Optional("desSpeed", desSpeed);
}

void InGameUI_FlyingParticle::FindManager() {
    if (!uiManager) uiManager = UIManagerBase::GetManager<UIManager_InGame>();
}

Vec3 InGameUI_FlyingParticle::ProjectTarget() const {
    // With no target, manager or camera the last target position is kept, so the particle still
    // has somewhere to go.
    if (!desRtf || !uiManager || !Camera::Main()) return desRtfLocalPos;
    return UIHelper::WorldToScreenLocalPoint(Camera::Main(), uiManager->MainCanvasRtf(),
                                             desRtf->GetObject()->Position());
}

Vec3 InGameUI_FlyingParticle::LocalPosition() const {
    return GetObject()->LocalPosition();
}

void InGameUI_FlyingParticle::SetLocalPosition(Vec3 position) {
    GetObject()->SetLocalPosition(position);
}

void InGameUI_FlyingParticle::Begin(Vec3 newStartWorldPos, Ref<UiRect> newDesRtf, Routine newFlight) {
    FindManager();
    startWorldPos = newStartWorldPos;
    desRtf = newDesRtf;
    startRtfLocalPos = uiManager && Camera::Main() ? UIHelper::WorldToScreenLocalPoint(
                                                         Camera::Main(), uiManager->MainCanvasRtf(), startWorldPos)
                                                   : Vec3(0);
    desRtfLocalPos = ProjectTarget();
    // An earlier flight left running would move the same particle in the same frames and close it
    // before the new one is done.
    StopAllRoutines();
    flight = StartRoutine(std::move(newFlight));
}

void InGameUI_FlyingParticle::HomeIn(float frameSeconds) {
    const Vec3 position = LocalPosition();
    // The cap at 1 keeps a long frame from overshooting. With desSpeed 4, a 0.1 s frame covers 40%
    // of the remaining gap and a 0.5 s frame lands exactly on the target.
    const float t = Saturate(frameSeconds * desSpeed);
    SetLocalPosition(position + (desRtfLocalPos - position) * t);
}

Routine InGameUI_ArcParticle::ArcFlight(float time) {
    float remaining = kArcSeconds;
    // Both ranges are positive, so the launch leans toward positive x and y. Normalizing leaves
    // dirSpeed alone to set the starting speed: a draw of (0.8, 1.6) becomes about (0.45, 0.89).
    const Vec3 dir = glm::normalize(Vec3(Random::Shared().Float(0.4f, 0.8f), Random::Shared().Float(0.8f, 1.6f), 0));
    float gravity = 0;
    SetLocalPosition(startRtfLocalPos);
    while (remaining > 0) {
        co_await NextFrame();
        const float delta = Clock::Delta();
        remaining -= delta;
        gravity += delta * gravityAcceleration;
        // gravity is the pull summed up so far, so with a positive acceleration the climb slows
        // from frame to frame and turns into a fall, while x keeps its speed.
        SetLocalPosition(LocalPosition() + Vec3(dir.x, dir.y - gravity, 0) * delta * dirSpeed);
    }
    // The given time covers both phases: 2.5 s leaves 1 s for homing in, and 1.5 s or less skips
    // that phase, though the arc still runs in full.
    remaining = time - kArcSeconds;
    while (remaining > 0) {
        co_await NextFrame();
        const float delta = Clock::Delta();
        remaining -= delta;
        HomeIn(delta);
    }
    co_await NextFrame();
    // Easing covers a share of the gap each frame and may stop short, so the last step puts the
    // particle exactly on the target.
    SetLocalPosition(desRtfLocalPos);
    Close();
}

}  // namespace duelgate
