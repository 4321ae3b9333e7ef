#pragma once

#include <functional>
#include <memory>

#include "game/battle/units/Projectile.h"
#include "platform/object/Object.h"

namespace duelgate {

/// What a trajectory is handed for one flight.
struct ProjectileMovementData {
    Ref<Object> moveObject;
    Vec3 startPos{0};
    Vec3 destination{0};
    EMovingType movingType = EMovingType::VELOCITY;
    float movingValue = 0;
    Ref<Object> rotateObject;
    std::function<void()> arriveCallback;
};

NAMED_ENUM(EMovementType, StraightMovement, ParabolaMovement, CurveMovement);

/// One flight of a projectile or a travelling effect. `Move` is one frame of it; on the frame it arrives it calls the
/// data's arrival callback once and is arrived from then on.
// PENDING: the three kinds (straight, parabola, curve), which the projectiles bring.
class ProjectileMovement {
public:
    explicit ProjectileMovement(ProjectileMovementData data) : data(std::move(data)) {}
    virtual ~ProjectileMovement() = default;

    virtual EMovementType movementType() const = 0;
    virtual void Move(Vec3 destination) = 0;

    bool IsArrived() const { return isArrived; }
    const ProjectileMovementData& Data() const { return data; }

protected:
    ProjectileMovementData data;
    bool isArrived = false;
    float time = 0;  ///< Seconds flown.
};

/// The trajectory settings of a projectile or effect template, one kind to a class.
// PENDING: the three settings kinds and their content form, which the projectiles bring.
class ProjectileMovementBasicData {
public:
    virtual ~ProjectileMovementBasicData() = default;

    virtual EMovementType movementType() const = 0;

    /// A new trajectory of this kind for one flight.
    virtual std::shared_ptr<ProjectileMovement> CreateMovement(ProjectileMovementData data) const = 0;
};

}  // namespace duelgate
