#include "game/fx/Fx_Target.h"

#include "game/assets/ObjectPool.h"
#include "game/battle/units/ProjectileMovement.h"
#include "game/battle/units/Unit.h"
#include "game/fx/SoundManager.h"
#include "platform/log/Here.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/time/Clock.h"

namespace duelgate {

REGISTER_COMPONENT(Fx_Target);
REGISTER_COMPONENT(Fx_NonTarget);
REGISTER_COMPONENT(AutoParticleDestroy);

// Side orientation

void EffectHelper::Reverse(EEffectReverseType reverseType, Ref<ParticleEmitter> ps) {
    // PENDING: the viewer's side is `PlayerInfo::GetMyFieldType()` once the side state's body is there; until then
    // every viewer counts as SOUTH, the side that it answers when no side is the player's.
    Reverse(reverseType, std::move(ps), FieldType::SOUTH);
}

void EffectHelper::Reverse(EEffectReverseType reverseType, Ref<ParticleEmitter> ps, FieldType viewerSide) {
    if (!ps) return;
    const bool isNorth = viewerSide == FieldType::NORTH;
    switch (reverseType) {
        case EEffectReverseType::REVERSE_XY: ps->GetObject()->SetEuler(isNorth ? Vec3{-90, 180, 0} : Vec3{0}); break;
        case EEffectReverseType::REVERSE_Y: ps->GetObject()->SetEuler(isNorth ? Vec3{0, 180, 0} : Vec3{0}); break;
        default: break;
    }
}

void EffectHelper::Reverse(Ref<ParticleEmitter> ps) {
    if (ps) ps->GetObject()->SetEuler({-90, 180, 0});
}

// Travelling

void Fx_Travelling::Describe(Fields& fields) {
    FxBase::Describe(fields);
    fields.Optional("mainPs", mainPs);
    fields.Optional("arrivePsKey", arrivePsKey);
    // PENDING: `movementData` from the template once the trajectory settings have their content form.
    fields.Optional("movingType", movingType);
    fields.Optional("movingValue", movingValue);
    fields.Optional("rotateObj", rotateObj);
    fields.Optional("onSfxKey", onSfxKey);
    fields.Optional("arriveSfxKey", arriveSfxKey);
}

void Fx_Travelling::ReverseForViewer() {
    EffectHelper::Reverse(reverseType, mainPs);
}

void Fx_Travelling::OnDisable() {
    StopAllRoutines();
    movement.reset();
}

bool Fx_Travelling::IsCallbackApplied() {
    // PENDING: `GameTurnBase::IsBattleTurn()` once the turn driver's static reads are there; until then an arrival
    // always applies.
    return true;
}

Routine Fx_Travelling::Travel() {
    if (!movementData) {
        Log::Error("{0}, Fx({1}) has no trajectory.", Here(), fxKey);
        co_return;
    }
    movement = movementData->CreateMovement(
        {GetObject(), startPos, Destination(), movingType, movingValue, rotateObj, [this] { Arrive(); }});
    if (!movement) co_return;
    if (startDelay > 0) co_await Seconds(startDelay);
    if (mainPs) mainPs->Play();
    if (movement->IsArrived()) co_return;
    co_await NextFrame();
    while (true) {
        if (!UpdateDestination()) {
            DestroySelf();
            co_return;
        }
        const std::shared_ptr<ProjectileMovement> flight = movement;
        flight->Move(Destination());
        if (flight->IsArrived()) co_return;
        co_await NextFrame();
    }
}

void Fx_Travelling::EndTravel() {
    if (onEndCallback) onEndCallback();
    StopAllRoutines();
    DestroyAfterDelay();
}

// To a unit

void Fx_Target::SetFx(Ref<Unit> newTarget, OnSkillArrived callback) {
    target = newTarget;
    onSkillArrived = std::move(callback);
    if (target) destination = target->GetObject()->Position();
}

void Fx_Target::On(EndCallback onEnd) {
    onEndCallback = std::move(onEnd);
    GetObject()->SetPosition(GetObject()->Position() + startOffset);
    startPos = GetObject()->Position();
    if (!onSfxKey.empty()) SoundManager::PlayUnitSfx(onSfxKey, startPos, GetObject());
    StartRoutine(Travel());
}

bool Fx_Target::UpdateDestination() {
    if (!target || !target->isActive || target->isDie || target->nowHp < 1) return false;
    destination = target->GetObject()->Position();
    return true;
}

void Fx_Target::Arrive() {
    if (mainPs) mainPs->Stop();
    if (!arriveSfxKey.empty() && target) SoundManager::PlayUnitSfx(arriveSfxKey, target->GetObject()->Position());
    if (onSkillArrived && IsCallbackApplied()) onSkillArrived(target);
    Destroy();
}

void Fx_Target::Destroy() {
    EndTravel();
}

// To a point

void Fx_NonTarget::Describe(Fields& fields) {
    Fx_Travelling::Describe(fields);
    fields.Optional("ObjPart", ObjPart);
    fields.Optional("useSpawnPosAsDestination", useSpawnPosAsDestination);
}

void Fx_NonTarget::SetFx(Vec3 newDestination, OnSkillArrivedPos callback) {
    destination = newDestination;
    onSkillArrived = std::move(callback);
}

void Fx_NonTarget::On(EndCallback onEnd) {
    // PENDING: the viewer's side is `PlayerInfo::GetMyFieldType()` once the side state's body is there.
    On(std::move(onEnd), FieldType::SOUTH);
}

void Fx_NonTarget::On(EndCallback onEnd, FieldType viewerSide) {
    onEndCallback = std::move(onEnd);
    isArrived = false;
    if (useSpawnPosAsDestination) destination = GetObject()->Position();
    if (ObjPart) ObjPart->SetActive(true);
    if (!onSfxKey.empty()) SoundManager::PlayUnitSfx(onSfxKey, GetObject()->Position(), GetObject());
    Vec3 offset = startOffset;
    if (viewerSide == FieldType::NORTH && reverseType == EEffectReverseType::WORLDROT_REVERSE_Y) offset.x = -offset.x;
    GetObject()->SetPosition(GetObject()->Position() + offset);
    startPos = GetObject()->Position();
    StartRoutine(Travel());
}

void Fx_NonTarget::Arrive() {
    isArrived = true;
    if (mainPs) mainPs->Stop();
    if (!arriveSfxKey.empty()) SoundManager::PlayUnitSfx(arriveSfxKey, destination);
    if (ObjPart) ObjPart->SetActive(false);
    if (onSkillArrived && IsCallbackApplied()) onSkillArrived(destination);
    Destroy();
}

void Fx_NonTarget::Destroy() {
    EndTravel();
}

// Particles that are no effect

void AutoParticleDestroy::Describe(Fields& fields) {
    fields.Optional("ps", ps);
    fields.Optional("destroyTime", destroyTime);
    fields.Optional("autoDestroy", autoDestroy);
}

void AutoParticleDestroy::OnFrame() {
    if (autoDestroy) {
        if (ps && !ps->IsAlive()) ObjectPool::Destroy(GetObject(), Name());
        return;
    }
    if (timer > 0) {
        timer -= Clock::Delta();
        return;
    }
    ObjectPool::Destroy(GetObject(), Name());
}

}  // namespace duelgate
