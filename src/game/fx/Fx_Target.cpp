/*
 * Flies effects to a unit or a point, steers the mirror shield's cast particles, times the stun
 * effects and returns plain particle objects to the pool. For a travelling effect SetFx comes
 * before On, which shifts the object by its start offset, records the start and runs Travel.
 * Travel builds the trajectory and moves it frame by frame; the trajectory's callback leads to
 * Arrive, which runs the skill callback and then ends the effect through Destroy and EndTravel.
 * The cast and stun effects each run one routine that counts frame time and calls Destroy at its
 * end.
 */
#include "game/fx/Fx_Target.h"

#include "game/assets/ObjectPool.h"
#include "game/battle/units/ProjectileMovement.h"
#include "game/battle/units/Unit.h"
#include "game/fx/SoundManager.h"
#include "game/match/GameTurnBase.h"
#include "game/match/PlayerInfo.h"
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
    Reverse(reverseType, std::move(ps), PlayerInfo::GetMyFieldType());
}

void EffectHelper::Reverse(EEffectReverseType reverseType, Ref<ParticleEmitter> ps, FieldType viewerSide) {
    if (!ps) return;
    // Any side but NORTH gets a zero rotation. The angles are set, not added, so repeated calls
    // give the same result, and other reverse types leave the emitter as it is.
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
    fields.Optional("movementData", movementData);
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
    // The trajectory's callback holds this object, and the next flight builds its own from new
    // positions, so nothing is carried over.
    movement.reset();
}

bool Fx_Travelling::IsCallbackApplied() {
    return GameTurnBase::IsBattleTurn();
}

Routine Fx_Travelling::Travel() {
    if (!movementData.data) {
        Log::Error("{0}, Fx({1}) has no trajectory.", Here(), fxKey);
        co_return;
    }
    // The trajectory takes its start and destination here, before the start delay, so On must have
    // set startPos by now.
    movement = movementData.data->CreateMovement(
        {GetObject(), startPos, Destination(), movingType, movingValue, rotateObj, [this] { Arrive(); }});
    if (!movement) co_return;
    if (startDelay > 0) co_await Seconds(startDelay);
    if (mainPs) mainPs->Play();
    // A trajectory may count as arrived before its first Move; there is then nothing left to fly.
    if (movement->IsArrived()) co_return;
    co_await NextFrame();
    while (true) {
        // A lost target ends the flight without Arrive, so the skill callback does not run.
        if (!UpdateDestination()) {
            DestroySelf();
            co_return;
        }
        // Arriving can lead to OnDisable, which resets the member; this copy keeps the trajectory
        // alive through Move and the IsArrived check after it.
        const std::shared_ptr<ProjectileMovement> flight = movement;
        flight->Move(Destination());
        if (flight->IsArrived()) co_return;
        co_await NextFrame();
    }
}

void Fx_Travelling::EndTravel() {
    // The end callback runs first, while the effect is still in place and before its return to the
    // pool is started.
    if (onEndCallback) onEndCallback();
    StopAllRoutines();
    DestroyAfterDelay();
}

// To a unit

void Fx_Target::SetFx(Ref<Unit> newTarget, OnSkillArrived callback) {
    target = newTarget;
    onSkillArrived = std::move(callback);
    // With a null target the destination keeps its former value, and UpdateDestination ends the
    // flight on its first moving frame.
    if (target) destination = target->GetObject()->Position();
}

void Fx_Target::On(EndCallback onEnd) {
    onEndCallback = std::move(onEnd);
    GetObject()->SetPosition(GetObject()->Position() + startOffset);
    // Read after the offset is applied, so the trajectory and the sound both begin at the shifted
    // place.
    startPos = GetObject()->Position();
    if (!onSfxKey.empty()) SoundManager::PlayUnitSfx(onSfxKey, startPos, GetObject());
    StartRoutine(Travel());
}

bool Fx_Target::UpdateDestination() {
    // A unit with less than 1 hit point counts as lost even if isDie is not set yet.
    if (!target || !target->isActive || target->isDie || target->nowHp < 1) return false;
    destination = target->GetObject()->Position();
    return true;
}

void Fx_Target::Arrive() {
    if (mainPs) mainPs->Stop();
    if (!arriveSfxKey.empty() && target) SoundManager::PlayUnitSfx(arriveSfxKey, target->GetObject()->Position());
    // The sound above plays in any turn, but the skill is applied only in a battle turn. The
    // callback comes before Destroy, which starts the teardown.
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
    On(std::move(onEnd), PlayerInfo::GetMyFieldType());
}

void Fx_NonTarget::On(EndCallback onEnd, FieldType viewerSide) {
    onEndCallback = std::move(onEnd);
    isArrived = false;
    // Taken before the start offset is added, so the effect flies back to where it was spawned:
    // spawned at (0, 0, 0) with an offset of (0, 10, 0), it starts 10 units up and comes down to
    // the origin.
    if (useSpawnPosAsDestination) destination = GetObject()->Position();
    if (ObjPart) ObjPart->SetActive(true);
    if (!onSfxKey.empty()) SoundManager::PlayUnitSfx(onSfxKey, GetObject()->Position(), GetObject());
    Vec3 offset = startOffset;
    // Mirrors only the sideways part: (2, 5, 0) becomes (-2, 5, 0) for a NORTH viewer, and other
    // reverse types keep the offset.
    if (viewerSide == FieldType::NORTH && reverseType == EEffectReverseType::WORLDROT_REVERSE_Y) offset.x = -offset.x;
    GetObject()->SetPosition(GetObject()->Position() + offset);
    startPos = GetObject()->Position();
    StartRoutine(Travel());
}

void Fx_NonTarget::Arrive() {
    // Set before the callback, so code called from there already sees the effect as arrived.
    isArrived = true;
    if (mainPs) mainPs->Stop();
    if (!arriveSfxKey.empty()) SoundManager::PlayUnitSfx(arriveSfxKey, destination);
    // Hidden at once, since the object itself may stay for its destroy delay; On shows it again
    // for the next flight.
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
    // The timer is tested before it is lowered, so the object goes on the frame after it runs out.
    // A destroyTime of 0.02 at 0.016 s a frame leaves 0.004, then -0.012, and the third frame
    // returns the object; a destroyTime of 0 returns it on the first.
    if (timer > 0) {
        timer -= Clock::Delta();
        return;
    }
    ObjectPool::Destroy(GetObject(), Name());
}

}  // namespace duelgate

namespace duelgate {

REGISTER_COMPONENT(Fx_MirrorShield_Cast);
REGISTER_COMPONENT(Fx_StunGun);
REGISTER_COMPONENT(Fx_Skill_ST_0014);

namespace {

/// Counts frame time as the effects' delayed steps do: at once, then after each frame.
Routine FrameTime(float seconds) {
    // Zero or less returns without waiting a frame. Otherwise the wait ends on the first frame
    // that reaches the time: 0.05 s at 0.02 s a frame takes three frames.
    float count = 0;
    while (count < seconds) {
        co_await NextFrame();
        count += Clock::Delta();
    }
}

}  // namespace

// Mirror shield's cast

void Fx_MirrorShield_Cast::Describe(Fields& fields) {
    FxBase::Describe(fields);
    fields.Optional("onPs", onPs);
    fields.Optional("targetOffset", targetOffset);
    fields.Optional("duration", duration);
    fields.Optional("speed", speed);
    fields.Optional("onSfxKey", onSfxKey);
}

void Fx_MirrorShield_Cast::SetFx(Ref<Unit> newTarget, OnSkillArrived onArrived) {
    // Rearms the cast, so a reused effect can run its arrival callback again.
    isArrived = false;
    target = newTarget;
    onArrivedCallBack = std::move(onArrived);
}

void Fx_MirrorShield_Cast::On(EndCallback /*onEnd*/) {
    if (onPs) onPs->Play();
    if (!onSfxKey.empty()) SoundManager::PlayUnitSfx(onSfxKey, GetObject()->Position(), GetObject());
    StartRoutine(Simulate());
}

bool Fx_MirrorShield_Cast::IsTargetThere() const {
    return target && target->isActive && !target->isDie;
}

Routine Fx_MirrorShield_Cast::Simulate() {
    // The cast lasts at most `duration`. If the time runs out or the target is lost before a
    // particle arrives, the callback is never run.
    float timer = duration;
    while (timer > 0 && IsTargetThere()) {
        if (onPs) {
            // The aim is relative to the emitter, as the particles' positions are: a target at
            // (10, 0, 0) and an emitter at (4, 0, 0) give (6, 0, 0) when targetOffset is zero. It
            // is taken anew each frame to follow a moving target.
            const Vec3 aim = target->GetObject()->Position() + targetOffset - onPs->GetObject()->Position();
            for (Particle& particle : onPs->Particles()) {
                if (particle.Age() > kSteerAfterSeconds) {
                    particle.position = MoveTowards(particle.position, aim, speed * Clock::Delta());
                }
                // Young particles are tested too, so one that spreads into the target arrives
                // without being steered.
                if (Distance(particle.position, aim) > kArriveDistance) continue;
                particle.remaining = 0;
                // Later particles still end at the target, but only the first runs the callback.
                if (isArrived) continue;
                isArrived = true;
                if (onArrivedCallBack) onArrivedCallBack(target);
                // The callback may have killed or disabled the target; the remaining particles are
                // then left alone and the outer loop ends at its next test.
                if (!IsTargetThere()) break;
            }
        }
        co_await NextFrame();
        timer -= Clock::Delta();
    }
    Destroy();
}

// Stun gun

void Fx_StunGun::Describe(Fields& fields) {
    FxBase::Describe(fields);
    fields.Optional("aimingParticle", aimingParticle);
    fields.Optional("mainRangeParticle", mainRangeParticle);
    fields.Optional("oneTileSpeed", oneTileSpeed);
    fields.Optional("aimingDuarion", aimingDuarion);
    fields.Optional("disToTarget", disToTarget);
    fields.Optional("basicAimingPivotZ", basicAimingPivotZ);
    fields.Optional("aimingSfxKey", aimingSfxKey);
    fields.Optional("shotSfxKey", shotSfxKey);
}

void Fx_StunGun::SetFx(Ref<Unit> newTarget) {
    target = newTarget;
    if (target) Aim(target->GetObject()->Position());
}

void Fx_StunGun::Aim(Vec3 targetPos) {
    const Vec3 own = GetObject()->Position();
    // The target's height is replaced by the effect's own, so the gun turns only sideways and
    // never tilts.
    const Vec3 forward = Vec3{targetPos.x, own.y, targetPos.z} - own;
    if (forward != Vec3{0}) GetObject()->SetRotation(LookRotation(forward));
    // The speed grows with distance so that the particles reach further: 10 units give (5 - 1.5) *
    // 25 = 87.5.
    if (mainRangeParticle) mainRangeParticle->Settings().speed = (Distance(own, targetPos) * 0.5f - 1.5f) * 25;
}

void Fx_StunGun::SetFx(float /*aimingDuration*/, Ref<Unit> newTarget, Ref<Unit> attacker) {
    // Unlike Aim, this form neither turns the effect nor subtracts 1.5, so 10 units give 125. The
    // aiming time passed in is not used.
    if (!mainRangeParticle || !newTarget || !attacker) return;
    mainRangeParticle->Settings().speed =
        Distance(newTarget.Get()->GetObject()->Position(), attacker.Get()->GetObject()->Position()) * 0.5f * 25;
}

void Fx_StunGun::On(EndCallback /*onEnd*/) {
    if (aimingParticle) aimingParticle->Play();
    if (!aimingSfxKey.empty()) SoundManager::PlayUnitSfx(aimingSfxKey, GetObject()->Position());
    StartRoutine(Shoot());
}

Routine Fx_StunGun::Shoot() {
    co_await FrameTime(aimingDuarion);
    if (onEndCallback) onEndCallback();
    if (!shotSfxKey.empty()) SoundManager::PlayUnitSfx(shotSfxKey, GetObject()->Position());
    // The destroy delay is counted here, from the shot on, which is why Destroy uses DestroySelf
    // and not DestroyAfterDelay.
    co_await FrameTime(destroyDelay);
    Destroy();
}

// The stun skill's aim and shot

void Fx_Skill_ST_0014::Describe(Fields& fields) {
    fields.Optional("key", key);
    fields.Optional("aimingDuarion", aimingDuarion);
    fields.Optional("disToTarget", disToTarget);
    fields.Optional("basicAimingPivotZ", basicAimingPivotZ);
    fields.Optional("aimingParticle", aimingParticle);
    fields.Optional("shotDuarion", shotDuarion);
    fields.Optional("shotParticle", shotParticle);
}

void Fx_Skill_ST_0014::SetData(float aimingDuration, float distanceToTarget) {
    // Play reads this time when it starts waiting, so SetData belongs before PlayEffect. It is
    // stored even without an aiming emitter.
    aimingDuarion = aimingDuration;
    disToTarget = distanceToTarget;
    if (!aimingParticle) return;
    const Ref<Object> aim = aimingParticle->GetObject();
    // The aim covers the distance less 4 units and is centred on that stretch. At 10 units with a
    // pivot of 3 it lies at z = 6 * 0.5 + 3 = 6 and is 6 long.
    aim->SetLocalPosition({0, 0, (distanceToTarget - 4) * 0.5f + basicAimingPivotZ});
    const Vec3 scale = aim->LocalScale();
    aim->SetLocalScale({scale.x, distanceToTarget - 4, scale.z});
    aimingParticle->Settings().duration = aimingDuration;
    // Lifetime matches the duration, so a particle emitted at the start lasts for the whole aim.
    aimingParticle->Settings().lifetime = aimingDuration;
}

void Fx_Skill_ST_0014::PlayEffect() {
    StartRoutine(Play());
}

Routine Fx_Skill_ST_0014::Play() {
    if (aimingParticle) aimingParticle->Play();
    co_await FrameTime(aimingDuarion);
    if (shotParticle) shotParticle->Play();
    // The object must stay out of the pool while the shot plays; shotDuarion is that time.
    co_await FrameTime(shotDuarion);
    Destroy();
}

void Fx_Skill_ST_0014::Destroy() {
    ObjectPool::Destroy(GetObject(), key);
}

}  // namespace duelgate
