/*
 * Makes the effects that take control of a unit and runs them step by step. Set stores the carrier
 * and, for some kinds, looks up a source unit from the id in its text; Begin starts the timer.
 * Tick advances the timer, then moves the carrier if the kind reacts to a source, and returns true
 * once the effect is over. When time runs out, EndProcess clears the skill flags of the carrier.
 */
#include "game/battle/skills/CrowdControl.h"

#include "game/battle/skills/SkillComponent.h"
#include "game/battle/units/AttackComponent.h"
#include "game/battle/units/FieldArea.h"
#include "game/battle/units/Movement.h"
#include "game/battle/units/Unit.h"
#include "game/battle/units/UnitNetworkAnimator.h"
#include "game/match/net/NetworkSpawner.h"
#include "platform/animation/Animator.h"
#include "platform/log/Log.h"
#include "platform/text/Parse.h"
#include "platform/time/Clock.h"

namespace duelgate {
namespace {

bool IsGone(const Ref<Unit>& unit) {
    return !unit || !unit->isActive || unit->isDie;
}

/// Walks the carrier toward a point at a share of its move speed.
void WalkToward(Unit& carrier, Vec3 point, float speedShare) {
    if (carrier.unAnimator) {
        carrier.unAnimator->SetMoveSpeed(carrier.GetMoveSpeed() * speedShare);
        carrier.unAnimator->SetIsMove(true);
    }
    carrier.movement->StartMove();
    carrier.movement->Move(point, 0);
}

}  // namespace

std::shared_ptr<CrowdControl> CrowdControl::CreateStatusEffect(EUnitState type) {
    switch (type) {
        case EUnitState::Fascinated: return std::make_shared<CrowdControl_Fascinated>();
        case EUnitState::Fear: return std::make_shared<CrowdControl_Fear>();
        case EUnitState::Stun: return std::make_shared<CrowdControl_Stun>();
        case EUnitState::Transformation: return std::make_shared<CrowdControl_Transformation>();
        case EUnitState::Frozen: return std::make_shared<CrowdControl_Frozen>();
        case EUnitState::Provoke: return std::make_shared<CrowdControl_Provoke>();
        default:
            Log::Error("CrowdControl : CreateStatusEffect, EUnitState({0}) is not implemented.", NameOf(type));
            return nullptr;
    }
}

bool CrowdControl::Tick() {
    // With a duration of 2 and steps of 0.5, the fourth call ends it. The timer is not reset, so
    // calling on after true would run EndProcess again.
    timer += Clock::Delta();
    if (timer < duration) return false;
    EndProcess();
    return true;
}

void CrowdControl_Base::EndProcess() {
    if (!refUnit) return;
    // ClearSkill drops the use and break flags and leaves the charge alone. The loop walks a copy,
    // so a change to the unit's list cannot upset it.
    for (const Ref<SkillComponent>& skill : std::vector(refUnit->skillComponents)) {
        if (skill) skill->ClearSkill();
    }
}

Ref<Unit> CrowdControl_Base::FindSource(const std::string& args) {
    // Text that is not a number gives null, which the Tick of each kind with a source treats as
    // the end.
    const auto id = TryParse<uint32_t>(args);
    return id ? NetworkSpawner::GetNetworkObjectToNetId<Unit>(*id) : nullptr;
}

void CrowdControl_Base::RefreshAnimator() const {
    if (refUnit && refUnit->unAnimator) refUnit->unAnimator->CallRpcRefresh();
}

void CrowdControl_Base::Begin(Ref<Unit> unit, float newDuration) {
    refUnit = unit;
    duration = newDuration;
    timer = 0;
}

void CrowdControl_Stun::Set(Ref<Unit> unit, float newDuration, const std::string& /*args*/) {
    Begin(unit, newDuration);
    RefreshAnimator();
}

void CrowdControl_Fascinated::Set(Ref<Unit> unit, float newDuration, const std::string& args) {
    target = FindSource(args);
    // RefreshAnimator reads refUnit, so it is set here ahead of Begin.
    refUnit = unit;
    RefreshAnimator();
    Begin(unit, newDuration);
}

bool CrowdControl_Fascinated::Tick() {
    // The timer runs first, so on the last step EndProcess has already run when the carrier is
    // moved once more. Losing or reaching the target before that ends the effect without
    // EndProcess.
    const bool timedOut = CrowdControl::Tick();
    if (IsGone(target)) return true;
    if (refUnit && refUnit->movement) WalkToward(*refUnit, target->Position(), 0.5f);
    if (refUnit && glm::distance(refUnit->Position(), target->Position()) < FieldArea::tileSizeAvg) return true;
    return timedOut;
}

void CrowdControl_Fear::Set(Ref<Unit> unit, float newDuration, const std::string& args) {
    target = FindSource(args);
    if (target && unit) {
        const Vec3 away = unit->Position() - target->Position();
        // A unit standing exactly on its source has no direction, and normalizing a zero vector
        // would give NaN. The point is worked out once and does not follow the source.
        runPos = glm::length(away) > 0 ? glm::normalize(away) * kRunDistance : Vec3(0);
    }
    Begin(unit, newDuration);
}

bool CrowdControl_Fear::Tick() {
    const bool timedOut = CrowdControl::Tick();
    // A source that was not found leaves no direction to flee in.
    if (!target) return true;
    if (refUnit && refUnit->movement) WalkToward(*refUnit, runPos, 1);
    return timedOut;
}

void CrowdControl_Transformation::Set(Ref<Unit> unit, float newDuration, const std::string& /*args*/) {
    Begin(unit, newDuration);
    if (refUnit && refUnit->movement) refUnit->movement->StopMove(true);
}

void CrowdControl_Frozen::Set(Ref<Unit> unit, float newDuration, const std::string& /*args*/) {
    refUnit = unit;
    if (refUnit && refUnit->animator) refUnit->animator->SetSpeed(0);
    Begin(unit, newDuration);
}

void CrowdControl_Frozen::EndProcess() {
    CrowdControl_Base::EndProcess();
    // Goes back to the fixed speed 1, not to the speed held before Set.
    if (refUnit && refUnit->animator) refUnit->animator->SetSpeed(1);
}

void CrowdControl_Provoke::Set(Ref<Unit> unit, float newDuration, const std::string& args) {
    target = FindSource(args);
    refUnit = unit;
    RefreshAnimator();
    if (refUnit && target) refUnit->SetTarget(target->NetId());
    Begin(unit, newDuration);
}

bool CrowdControl_Provoke::Tick() {
    const bool timedOut = CrowdControl::Tick();
    if (IsGone(target)) return true;
    if (refUnit && refUnit->movement) {
        // Set again at each step, so a target chosen in between does not last.
        refUnit->SetTarget(target);
        // With an attack range of 2, a distance of 2 stops and attacks, while 2.1 walks on.
        if (glm::distance(refUnit->Position(), target->Position()) <= refUnit->GetAttackRange()) {
            refUnit->movement->StopMove(false);
            if (refUnit->unAnimator) refUnit->unAnimator->SetIsMove(false);
            if (refUnit->attackComponent) refUnit->attackComponent->AttackDecision();
        } else {
            WalkToward(*refUnit, target->Position(), 0.5f);
        }
    }
    return timedOut;
}

}  // namespace duelgate
