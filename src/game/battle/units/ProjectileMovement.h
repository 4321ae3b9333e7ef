#pragma once

#include <functional>
#include <memory>

#include "game/battle/units/Projectile.h"
#include "platform/math/Curve.h"
#include "platform/math/Vector.h"
#include "platform/object/Ref.h"

namespace duelgate {

class DataNode;
class Object;
class ProjectileMovement;

/// What a trajectory is handed for one flight.
struct ProjectileMovementData {
    Ref<Object> moveObject;
    Vec3 startPos{0};
    Vec3 destination{0};
    EMovingType movingType = EMovingType::VELOCITY;
    float movingValue = 0;
    Ref<Object> rotateObject;  ///< May be absent.
    std::function<void()> arriveCallback;
};

/// The settings of a kind of trajectory, from a projectile's template:
///
///     movementData: {kind: ParabolaMovement, maxHeightPerDistance: 0.2, isLookDestinaion: true}
class ProjectileMovementBasicData {
public:
    NAMED_MEMBER_ENUM(EMovementType, StraightMovement, ParabolaMovement, CurveMovement);

    virtual ~ProjectileMovementBasicData() = default;
    virtual EMovementType movementType() const = 0;

    /// A new trajectory of this kind for one flight.
    std::shared_ptr<ProjectileMovement> CreateMovement(ProjectileMovementData data) const;

    /// None for a kind that no trajectory implements (logged).
    static std::shared_ptr<ProjectileMovementBasicData> FromData(const DataNode& node);

    bool isRotate = false;
    Vec3 rotateDirection{0};  ///< Degrees a second about the spinning part's own axes.
};

class StraightMovementData final : public ProjectileMovementBasicData {
public:
    EMovementType movementType() const override { return EMovementType::StraightMovement; }
    bool isLookDestinaion = false;
};

class ParabolaMovementData final : public ProjectileMovementBasicData {
public:
    EMovementType movementType() const override { return EMovementType::ParabolaMovement; }
    float maxHeightPerDistance = 0;
    bool isLookDestinaion = false;
};

class CurveMovementData final : public ProjectileMovementBasicData {
public:
    EMovementType movementType() const override { return EMovementType::CurveMovement; }
    float widthRangePerDistance = 0;
    Curve curveX = Curve::Constant(1);
    float heightRangePerDistance = 0;
    Curve curveY = Curve::Constant(1);
    Curve speed = Curve::Constant(1);
    float randomRange = 0;  ///< No trajectory uses it.
};

/// One flight along a path of its kind. Each frame's destination is the one given in that frame, so a moving target
/// changes both the path and the speed. Outside a battle turn it arrives at once.
class ProjectileMovement {
public:
    explicit ProjectileMovement(ProjectileMovementData movementData) : data(std::move(movementData)) {}
    virtual ~ProjectileMovement() = default;

    virtual ProjectileMovementBasicData::EMovementType movementType() const = 0;

    /// Stores the data and restarts the flight.
    virtual void Init(const ProjectileMovementBasicData& settings, ProjectileMovementData movementData);

    /// One frame of flight.
    virtual void Move(Vec3 destination);

    bool IsArrived() const { return isArrived; }

    ProjectileMovementData data;
    float progressEnd = 0;
    bool isArrived = false;
    float time = 0;

protected:
    /// Places the moved object at progress `t` toward `destination`.
    virtual void Place(Vec3 destination, float t) = 0;

    bool isRotate = false;
    Vec3 rotateDirection{0};
};

class StraightMovement final : public ProjectileMovement {
public:
    StraightMovement(const StraightMovementData& settings, ProjectileMovementData data);
    ProjectileMovementBasicData::EMovementType movementType() const override {
        return ProjectileMovementBasicData::EMovementType::StraightMovement;
    }

protected:
    void Place(Vec3 destination, float t) override;

private:
    bool isLookDestinaion = false;
};

/// Rises to `maxHeight` over the middle of the flight; the height follows sin(3.14 t), and a looking projectile faces
/// back along its path.
class ParabolaMovement final : public ProjectileMovement {
public:
    ParabolaMovement(const ParabolaMovementData& settings, ProjectileMovementData data);
    ProjectileMovementBasicData::EMovementType movementType() const override {
        return ProjectileMovementBasicData::EMovementType::ParabolaMovement;
    }

    float maxHeight = 0;

protected:
    void Place(Vec3 destination, float t) override;

private:
    float maxHeightPerDistance = 0;
    bool isLookDestinaion = false;
};

/// Swerves along the world's x and y axes by its two curves; a flight shorter than 8 flies straight.
class CurveMovement final : public ProjectileMovement {
public:
    CurveMovement(const CurveMovementData& settings, ProjectileMovementData data);
    ProjectileMovementBasicData::EMovementType movementType() const override {
        return ProjectileMovementBasicData::EMovementType::CurveMovement;
    }

    float widthRange = 0;
    float heightRange = 0;
    const Curve& CurveX() const { return curveX; }
    const Curve& CurveY() const { return curveY; }
    int RandomType() const { return randomType; }

protected:
    void Place(Vec3 destination, float t) override;

private:
    float widthRangePerDistance = 0;
    Curve curveX;
    float heightRangePerDistance = 0;
    Curve curveY;
    Curve speed;
    float randomRange = 0;
    int randomType = 0;
};

}  // namespace duelgate
