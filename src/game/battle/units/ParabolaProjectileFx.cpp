/*
 * Flies a pooled effect along an arc from the user to a target. SetFx arms it, OnFrame advances it
 * by the elapsed share of the way, and on arrival the callback runs and EndFx returns the object
 * to its pool.
 */
#include "game/battle/units/ParabolaProjectileFx.h"

#include <cmath>

#include "game/assets/ObjectPool.h"
#include "game/battle/units/FieldArea.h"
#include "platform/math/Scalar.h"
#include "platform/object/Fields.h"
#include "platform/object/Object.h"
#include "platform/render/Camera.h"
#include "platform/time/Clock.h"

namespace duelgate {

REGISTER_COMPONENT(ParabolaProjectileFx);

namespace {

// As for the projectiles' parabolas: 3.14, not pi.
constexpr float kHalfTurn = 3.14f;

}  // namespace

void ParabolaProjectileFx::Describe(Fields& fields) {
    fields.Optional("FxKey", FxKey);
    fields.Optional("velocity", velocity);
    fields.Optional("maxHeight", maxHeight);
    fields.Optional("rotateObj", rotateObj);
    fields.Optional("isRotate", isRotate);
    fields.Optional("rotatePerSec", rotatePerSec);
    fields.Optional("rotateDirection", rotateDirection);
}

void ParabolaProjectileFx::SetFx(Vec3 usePos, float skillUseHeight, Vec3 toPos, OnArrived onArrived) {
    const Ref<Camera> camera = Camera::Main();
    isOrthographic = camera && camera->IsOrthographic();
    // Equal points give no direction to look along, so the old rotation stays.
    if (Length(toPos - usePos) > 0) SetRotation(LookRotation(toPos - usePos));
    isArrived = false;
    time = 0;
    skillUsePos = usePos;
    targetPos = toPos;
    onSkillArrived = std::move(onArrived);
    unitHeight = skillUseHeight;
    isSet = true;
    dist = Distance(skillUsePos, targetPos);
}

void ParabolaProjectileFx::OnFrame() {
    if (!isSet || isArrived) return;
    time += Clock::Delta();
    // Velocity counts tiles per second: 5 with tiles of 2 over a distance of 20 gives t = 0.5
    // after one second, the top of the arc.
    const float t = velocity * FieldArea::tileSizeAvg * time / dist;
    const float h = Lerp(0.0f, maxHeight, std::sin(kHalfTurn * t));
    // Half the unit's height is added at the start and fades out along the way. The heights of
    // both given points are ignored.
    SetPosition(Lerp(Vec3{skillUsePos.x, h + unitHeight * 0.5f, skillUsePos.z}, Vec3{targetPos.x, h, targetPos.z}, t));
    if (rotateObj) {
        // An orthographic camera does not enlarge nearer objects, so scale suggests the height: h
        // = 3 gives 1.3.
        if (isOrthographic) rotateObj->SetLocalScale(1 + 0.1f * h);
        if (isRotate) rotateObj->SetLocalEuler(rotateDirection * 359.0f * (time * rotatePerSec));
    }
    if (t >= 1) {
        isArrived = true;
        // Must precede EndFx, which clears both the callback and the target.
        if (onSkillArrived) onSkillArrived(targetPos);
        EndFx();
    }
}

void ParabolaProjectileFx::EndFx() {
    time = 0;
    isArrived = false;
    isSet = false;
    skillUsePos = targetPos = Vec3{0};
    onSkillArrived = nullptr;
    ObjectPool::Destroy(GetObject(), FxKey);
}

}  // namespace duelgate
