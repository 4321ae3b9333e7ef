/*
 * Runs a unit's normal attack, from the server's decision to the effects clients show.
 * AttackDecision takes the isAttackDelay latch and turns the unit to its target, AttackProcess
 * chooses between a skill and an attack, and AttackSequence times the wind-up, the hit and the
 * follow-through as a coroutine. At the hit moment it calls the virtual Attack, where the melee
 * and ranged variants differ in how damage reaches the target. The latch has to be released on
 * each way out, since a set latch blocks the next decision. The ClientAttack overrides only play
 * sounds and effects and apply no damage.
 */
#include "game/battle/units/AttackComponent.h"

#include "game/battle/skills/SkillComponent.h"
#include "game/battle/units/Movement.h"
#include "game/battle/units/Projectile.h"
#include "game/battle/units/Unit.h"
#include "game/battle/units/UnitFx.h"
#include "game/battle/units/UnitNetworkAnimator.h"
#include "game/fx/SoundManager.h"
#include "game/match/GameManagerBase.h"
#include "game/match/GameTurnBase.h"
#include "game/match/net/GameNetworkManagerBase.h"
#include "platform/audio/SoundSource.h"
#include "platform/object/Fields.h"
#include "platform/time/Clock.h"

namespace duelgate {

REGISTER_COMPONENT(CloseAttackComponent);
REGISTER_COMPONENT(StandoffAttackComponent);
REGISTER_COMPONENT(StandoffReverseAttackComponent);

namespace {

// The parent is set first because the local position and rotation are relative to it. With either
// reference null nothing happens, so the effect stays where it was spawned.
void AttachTo(const Ref<Object>& fx, const Ref<Object>& parent, Vec3 localPosition) {
    if (!fx || !parent) return;
    fx->SetParent(parent);
    fx->SetLocalPosition(localPosition);
    fx->SetLocalRotation(kNoRotation);
}

bool HasSkills(const Unit& unit) {
    return !unit.skillComponents.empty();
}

bool IsLiving(const Ref<Unit>& unit) {
    return unit && !unit->isDie.Get();
}

/// A hit that lands at once reaches only while both stand on the field: a unit that a warp has parked away from it
/// for a moment neither strikes nor is struck, as a blow that was already swinging would otherwise land across the
/// whole distance.
bool AreBothOnField(const Unit& attacker, const Unit& target) {
    return attacker.Position().y > Unit::kParkedBelowHeight && target.Position().y > Unit::kParkedBelowHeight;
}

}  // namespace

void AttackComponent::Describe(Fields& fields) {
    fields.Optional("unit", unit);
    fields.Optional("beforeDelayTime", beforeDelayTime);
    fields.Optional("attackSfxKey", attackSfxKey);
    fields.Optional("attackFxKey", attackFxKey);
    fields.Optional("projectileName", projectileName);
}

// A unit already supplied through the described fields is kept; the lookup only fills an empty
// reference.
void AttackComponent::OnWake() {
    sfxPlayer = FindComponent<SoundSource>();
    if (!unit) unit = FindComponent<Unit>();
}

// The decision and the sequence, on the server

void AttackComponent::AttackDecision() {
    if (isAttackDelay || !unit || !unit->IsTargetValid()) return;
    // Taken before anything else, so a repeated decision returns at once. From here AttackProcess
    // must either clear it or start the sequence that does.
    isAttackDelay = true;
    if (unit->movement) unit->movement->StopMove(true);
    const Ref<Unit> target = unit->Target();
    unit->LookAtTarget(target->Position());
    unit->CallRpcReadyAttack(SyncPosInt(target->Position(), false));
    AttackProcess(target, unit->GetDamage());
}

void AttackComponent::AttackProcess(Ref<Unit> target, int /*damage*/) {
    // AttackDecision has just asked the movement to stop; a unit that still has velocity gives up
    // this attempt and frees the latch, so a later decision can try again.
    const bool moving = unit->movement && unit->movement->GetVelocity() != 0;
    if (unit->IsChannelingSkill() || !unit->IsAttackableRange() || moving) {
        isAttackDelay = false;
        return;
    }
    auto& hooks = unit->skillEvents;
    if (HasSkills(*unit) && hooks.OnCheckUseableSkillFromAttack && hooks.OnCheckUseableSkillFromAttack.Raise()) {
        if (hooks.OnUseSkillAtAttack) hooks.OnUseSkillAtAttack.Raise();
        // A charged skill may find nothing to use itself on (an aura for units, only buildings in reach): then its
        // charge stays and the unit attacks as usual, or it would never attack again.
        if (!DeclinedSkill()) {
            isAttackDelay = false;
            return;
        }
    }
    StartRoutine(AttackSequence(std::move(target)));
}

// The charge check is raised a second time here, after the skills had their chance: if it still
// reports a usable skill, none was spent. A channelling unit or a skill in use means the skill did
// take the attack's place, so the answer is false.
bool AttackComponent::DeclinedSkill() const {
    if (unit->IsChannelingSkill()) return false;
    for (const Ref<SkillComponent>& skill : unit->skillComponents) {
        if (skill && skill->IsUseSkill()) return false;
    }
    auto& hook = unit->skillEvents.OnCheckUseableSkillFromAttack;
    return hook && hook.Raise();
}

Routine AttackComponent::AttackSequence(Ref<Unit> target) {
    co_await RealSeconds(0.1f);

    if (unit->unitActionEvents.OnAttack) unit->unitActionEvents.OnAttack.Raise();
    // Checked again because a skill may have begun channelling during the wait or inside the
    // OnAttack hook. No attack has been announced to clients yet, so there is nothing to cancel.
    if (unit->IsChannelingSkill()) {
        isAttackDelay = isAttackSuccess = false;
        co_return;
    }
    // Fixed for the rest of the sequence: the wind-up checks and the hit use this reference, even
    // if the unit's own target changes meanwhile.
    m_AttackingTarget = target;
    const float atkSpd = unit->GetAttackSpeed();
    unit->CallRpcStartAttack(1 / atkSpd);
    // GetAttackSpeed is used here as the length of one attack in seconds, and its inverse goes to
    // the clients as the rate. With a length of 2 and beforeDelayTime of 0.25, the hit comes after
    // 0.5 seconds and the follow-through takes the other 1.5.
    float timer = beforeDelayTime * atkSpd;
    co_await NextFrame();

    // The wind-up: a provoked unit keeps attacking, any other crowd control cancels.
    while (true) {
        const EUnitState state = unit->UnitState();
        const bool controlled = state != EUnitState::Normal && !HasAny(state, EUnitState::ProvokePure);
        // Tested each frame before the timer is reduced, so a target that died, or a battle turn
        // that ended, in the very frame the hit falls due cancels it instead of being struck.
        if (!IsLiving(m_AttackingTarget) || unit->isDie.Get() || controlled || !GameTurnBase::IsBattleTurn()) {
            // Cancelling refreshes the animation on clients, so it is left out while a skill is
            // being channelled, as in RefreshAnimation.
            if (!unit->IsChannelingSkill()) unit->CallRpcCancelAttack();
            unit->TargetInitialize();
            isAttackDelay = isAttackSuccess = false;
            co_return;
        }
        timer -= Clock::Delta();
        if (timer <= 0) {
            // Sent before Attack, while the target has just been found living; the hit itself may
            // kill it.
            unit->CallRpcAttack(Unit::CombineAttackerAndTargetId(*unit, *m_AttackingTarget));
            Attack();
            timer = (1 - beforeDelayTime) * atkSpd;
            co_await NextFrame();
            break;
        }
        co_await NextFrame();
    }

    // The follow-through.
    while (true) {
        // Only an attack that did not go through ends early when its target is gone. After a
        // successful hit the full time is waited even if that hit killed the target, so a kill
        // does not speed up the next attack.
        if (!isAttackSuccess && !IsLiving(m_AttackingTarget)) break;
        timer -= Clock::Delta();
        if (timer <= 0) break;
        co_await NextFrame();
    }
    isAttackDelay = isAttackSuccess = false;
}

void AttackComponent::Attack() {
    if (HasSkills(*unit) && unit->skillEvents.OnSkillUpdateFromAttack)
        unit->skillEvents.OnSkillUpdateFromAttack.Raise();
}

AttackComponent::RolledDamage AttackComponent::RollDamage() const {
    // The draws 0 to 4 out of 0 to 99 are critical, a 5 percent chance. The raised damage is cut
    // to a whole number: 25 becomes 37.5 and then 37.
    const int draw = GameManagerBase::MatchRandom().Int(0, 100);
    RolledDamage rolled{unit->GetDamage(), false};
    if (draw <= kCriticalDrawAtMost) {
        rolled.damage = static_cast<int>(static_cast<float>(rolled.damage) * kCriticalFactor);
        rolled.isCritical = true;
    }
    return rolled;
}

int AttackComponent::AddedDamage(int damage, DamageType type) const {
    auto& hook = unit->skillEvents.OnAddedDamage;
    return hook ? hook.Raise(damage, type) : damage;
}

void AttackComponent::Hit(int damage, DamageType type, bool isCritical) {
    // Records the damage after the added-damage hook but before the target's own modifiers, so the
    // total can differ from the health the target loses.
    if (unit->battleDataRecorder) unit->battleDataRecorder->giveDamage += damage;
    const Ref<Unit> target = m_AttackingTarget;
    const bool died = target->Attacked(
        AttackInfo(unit->ownerFieldType, unit->unitKey, damage, type, isCritical, unit->GiveAttackDamageCallback()));
    if (!died && unit->skillEvents.OnUseSkillAtGiveDamage) unit->skillEvents.OnUseSkillAtGiveDamage.Raise();
}

void AttackComponent::RefreshAnimation() {
    if (!unit->IsChannelingSkill() && unit->unAnimator) unit->unAnimator->CallRpcRefresh();
}

// Clients

void AttackComponent::ClientStartAttack(float atkSpd) {
    if (unit && unit->unAnimator) unit->unAnimator->ClientAttack(atkSpd);
}

void AttackComponent::ClientCancelAttack() {
    if (unit && unit->unAnimator) unit->unAnimator->ClientRefresh();
}

void AttackComponent::ClientAttack(Ref<Unit> /*target*/) {
    if (!attackSfxKey.empty()) SoundManager::PlayUnitSfx(attackSfxKey, unit->Position(), GetObject());
}

// Melee

void CloseAttackComponent::Describe(Fields& fields) {
    AttackComponent::Describe(fields);
    fields.Optional("hitFxKey", hitFxKey);
    fields.Optional("hitSfxKey", hitSfxKey);
}

// The refusal leaves isAttackSuccess false, which lets the follow-through end early if the target
// has died. Otherwise isAttackSuccess keeps one sequence from landing two hits.
void CloseAttackComponent::Attack() {
    if (!IsLiving(m_AttackingTarget) || unit->IsChannelingSkill() || !AreBothOnField(*unit, *m_AttackingTarget)) {
        if (GameNetworkManagerBase::isServer()) RefreshAnimation();
        return;
    }
    if (isAttackSuccess || !GameNetworkManagerBase::isServer()) return;
    isAttackSuccess = true;
    const auto [rolled, isCritical] = RollDamage();
    const DamageType type = unit->IsBuilding ? DamageType::Melee_Building : DamageType::Melee;
    const int damage = AddedDamage(rolled, type);
    // The skill update hook runs before the damage is dealt, so skills are updated while the
    // target has not yet taken this hit; the give-damage hook in Hit comes after it.
    AttackComponent::Attack();
    Hit(damage, type, isCritical);
}

void CloseAttackComponent::ClientAttack(Ref<Unit> target) {
    AttackComponent::ClientAttack(target);
    // The base call comes first, so the attack sound still plays when the target no longer exists
    // on this client; everything below needs its position.
    if (!target) return;
    if (!hitFxKey.empty()) PlayOneShotFx(hitFxKey, target->UnitHitPos());
    if (!attackFxKey.empty()) PlayOneShotFx(attackFxKey, unit->ProjSpawnPos());
    if (!hitSfxKey.empty()) SoundManager::PlayUnitSfx(hitSfxKey, target->Position());
}

// Ranged

void StandoffAttackComponent::Attack() {
    // There is no on-field check here, unlike in the two variants that deal damage at once,
    // because this damage travels with the projectile.
    const Ref<Unit> target = m_AttackingTarget;
    if (isAttackSuccess || !target || !target->isActive.Get() || target->isDie.Get() || unit->IsChannelingSkill()) {
        RefreshAnimation();
        return;
    }
    isAttackSuccess = true;
    const auto [rolled, isCritical] = RollDamage();
    // The hook is told of a mana burn; the projectile lands a plain ranged hit.
    const DamageType type = unit->IsBuilding ? DamageType{50} : DamageType{34};
    const int damage = AddedDamage(rolled, type);
    Projectile::ServerCreateProjectile(unit, unit->Target(), projectileName, damage,
                                       unit->data ? static_cast<int>(unit->data->SplashArea) : 0, isCritical);
    AttackComponent::Attack();
}

void StandoffAttackComponent::ClientAttack(Ref<Unit> target) {
    AttackComponent::ClientAttack(target);
    if (!attackFxKey.empty()) PlayOneShotFx(attackFxKey, unit->ProjSpawnPos(), Rotation());
    if (target) unit->ClientCreateProjectile(target);
}

// Ranged with mana burn

void StandoffReverseAttackComponent::Describe(Fields& fields) {
    AttackComponent::Describe(fields);
    fields.Optional("hitFxKey", hitFxKey);
    fields.Optional("hitSfxKey", hitSfxKey);
    fields.Optional("subFxInfos", subFxInfos);
}

void StandoffReverseAttackComponent::Attack() {
    const Ref<Unit> target = m_AttackingTarget;
    if (isAttackSuccess || !target || !target->isActive.Get() || target->isDie.Get() || unit->IsChannelingSkill() ||
        !AreBothOnField(*unit, *target)) {
        RefreshAnimation();
        return;
    }
    isAttackSuccess = true;
    const auto [rolled, isCritical] = RollDamage();
    const DamageType type = unit->IsBuilding ? DamageType{49} : DamageType{33};
    const int damage = AddedDamage(rolled, type);
    // The projectile carries 0 damage and 0 splash, because Hit below deals the whole amount;
    // giving it the damage too would risk counting the hit twice.
    Projectile::ServerCreateReverseProjectile(unit, unit->Target(), projectileName, 0, 0, isCritical);
    AttackComponent::Attack();
    Hit(damage, type, isCritical);
}

void StandoffReverseAttackComponent::ClientAttack(Ref<Unit> target) {
    AttackComponent::ClientAttack(target);
    if (!target) return;
    if (!hitFxKey.empty()) PlayOneShotFx(hitFxKey, target->UnitHitPos());
    if (!attackFxKey.empty()) AttachTo(PlayOneShotFx(attackFxKey, unit->ProjSpawnPos()), unit->ProjSpawnTf(), Vec3{0});
    for (const FxInfo& info : subFxInfos) {
        if (info.fxKey.empty()) continue;
        // Spawned at its world position first. A following effect is then attached with the offset
        // as its local position, so it moves with the spawn transform; the others stay where they
        // appeared.
        const Ref<Object> fx = PlayOneShotFx(info.fxKey, info.fxSpawnPos() + info.fxOffset);
        if (info.isFollowingSpawnTf) AttachTo(fx, info.fxSpawnTf, info.fxOffset);
    }
    if (!hitSfxKey.empty()) SoundManager::PlayUnitSfx(hitSfxKey, target->Position());
}

}  // namespace duelgate
