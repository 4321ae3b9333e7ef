#pragma once

#include <functional>
#include <memory>

#include "game/battle/units/FieldType.h"
#include "game/battle/units/Projectile.h"
#include "game/fx/FxBase.h"

namespace duelgate {

class ProjectileMovement;
class ProjectileMovementBasicData;
class Unit;

/// Turns particles for the side that the viewer plays.
class EffectHelper {
public:
    /// For the local player's side.
    static void Reverse(EEffectReverseType reverseType, Ref<ParticleEmitter> ps);
    static void Reverse(EEffectReverseType reverseType, Ref<ParticleEmitter> ps, FieldType viewerSide);

    /// Always (−90, 180, 0), for orbs.
    static void Reverse(Ref<ParticleEmitter> ps);
};

/// What both travelling effects share: a trajectory from the template's settings, started after `startDelay`.
class Fx_Travelling : public FxBase {
public:
    void Describe(Fields& fields) override;

    /// The trajectory's settings. A template without them cannot travel.
    void SetMovementData(std::shared_ptr<ProjectileMovementBasicData> settings) {
        movementData.data = std::move(settings);
    }
    void SetMoving(EMovingType type, float value) {
        movingType = type;
        movingValue = value;
    }
    void SetMovingValue(float value) { movingValue = value; }
    Vec3 StartPos() const { return startPos; }

protected:
    void ReverseForViewer() override;
    void OnDisable() override;

    /// The trajectory flies, `Move` every frame, until it has arrived or the target is lost.
    Routine Travel();
    virtual void Arrive() = 0;

    /// Where to head this frame; false when the flight must end at once.
    virtual bool UpdateDestination() = 0;
    virtual Vec3 Destination() const = 0;

    /// Arrival callbacks are for the battle only.
    static bool IsCallbackApplied();

    /// Invokes the end callback, stops the flight and goes back to the pool.
    void EndTravel();

    Ref<ParticleEmitter> mainPs;
    std::string arrivePsKey;
    ProjectileMovementAsset movementData;
    EMovingType movingType = EMovingType::VELOCITY;
    float movingValue = 10;
    Ref<Object> rotateObj;
    Vec3 startPos{0};
    std::string onSfxKey;
    std::string arriveSfxKey;
    std::shared_ptr<ProjectileMovement> movement;
};

/// Travels to a unit. On the server its arrival applies the skill, during a battle turn only.
class Fx_Target final : public Fx_Travelling {
public:
    using OnSkillArrived = std::function<void(Ref<Unit> target)>;

    EFxType fxType() const override { return EFxType::TARGET; }
    void SetFx(Ref<Unit> target, OnSkillArrived onSkillArrived);
    void On(EndCallback onEnd) override;
    void Destroy() override;

private:
    void Arrive() override;
    bool UpdateDestination() override;
    Vec3 Destination() const override { return destination; }

    Ref<Unit> target;
    Vec3 destination{0};
    OnSkillArrived onSkillArrived;
};

/// Travels to a point. On the server its arrival applies the skill, during a battle turn only.
class Fx_NonTarget final : public Fx_Travelling {
public:
    using OnSkillArrivedPos = std::function<void(Vec3 targetPos)>;

    void Describe(Fields& fields) override;
    EFxType fxType() const override { return EFxType::NON_TARGET; }
    void SetFx(Vec3 destination, OnSkillArrivedPos onSkillArrived);
    void On(EndCallback onEnd) override;
    void Destroy() override;
    bool IsArrived() const { return isArrived; }

    /// `On` for a given viewer side, which mirrors the start offset for NORTH.
    void On(EndCallback onEnd, FieldType viewerSide);

private:
    void Arrive() override;
    bool UpdateDestination() override { return true; }
    Vec3 Destination() const override { return destination; }

    Ref<Object> ObjPart;
    bool useSpawnPosAsDestination = false;
    Vec3 destination{0};
    bool isArrived = false;
    OnSkillArrivedPos onSkillArrived;
};

/// Particles that fly from the caster to a unit; the first to reach it applies the mirror shield.
class Fx_MirrorShield_Cast final : public FxBase {
public:
    using OnSkillArrived = std::function<void(Ref<Unit> target)>;

    void Describe(Fields& fields) override;
    EFxType fxType() const override { return EFxType::MIRROR_SHIELD_CAST; }
    void SetFx(Ref<Unit> newTarget, OnSkillArrived onArrived);
    void On(EndCallback onEnd) override;
    void Destroy() override { DestroyAfterDelay(); }
    bool IsArrived() const { return isArrived; }

    /// Particles closer than this to the aim point end there.
    static constexpr float kArriveDistance = 0.9f;

    /// Particles younger than this still spread before they are steered.
    static constexpr float kSteerAfterSeconds = 0.5f;

private:
    Routine Simulate();
    bool IsTargetThere() const;

    Ref<ParticleEmitter> onPs;
    Ref<Unit> target;
    Vec3 targetOffset{0};
    float duration = 5;
    float speed = 50;
    bool isArrived = false;
    OnSkillArrived onArrivedCallBack;
    std::string onSfxKey;
};

/// The stun gun's shot: it aims at a unit for a while, then fires, and ends after its destroy delay.
class Fx_StunGun final : public FxBase {
public:
    void Describe(Fields& fields) override;
    EFxType fxType() const override { return EFxType::STURN_GUN; }

    /// Faces the unit and stretches the range particles to it.
    void SetFx(Ref<Unit> newTarget);

    /// Sets only the range particles' speed, from the distance between the two units.
    void SetFx(float aimingDuration, Ref<Unit> newTarget, Ref<Unit> attacker);

    /// Faces a point and stretches the range particles to it.
    void Aim(Vec3 targetPos);
    void On(EndCallback onEnd) override;
    void Destroy() override { DestroySelf(); }

private:
    Routine Shoot();

    Ref<Unit> target;
    Ref<ParticleEmitter> aimingParticle;
    Ref<ParticleEmitter> mainRangeParticle;
    float oneTileSpeed = 0;
    float aimingDuarion = 0;
    float disToTarget = 0;
    float basicAimingPivotZ = 2;
    std::string aimingSfxKey;
    std::string shotSfxKey;
};

/// The stun skill's aim and shot on a plain object, which returns itself to the pool under `key`.
class Fx_Skill_ST_0014 final : public Component {
public:
    void Describe(Fields& fields) override;
    void SetData(float aimingDuration, float distanceToTarget);
    void PlayEffect();
    void Destroy();

private:
    Routine Play();

    std::string key;
    float aimingDuarion = 0;
    float disToTarget = 0;
    float basicAimingPivotZ = 3;
    Ref<ParticleEmitter> aimingParticle;
    float shotDuarion = 0.5f;
    Ref<ParticleEmitter> shotParticle;
};

/// Returns a particle object that is no effect to the pool under its own name, when its particles are over or, without
/// `autoDestroy`, after `destroyTime`.
class AutoParticleDestroy final : public Component {
public:
    void Describe(Fields& fields) override;

protected:
    void OnEnable() override { timer = destroyTime; }
    void OnFrame() override;

private:
    Ref<ParticleEmitter> ps;
    float destroyTime = 0;
    float timer = 0;
    bool autoDestroy = true;
};

}  // namespace duelgate
