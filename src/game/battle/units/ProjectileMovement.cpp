/*
 * Reads trajectory settings from data and moves a projectile along a straight, parabolic or curved
 * path. FromData picks the settings type by its kind, and CreateMovement turns those shared
 * settings into a movement with its own state for one flight. Move then converts elapsed time into
 * a progress t, decides whether the flight is parked, over or still going, and leaves the position
 * to the subclass's Place. Place works from the start point and the current destination rather
 * than from the last position, so a destination that moves shifts the whole path.
 */
#include "game/battle/units/ProjectileMovement.h"

#include <cmath>

#include "game/battle/units/GameHelper.h"
#include "game/match/GameManagerBase.h"
#include "game/match/GameTurnBase.h"
#include "game/match/net/GameNetworkManagerBase.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/math/Scalar.h"
#include "platform/object/Fields.h"
#include "platform/object/Object.h"
#include "platform/storage/DataNode.h"
#include "platform/time/Clock.h"

namespace duelgate {

namespace {

// Arrival comes slightly early: 10 units at a speed of 10 end after 0.99 seconds, and the object
// is not moved onto the destination itself.
constexpr float kArrivedProgress = 0.99f;

// The factor inside the sine is 3.14, not pi: a parabola never quite comes down to its end's height.
constexpr float kHalfTurn = 3.14f;

// Gives 1, which changes nothing, when there is no match root or fast forward is not applied.
float FastForwardFactor() {
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    return root && root->IsAppliedFastForward ? root->IngameSetting().FastForwardSpeed : 1;
}

// A flat curve with the asset's values at n even steps in between, when the asset has more keys than that.
Curve StepsOf(const Curve& asset, int n) {
    // An asset with no more keys than n is used as it is, so its own end values apply and not the
    // fixed ones below.
    if (n >= asset.KeyCount()) return asset;
    const float step = 1.0f / static_cast<float>(n + 1);
    // Both ends are held at 1 because Place subtracts 1 from the curve, so the offset is zero at
    // the start and at the end. With n = 3 the step is 0.25 and the asset is sampled at 0.25, 0.5
    // and 0.75; with n = 0 only the ends remain and the path does not bend.
    std::vector<Curve::Key> keys{{0, 1}, {1, 1}};
    for (int i = 1; i <= n; ++i) {
        const float at = static_cast<float>(i) * step;
        keys.push_back({at, asset.Evaluate(at)});
    }
    return Curve(std::move(keys));
}

// A key that is absent leaves the default of the settings object untouched.
void ReadCommon(const DataNode& node, ProjectileMovementBasicData& data) {
    if (const DataNode* value = node.Find("isRotate")) data.isRotate = value->AsBool();
    if (const DataNode* value = node.Find("rotateDirection")) data.rotateDirection = ReadValue<Vec3>(*value);
}

float FloatOr(const DataNode& node, std::string_view key, float fallback) {
    const DataNode* value = node.Find(key);
    return value ? value->AsFloat() : fallback;
}

bool BoolOr(const DataNode& node, std::string_view key, bool fallback) {
    const DataNode* value = node.Find(key);
    return value ? value->AsBool() : fallback;
}

Curve CurveOr(const DataNode& node, std::string_view key) {
    const DataNode* value = node.Find(key);
    // A constant 1 is the neutral curve: as curveX or curveY it gives no offset, and as speed it
    // leaves the progress unchanged.
    return value ? Curve::FromData(*value) : Curve::Constant(1);
}

}  // namespace

std::shared_ptr<ProjectileMovementBasicData> ProjectileMovementBasicData::FromData(const DataNode& node) {
    const std::string& kind = node.At("kind").AsText();
    std::shared_ptr<ProjectileMovementBasicData> data;
    if (kind == "StraightMovement") {
        auto straight = std::make_shared<StraightMovementData>();
        // The key is looked up with exactly this spelling; data that spells it otherwise silently
        // gets false.
        straight->isLookDestinaion = BoolOr(node, "isLookDestinaion", false);
        data = straight;
    } else if (kind == "ParabolaMovement") {
        auto parabola = std::make_shared<ParabolaMovementData>();
        parabola->maxHeightPerDistance = FloatOr(node, "maxHeightPerDistance", 0);
        parabola->isLookDestinaion = BoolOr(node, "isLookDestinaion", false);
        data = parabola;
    } else if (kind == "CurveMovement") {
        auto curve = std::make_shared<CurveMovementData>();
        curve->widthRangePerDistance = FloatOr(node, "widthRangePerDistance", 0);
        curve->curveX = CurveOr(node, "curveX");
        curve->heightRangePerDistance = FloatOr(node, "heightRangePerDistance", 0);
        curve->curveY = CurveOr(node, "curveY");
        curve->speed = CurveOr(node, "speed");
        curve->randomRange = FloatOr(node, "randomRange", 0);
        data = curve;
    } else {
        // An unknown kind yields null after the log line, and a projectile with null settings is
        // given no movement.
        Log::Error("ProjectileMovement : CreateProjectileMover, MovementType({0}) is not implemented !", kind);
        return nullptr;
    }
    ReadCommon(node, *data);
    return data;
}

// The casts are unchecked, so movementType() of each settings class must name the class it really
// is. A new kind needs a case here and a branch in FromData.
std::shared_ptr<ProjectileMovement> ProjectileMovementBasicData::CreateMovement(ProjectileMovementData data) const {
    switch (movementType()) {
        case EMovementType::StraightMovement:
            return std::make_shared<StraightMovement>(static_cast<const StraightMovementData&>(*this), std::move(data));
        case EMovementType::ParabolaMovement:
            return std::make_shared<ParabolaMovement>(static_cast<const ParabolaMovementData&>(*this), std::move(data));
        case EMovementType::CurveMovement:
            return std::make_shared<CurveMovement>(static_cast<const CurveMovementData&>(*this), std::move(data));
    }
    Log::Error("ProjectileMovement : CreateProjectileMover, MovementType({0}) is not implemented !",
               static_cast<int>(movementType()));
    return nullptr;
}

// Resets only the state common to the movements; values that subclass constructors derive from the
// distance, such as maxHeight, are not recomputed.
void ProjectileMovement::Init(const ProjectileMovementBasicData& settings, ProjectileMovementData movementData) {
    data = std::move(movementData);
    isRotate = settings.isRotate;
    rotateDirection = settings.rotateDirection;
    isArrived = false;
    time = 0;
}

void ProjectileMovement::Move(Vec3 destination) {
    time += Clock::Delta();
    float t = 0;
    switch (data.movingType) {
        case EMovingType::VELOCITY:
            // Progress is measured against the full distance from the start to where the
            // destination is now. At speed 10 over 20 units, one second gives 0.5; if the target
            // then steps back to 25 units, the same time gives 0.4, so progress can fall. A
            // fast-forward factor of 2 doubles it.
            t = time * data.movingValue / Distance(data.startPos, destination) * FastForwardFactor();
            break;
        case EMovingType::DURATION: t = time / data.movingValue / FastForwardFactor(); break;
        default:
            Log::Error("{0} : {1}, EMovingType({2}) is not implemented !", "ProjectileMovement", "Move",
                       static_cast<int>(data.movingType));
            return;
    }
    // Tested before arrival, so a projectile whose destination is off the field is parked and does
    // not call back. Its time keeps running, and it may arrive as soon as the destination is back
    // on the field.
    if (GameHelper::CheckOutOfField(destination)) {
        if (data.moveObject) data.moveObject->SetPosition(GameHelper::OffenceStayPos);
        return;
    }
    // Outside a battle turn the flight ends on its next Move whatever its progress, so none stays
    // in the air after the phase.
    if (t >= kArrivedProgress || !GameTurnBase::IsBattleTurn()) {
        if (data.arriveCallback) data.arriveCallback();
        isArrived = true;
        return;
    }
    // The subclasses' Place uses moveObject without a check and relies on this one.
    if (data.moveObject) Place(destination, t);
    if (isRotate && data.rotateObject) {
        // The step is multiplied on the right, so it turns about the object's own axes. Scaling by
        // the frame time makes rotateDirection a rate per second.
        data.rotateObject->SetLocalRotation(data.rotateObject->LocalRotation() *
                                            FromEuler(rotateDirection * Clock::Delta()));
    }
}

StraightMovement::StraightMovement(const StraightMovementData& settings, ProjectileMovementData movementData)
    : ProjectileMovement(std::move(movementData)), isLookDestinaion(settings.isLookDestinaion) {
    isRotate = settings.isRotate;
    rotateDirection = settings.rotateDirection;
}

void StraightMovement::Place(Vec3 destination, float t) {
    // With the start at x = 0 and the destination at 10, t = 0.5 gives 5; if the destination moves
    // to 12, the same t gives 6.
    data.moveObject->SetPosition(Lerp(data.startPos, destination, t));
    if (isLookDestinaion) data.moveObject->LookAt(destination);
}

ParabolaMovement::ParabolaMovement(const ParabolaMovementData& settings, ProjectileMovementData movementData)
    : ProjectileMovement(std::move(movementData)),
      maxHeightPerDistance(settings.maxHeightPerDistance),
      isLookDestinaion(settings.isLookDestinaion) {
    isRotate = settings.isRotate;
    rotateDirection = settings.rotateDirection;
    // Fixed from the distance at launch: 0.2 per unit over 10 units gives a peak of 2, which stays
    // 2 if the target moves later.
    maxHeight = maxHeightPerDistance * Distance(data.startPos, data.destination);
}

void ParabolaMovement::Place(Vec3 destination, float t) {
    // With a peak of 2, t = 0.25 gives about 1.41 and t = 0.5 about 2.
    const float h = Lerp(0.0f, maxHeight, std::sin(kHalfTurn * t));
    const Vec3 lift{0, h, 0};
    // Must be read before the object is moved, or LookAt below would be given the object's own
    // position.
    const Vec3 before = data.moveObject->Position();
    data.moveObject->SetPosition(Lerp(data.startPos + lift, destination + lift, t));
    // It faces where it came from.
    if (isLookDestinaion) data.moveObject->LookAt(before);
}

CurveMovement::CurveMovement(const CurveMovementData& settings, ProjectileMovementData movementData)
    : ProjectileMovement(std::move(movementData)),
      widthRangePerDistance(settings.widthRangePerDistance),
      heightRangePerDistance(settings.heightRangePerDistance),
      speed(settings.speed),
      randomRange(settings.randomRange) {
    isRotate = settings.isRotate;
    rotateDirection = settings.rotateDirection;
    const float length = Distance(data.startPos, data.destination);
    widthRange = length * widthRangePerDistance;
    heightRange = length * heightRangePerDistance;
    // One inner key for each full 8 units of distance: 30 units give 3, and less than 8 give none,
    // so a short flight goes straight unless the asset curve itself has no keys.
    const int n = static_cast<int>(length) / 8;
    curveX = StepsOf(settings.curveX, n);
    curveY = StepsOf(settings.curveY, n);
    // Where the rules run, the draw is the match's, so that a seeded match lands its position shots alike.
    Random& random = GameNetworkManagerBase::isServer() ? GameManagerBase::MatchRandom() : Random::Shared();
    // Place handles 1 and 2 itself and sends other values to its default. On the server this takes
    // one draw from the match's sequence, so an extra or missing draw here would shift the later
    // ones.
    randomType = random.Int(0, 3);
}

void CurveMovement::Place(Vec3 destination, float t) {
    const float s = speed.Evaluate(t);
    float dx = 0;
    float dy = 0;
    // Case 1 swaps the axes, using the height curve sideways and the width curve upward; case 2
    // runs both curves backward in time. With a widthRange of 2, a curve value of 1.5 gives an
    // offset of 1 and a value of 1 gives none.
    switch (randomType) {
        case 1:
            dx = heightRange * (curveY.Evaluate(t) - 1);
            dy = widthRange * (curveX.Evaluate(t) - 1);
            break;
        case 2:
            dx = widthRange * (curveX.Evaluate(1 - t) - 1);
            dy = heightRange * (curveY.Evaluate(1 - t) - 1);
            break;
        default:
            dx = widthRange * (curveX.Evaluate(t) - 1);
            dy = heightRange * (curveY.Evaluate(t) - 1);
            break;
    }
    // The offset lies along the world's x and y axes and is not turned toward the direction of
    // flight.
    const Vec3 offset{dx, dy, 0};
    // The speed curve scales only the place along the line: at t = 0.5 and s = 0.8 the object is
    // 0.4 of the way. Arrival in Move still goes by t alone.
    data.moveObject->SetPosition(Lerp(data.startPos + offset, destination + offset, t * s));
}

}  // namespace duelgate
