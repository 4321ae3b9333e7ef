/*
 * Holds three pooled battle objects. A damage zone lies as a strip in front of its attacker, hits
 * the enemies on it at a fixed rhythm and returns to the pool when its time is up. A following
 * effect flies to a unit and reports its arrival, and a dead body counts the time since it was
 * set. All three wait for a setup call before they do anything.
 */
#include "game/battle/units/DamageZone.h"

#include <algorithm>
#include <cmath>

#include "game/assets/ObjectPool.h"
#include "game/battle/units/Unit.h"
#include "game/match/net/NetworkSpawner.h"
#include "platform/object/Fields.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/time/Clock.h"

namespace duelgate {
namespace {

constexpr float kDegreesToRadians = 0.017453292f;

/// Enemies of both kinds, hidden ones too, at any hit points.
constexpr EUnitFindType kZoneFindType = EUnitFindType::Enemy | EUnitFindType::WithoutBuildingDistinction |
                                        EUnitFindType::IncludeInvisivleUnit | EUnitFindType::WithoutDamagedDestinction;

// Height is dropped so that distances and angles are measured on the ground.
Vec3 Flat(Vec3 v) {
    return {v.x, 0, v.z};
}

}  // namespace

REGISTER_COMPONENT(DamageZone);
REGISTER_COMPONENT(FollowingEffect);
REGISTER_COMPONENT(DeadBody);

void DamageZone::Set(Ref<Unit> attackerUnit, const std::string& effectKey, int damagePerHit, float stripWidth,
                     float stripRange, float durationSeconds, float cycleSeconds) {
    // The direction is taken once, so the strip does not turn with the attacker afterwards.
    if (attackerUnit) SetRotation(LookRotation(attackerUnit->GetObject()->Forward()));
    attacker = attackerUnit;
    fxKey = effectKey;
    damage = damagePerHit;
    width = stripWidth;
    range = stripRange;
    duration = durationSeconds;
    cycle = cycleSeconds;
    StartRoutine(DamageProcess());
}

Routine DamageZone::DamageProcess() {
    // Effects are laid one width apart from the origin: a range of 10 and a width of 4 give two,
    // at 0 and 4. The test on width avoids a division by zero.
    const int fxCount = width > 0 ? static_cast<int>(range / width) : 0;
    for (int i = 0; i < fxCount; ++i) {
        NetworkSpawner::SyncFxToClient(fxKey, Position() + GetObject()->Forward() * (width * static_cast<float>(i)));
    }
    co_await NextFrame();
    HitOnce();
    float timer = 0;
    float cycleTimer = 0;
    co_await NextFrame();
    while (true) {
        timer += Clock::Delta();
        cycleTimer += Clock::Delta();
        if (cycleTimer >= cycle) {
            // Subtracting the cycle keeps the excess, so the rhythm does not drift with the frame
            // time. With a cycle of 0.5 and a duration of 2, the first hit and four more land,
            // because the hit comes before the duration check.
            cycleTimer -= cycle;
            HitOnce();
        }
        if (timer > duration) break;
        co_await NextFrame();
    }
    DestroySelf();
}

void DamageZone::HitOnce() {
    if (!attacker) return;
    std::vector<Ref<Unit>> candidates;
    if (!Unit::TryFindUnitAtStraightRangeFromPos(*attacker, *GetObject(), width, range, candidates, kZoneFindType)) {
        return;
    }
    const Vec3 origin = Flat(Position());
    const Vec3 forward = Flat(GetObject()->Forward());
    for (const Ref<Unit>& candidate : candidates) {
        // A hit can end the attacker or another candidate, so both are tested again for each one.
        if (!candidate || !attacker) continue;
        const Vec3 toCandidate = Flat(candidate->Position()) - origin;
        const float distance = Length(toCandidate);
        float angle = 0;
        if (distance > 0 && Length(forward) > 0) {
            // Rounding can push the dot product slightly past 1, for which acos gives NaN.
            const float cosine = std::clamp(glm::dot(Normalized(toCandidate), Normalized(forward)), -1.0f, 1.0f);
            angle = std::acos(cosine) / kDegreesToRadians;
        }
        // Units behind the zone are dropped here, since the absolute values below would mirror
        // them to the front.
        if (angle > 90) continue;
        // Splits the distance into sideways and forward parts. At distance 4 and 30 degrees they
        // are 2 and about 3.46, so a strip 3 wide, which reaches 1.5 to each side, misses.
        const float lateral = std::abs(std::cos((90 - angle) * kDegreesToRadians) * distance);
        const float along = std::abs(std::sin((90 - angle) * kDegreesToRadians) * distance);
        if (lateral > width * 0.5f || along > range) continue;
        candidate->Attacked(AttackInfo(attacker->ownerFieldType, attacker->unitKey, damage, DamageType::Skill, false,
                                       attacker->GiveAttackDamageCallback()));
    }
}

void DamageZone::DestroySelf() {
    ObjectPool::Destroy(GetObject(), kPoolKey);
}

void FollowingEffect::Describe(Fields& fields) {
    fields.Optional("key", key);
    fields.Optional("particle", particle);
    fields.Optional("followSpeed", followSpeed);
}

void FollowingEffect::SetTargets(Ref<Unit> target, OnSkillArrived onArrived) {
    targetUnit = target;
    onSkillArrived = std::move(onArrived);
    isDataSet = true;
}

void FollowingEffect::PlayEffect() {
    if (particle) particle->Play();
}

void FollowingEffect::Destory() {
    isDataSet = false;
    // Target and callback are dropped before pooling, so the next use does not inherit them.
    targetUnit = nullptr;
    onSkillArrived = nullptr;
    ObjectPool::Destroy(GetObject(), key);
}

void FollowingEffect::OnFrame() {
    if (!isDataSet) return;
    // A target that is gone or dead ends the effect without calling onSkillArrived.
    if (!targetUnit || targetUnit->isDie) return Destory();
    const Vec3 targetPosition = targetUnit->Position();
    const float distance = Distance(Position(), targetPosition);
    if (distance < 0.5f) {
        if (onSkillArrived) onSkillArrived(targetUnit);
        return Destory();
    }
    // The Lerp covers a tenth of this step per frame. With followSpeed 5, a distance of 20 moves
    // it 0.5, and a distance of 2 moves it 0.02, so it slows near the target.
    const float step = distance < followSpeed ? distance * 0.1f : followSpeed;
    const Vec3 ahead = Position() + Normalized(targetPosition - Position()) * step;
    SetPosition(Lerp(Position(), ahead, 0.1f));
}

void DeadBody::Set(bool isMineBody) {
    time = 0;
    mine = isMineBody;
    isSet = true;
    used = false;
}

void DeadBody::Tick() {
    time += Clock::Delta();
}

void DeadBody::Destory() {
    // A body already back in the pool is inactive, so a second call does not return it twice.
    if (!IsActive()) return;
    time = 0;
    isSet = false;
    ObjectPool::Destroy(GetObject(), kPoolKey);
}

void DeadBody::OnFrame() {
    if (IsActive() && isSet) Tick();
}

}  // namespace duelgate
