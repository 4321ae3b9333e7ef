/*
 * Launches projectiles, steers them each frame and settles what happens when they land. Launch
 * takes an object from the pool, and SetProjectile fills it in and builds its movement; OnFrame
 * then feeds that movement the current destination until it calls back into ArriveToTarget. From
 * there the flight ends through Destroy, which may wait, and DestroySelf, which gives the object
 * back to the pool under its name. The isSet flag gates the flight: SetProjectile raises it, and
 * the ending methods and OnEnable lower it.
 */
#include "game/battle/units/Projectile.h"

#include "game/assets/ObjectPool.h"
#include "game/battle/units/ProjectileMovement.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/battle/units/Unit.h"
#include "game/fx/SoundManager.h"
#include "game/match/GameTurnBase.h"
#include "game/match/net/GameNetworkManagerBase.h"
#include "game/match/net/NetworkSpawner.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/render/Ribbon.h"
#include "platform/time/Clock.h"

namespace duelgate {

REGISTER_COMPONENT(Projectile);

ProjectileMovementAsset ProjectileMovementAsset::FromData(const DataNode& node) {
    return {ProjectileMovementBasicData::FromData(node)};
}

void Projectile::Describe(Fields& fields) {
    fields.Optional("type", type);
    fields.Optional("destroyDelay", destroyDelay);
    fields.Optional("movementData", movementData);
    fields.Optional("movingType", movingType);
    fields.Optional("movingValue", movingValue);
    fields.Optional("rotateObj", rotateObj);
    fields.Optional("arrivalfxKey", arrivalfxKey);
    fields.Optional("projectileFx", projectileFx);
    fields.Optional("trail", trail);
    fields.Optional("isTrailWait", isTrailWait);
    fields.Optional("projBody", projBody);
    fields.Optional("arrivalSfxKey", arrivalSfxKey);
}

namespace {

// One of the three signs is enough, so a unit whose health has dropped below 1 counts as gone even
// before it is flagged dead.
bool IsGone(const Unit& unit) {
    return !unit.isActive.Get() || unit.isDie.Get() || unit.nowHp < 1;
}

}  // namespace

// Launching

void Projectile::Launch(Ref<Unit> attacker, Ref<Unit> target, const std::string& projectileName, int damage,
                        bool isCritical, bool isReverse) {
    // Past this check both units are present, which SetProjectile relies on when it reads their
    // positions.
    if (!attacker || !target) return;
    const Vec3 from = isReverse ? target->UnitHitPos() : attacker->ProjSpawnPos();
    const Vec3 toward =
        isReverse ? attacker->UnitHitPos() - target->ProjSpawnPos() : target->UnitHitPos() - attacker->ProjSpawnPos();
    const Ref<Object> spawned = SpawnMaster::SpawnProjectile(projectileName, from, kNoRotation);
    if (!spawned) return;
    // Two units at the same point give a zero vector, which has no direction to look along; the
    // object then keeps the rotation it was spawned with.
    if (Length(toward) > 0) spawned->SetRotation(LookRotation(toward));
    if (const Ref<Projectile> projectile = spawned->FindComponent<Projectile>()) {
        projectile->SetProjectile(projectileName, attacker, target, damage, isCritical);
    }
}

void Projectile::ServerCreateProjectile(Ref<Unit> attacker, Ref<Unit> target, const std::string& projectileName,
                                        int damage, int /*splashArea*/, bool isCritical) {
    Launch(std::move(attacker), std::move(target), projectileName, damage, isCritical, false);
}

void Projectile::ServerCreateReverseProjectile(Ref<Unit> attacker, Ref<Unit> target, const std::string& projectileName,
                                               int damage, int /*splashArea*/, bool isCritical) {
    Launch(std::move(attacker), std::move(target), projectileName, damage, isCritical, true);
}

void Projectile::ClientCreateProjectile(Ref<Unit> attacker, Ref<Unit> target, const std::string& projectileName,
                                        bool isCritical) {
    // The client's copy carries a damage of 0, since it is flown for show.
    Launch(std::move(attacker), std::move(target), projectileName, 0, isCritical, false);
}

void Projectile::ClientCreateReverseProjectile(Ref<Unit> attacker, Ref<Unit> target, const std::string& projectileName,
                                               bool isCritical) {
    Launch(std::move(attacker), std::move(target), projectileName, 0, isCritical, true);
}

// Starts a flight on a pooled object, so it has to overwrite what the last flight left behind.
// Both units must be present. The projectile's own type decides which way it flies; the isReverse
// given to Launch only sets where and how the object first appears.
void Projectile::SetProjectile(const std::string& projectileName, Ref<Unit> attackerUnit, Ref<Unit> targetUnit,
                               int damageToDeal, bool critical) {
    name = projectileName;
    attacker = std::move(attackerUnit);
    target = std::move(targetUnit);
    damage = damageToDeal;
    isCritical = critical;

    if (type == EProjectileType::Target_Reverse) {
        destination = attacker->ProjSpawnPos();
        startPos = target->UnitHitPos();
    } else {
        destination = target->UnitHitPos();
        startPos = attacker->ProjSpawnPos();
    }
    SetPosition(startPos);
    if (projectileFx) projectileFx->Play();

    // A new movement is made for each flight because it carries its own elapsed time and arrival
    // flag. Without movement data it is null, and Move then returns at once.
    movement = movementData.data
                   ? movementData.data->CreateMovement({GetObject(), startPos, destination, movingType, movingValue,
                                                        rotateObj, [this] { ArriveToTarget(); }})
                   : nullptr;
    isSet = true;

    // The trail is cleared only after the object stands at its start, so that it does not carry
    // points from the pooled object's earlier place. The body is shown again under the same
    // conditions under which Destroy hides it.
    if (trail) {
        if (projBody) projBody->SetActive(true);
        trail->SetEnabled(true);
        trail->Clear();
    } else if (isTrailWait && projBody) {
        projBody->SetActive(true);
    }
}

// Flight

void Projectile::OnFrame() {
    if (isSet) Move();
}

void Projectile::Move() {
    if (!movement || movement->isArrived) return;
    switch (type) {
        case EProjectileType::Target:
            // A target lost in flight ends the projectile at once, with no arrival, no damage and
            // no destroy delay.
            if (!target || IsGone(*target)) {
                DestroySelf();
                return;
            }
            // Read again each frame, which is what makes the projectile follow a moving target.
            // NonTarget skips this and keeps the destination set at launch.
            destination = target->UnitHitPos();
            break;
        case EProjectileType::NonTarget: break;
        case EProjectileType::Target_Reverse:
            if (!attacker || IsGone(*attacker)) {
                DestroySelf();
                return;
            }
            destination = attacker->ProjSpawnPos();
            break;
        default:
            Log::Error("{0} : {1}, EProjectileType({2}) is not implemented!", "Projectile", "Move",
                       static_cast<int>(type));
            return;
    }
    movement->Move(destination);
}

// Runs inside movement->Move, which still writes its own isArrived after this returns, so the
// movement must not be released here.
void Projectile::ArriveToTarget() {
    if (projectileFx) projectileFx->Stop();
    if (GameNetworkManagerBase::isServer()) {
        ApplyDamage(attacker, target);
        UseSkillInProjectile();
    } else if (!arrivalSfxKey.empty()) {
        SoundManager::PlayUnitSfx(arrivalSfxKey, destination);
    }
    Destroy();
}

void Projectile::ApplyDamage(Ref<Unit> attackerUnit, Ref<Unit> targetUnit) {
    // A movement also arrives when the battle turn ends, however far it has flown; this check
    // keeps such an arrival from dealing damage or showing its effect.
    if (!GameTurnBase::IsBattleTurn()) return;
    // Sent before the units are checked, so the arrival effect shows even when the attacker or the
    // target is missing.
    if (!arrivalfxKey.empty()) NetworkSpawner::SyncFxToClient(arrivalfxKey, Position());
    if (!attackerUnit) return;
    switch (type) {
        case EProjectileType::Target: {
            if (!targetUnit) return;
            const DamageType damageType = attackerUnit->IsBuilding ? DamageType::Range_Building : DamageType::Range;
            const bool died =
                targetUnit->Attacked(AttackInfo(attackerUnit->ownerFieldType, attackerUnit->unitKey, damage, damageType,
                                                isCritical, attackerUnit->GiveAttackDamageCallback()));
            // A killing hit resets the attacker's target and does not raise the give-damage skill
            // event; that event is for hits the target survives. Target_Reverse reaches neither,
            // as it falls to the default.
            if (died) {
                attackerUnit->TargetInitialize();
            } else if (attackerUnit->skillEvents.OnUseSkillAtGiveDamage) {
                attackerUnit->skillEvents.OnUseSkillAtGiveDamage.Raise();
            }
            break;
        }
        case EProjectileType::NonTarget:
            if (attackerUnit->skillEvents.OnUseSkillAtPosition) {
                attackerUnit->skillEvents.OnUseSkillAtPosition.Raise(Position());
            }
            break;
        default: break;
    }
}

// End of flight

void Projectile::Destroy() {
    // Lowered first so that Move does nothing during the delay. Stopping the routines drops a
    // timer already running, which could otherwise hand the same object to the pool twice.
    isSet = false;
    StopAllRoutines();
    // Only the body is hidden here; the trail stays enabled until DestroySelf, so it remains in
    // view during the delay.
    if ((trail || isTrailWait) && projBody) projBody->SetActive(false);
    if (destroyDelay > 0) {
        StartRoutine(TimerDestroySelf());
    } else {
        DestroySelf();
    }
}

// Subtracts the frame time before each check. With a delay of 0.05 and frames of 0.02 seconds, the
// remainder goes 0.03, 0.01, -0.01, so it ends on the third pass after two waits.
Routine Projectile::TimerDestroySelf() {
    float left = destroyDelay;
    while (true) {
        left -= Clock::Delta();
        if (left <= 0) break;
        co_await NextFrame();
    }
    DestroySelf();
}

void Projectile::DestroySelf() {
    isSet = false;
    if (trail) trail->SetEnabled(false);
    // The name must be the key the object was spawned under; SetProjectile stored it for this.
    ObjectPool::Destroy(GetObject(), name);
}

void Projectile::OnEnable() {
    // A reused object stays idle until SetProjectile is called on it.
    isSet = false;
}

// The pool

Ref<Object> ProjectileFactory::Spawn(const std::string& projectileKey, Vec3 pos, Quat rot) {
    ObjectPool& pool = ObjectPool::GetInstance(*this);
    // The key is registered only after a first failed try, then tried once more; if that fails
    // too, the empty result goes to the caller.
    if (Ref<Object> spawned = pool.Instantiate(projectileKey, pos, rot)) return spawned;
    pool.Regist(projectileKey, 1, TemplateType::Ingame_Projectile);
    return pool.Instantiate(projectileKey, pos, rot);
}

}  // namespace duelgate
