#pragma once

#include <memory>
#include <string>

#include "platform/object/Component.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

class ParticleEmitter;
class ProjectileMovement;
class ProjectileMovementBasicData;
class Unit;
class WorldTrail;

/// `Target` follows the target and deals the damage; `NonTarget` flies to where the target was and raises the
/// attacker's position hook; `Target_Reverse` flies back to the attacker for show.
NAMED_ENUM(EProjectileType, Target, NonTarget, Target_Reverse);

/// Whether a trajectory's moving value is a speed or a flight time.
NAMED_ENUM(EMovingType, VELOCITY, DURATION);

/// What a ranged normal attack launches, from the object pool. The server's copy deals the damage when it arrives; the
/// clients fly their own for show. Outside a battle turn every flight arrives at once and deals nothing.
// PENDING: bodies, and the trajectories
class Projectile : public Component {
public:
    void Describe(Fields& fields) override;

    // Each does nothing when the attacker or the target is missing.

    static void ServerCreateProjectile(Ref<Unit> attacker, Ref<Unit> target, const std::string& projectileName,
                                       int damage, int splashArea, bool isCritical);
    static void ServerCreateReverseProjectile(Ref<Unit> attacker, Ref<Unit> target, const std::string& projectileName,
                                              int damage, int splashArea, bool isCritical);
    static void ClientCreateProjectile(Ref<Unit> attacker, Ref<Unit> target, const std::string& projectileName,
                                       bool isCritical);
    static void ClientCreateReverseProjectile(Ref<Unit> attacker, Ref<Unit> target, const std::string& projectileName,
                                              bool isCritical);

    void SetProjectile(const std::string& name, Ref<Unit> attackerUnit, Ref<Unit> targetUnit, int damageToDeal,
                       bool critical);

    /// The trajectory's arrival callback.
    void ArriveToTarget();

    /// Server: the arrival's effect by type.
    void ApplyDamage(Ref<Unit> attackerUnit, Ref<Unit> targetUnit);
    virtual void UseSkillInProjectile() {}
    void Destroy();
    void DestroySelf();

    const std::string& projName() const { return name; }

protected:
    void OnEnable() override;
    void OnFrame() override;

private:
    std::string name;
    EProjectileType type = EProjectileType::Target;
    float destroyDelay = 0;
    std::shared_ptr<ProjectileMovementBasicData> movementData;
    std::shared_ptr<ProjectileMovement> movement;
    EMovingType movingType = EMovingType::VELOCITY;
    float movingValue = 10;
    Ref<Object> rotateObj;
    std::string arrivalfxKey;
    Ref<ParticleEmitter> projectileFx;
    Ref<WorldTrail> trail;
    bool isTrailWait = false;
    Ref<Object> projBody;
    std::string arrivalSfxKey;
    bool isSet = false;
    Vec3 startPos{0};
    Ref<Unit> attacker;
    Ref<Unit> target;
    Vec3 destination{0};
    int damage = 0;
    bool isCritical = false;
};

/// Takes projectiles from the object pool, registering a key it does not know with one copy.
// PENDING: bodies
class ProjectileFactory {
public:
    Ref<Object> Spawn(const std::string& projectileKey, Vec3 pos, Quat rot);
};

}  // namespace duelgate
