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
    void SetMovementData(std::shared_ptr<const ProjectileMovementBasicData> settings) {
        movementData = std::move(settings);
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
    std::shared_ptr<const ProjectileMovementBasicData> movementData;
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
