/*
 * Provides directions, angles, blends and limited steps for vectors and rotations. Small templates
 * do the vector work for the overloads of each size. A vector too short to have a direction
 * normalizes to zero, and the functions that build rotations test for that zero and return a
 * fallback. Stepping a rotation combines `AngleBetween` with `Lerp`.
 */
#include "platform/math/Vector.h"

#include <cmath>

#include "platform/math/Scalar.h"

namespace duelgate {
namespace {

// Serves both as the length up to which a vector has no direction and as the distance below which
// `IsNear` holds.
constexpr float kNegligibleLength = 1e-5f;

/// Steeper than this, yaw and roll turn about one axis and cannot be told apart.
constexpr double kVerticalSine = 1 - 1e-10;

/// Rounding noise below this would turn an angle of 0 into one of nearly 360.
constexpr double kNegligibleDegrees = 1e-4;

float WrappedDegrees(double radians) {
    const double degrees = glm::degrees(radians);
    return std::abs(degrees) < kNegligibleDegrees ? 0 : Wrap(static_cast<float>(degrees), 360);
}

template <class Vector>
Vector DirectionOf(Vector v) {
    const float length = glm::length(v);
    // NaN fails this test too, so it gives zero.
    return length > kNegligibleLength ? v / length : Vector(0);
}

template <class Vector>
Vector Blend(Vector from, Vector to, float t) {
    // Returns `to` itself at the end, since adding the difference to `from` can miss it by
    // rounding.
    return t >= 1 ? to : from + (to - from) * Saturate(t);
}

template <class Vector>
Vector Step(Vector current, Vector target, float maxDistance) {
    const float distance = glm::distance(current, target);
    // A negative `maxDistance` steps away from the target; the second test then prevents a
    // division by zero when both points are the same.
    if (distance <= maxDistance || distance == 0) return target;
    return current + (target - current) / distance * maxDistance;
}

}  // namespace

Quat FromEuler(Vec3 degrees) {
    // The rightmost factor acts first: roll, then pitch, then yaw. `ToEuler` takes the angles
    // apart in this same order, so the two must change together.
    return RotationAbout(kUp, degrees.y) * RotationAbout(kRight, degrees.x) * RotationAbout(kForward, degrees.z);
}

Vec3 ToEuler(Quat rotation) {
    const glm::dmat3 axes = glm::mat3_cast(glm::normalize(glm::dquat(rotation)));
    const glm::dvec3 right = axes[0], up = axes[1], forward = axes[2];
    // The second argument is never negative, so the pitch lies from -90 to 90 before wrapping; -30
    // comes out as 330.
    const float pitch = WrappedDegrees(std::atan2(-forward.y, std::hypot(forward.x, forward.z)));
    // The whole turn goes into yaw, and roll is given as 0.
    if (std::abs(forward.y) > kVerticalSine) return {pitch, WrappedDegrees(std::atan2(-right.z, right.x)), 0};
    return {pitch, WrappedDegrees(std::atan2(forward.x, forward.z)), WrappedDegrees(std::atan2(right.y, up.y))};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    forward = Normalized(forward);
    if (forward == Vec3(0)) return kNoRotation;
    const Vec3 right = Normalized(glm::cross(Normalized(up), forward));
    if (right == Vec3(0)) return Quat(kForward, forward);  // Looking along `up`: the shortest turn.
    // The second cross product makes a new up at right angles to the other two, so the given `up`
    // need not be.
    return glm::normalize(glm::quat_cast(glm::mat3(right, glm::cross(forward, right), forward)));
}

Quat RotationAbout(Vec3 axis, float degrees) {
    axis = Normalized(axis);
    return axis == Vec3(0) ? kNoRotation : glm::angleAxis(glm::radians(degrees), axis);
}

Vec2 Normalized(Vec2 v) {
    return DirectionOf(v);
}

Vec3 Normalized(Vec3 v) {
    return DirectionOf(v);
}

bool IsFinite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

float AngleBetween(Vec2 a, Vec2 b) {
    return AngleBetween(Vec3(a, 0), Vec3(b, 0));
}

float AngleBetween(Vec3 a, Vec3 b) {
    if (a == Vec3(0) || b == Vec3(0)) return 0;
    // The lengths cancel out, so the vectors need not be normalized, and tiny angles stay accurate
    // where an arc cosine would lose them.
    return glm::degrees(std::atan2(Length(glm::cross(a, b)), glm::dot(a, b)));
}

float AngleBetween(Quat a, Quat b) {
    const Quat turn = glm::conjugate(a) * b;
    // A quaternion and its negative are the same rotation; without the absolute value, the angle
    // could exceed 180.
    return glm::degrees(2 * std::atan2(Length(Vec3(turn.x, turn.y, turn.z)), std::abs(turn.w)));
}

Vec2 Lerp(Vec2 from, Vec2 to, float t) {
    return Blend(from, to, t);
}

Vec3 Lerp(Vec3 from, Vec3 to, float t) {
    return Blend(from, to, t);
}

Vec4 Lerp(Vec4 from, Vec4 to, float t) {
    return Blend(from, to, t);
}

Quat Lerp(Quat from, Quat to, float t) {
    return t >= 1 ? to : glm::normalize(glm::slerp(from, to, Saturate(t)));
}

Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDistance) {
    return Step(current, target, maxDistance);
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
    return Step(current, target, maxDistance);
}

Quat MoveTowards(Quat current, Quat target, float maxDegrees) {
    const float degrees = AngleBetween(current, target);
    // With 90 degrees to go and a limit of 30, this blends by a third. A negative limit leaves
    // `current` in place, because `Lerp` holds the fraction at 0.
    return degrees <= maxDegrees ? target : Lerp(current, target, maxDegrees / degrees);
}

bool IsNear(Vec2 a, Vec2 b) {
    return Distance(a, b) < kNegligibleLength;
}

bool IsNear(Vec3 a, Vec3 b) {
    return Distance(a, b) < kNegligibleLength;
}

}  // namespace duelgate
