#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace duelgate {

// Y is up and forward is +z; seen from behind, +x is to the right. Give these a value: `Vec3 v;` holds none.
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Vec2i = glm::ivec2;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Quat kNoRotation{1, 0, 0, 0};

/// The rotation by z (roll), then x (pitch), then y (yaw), in degrees. A yaw of 90 faces +x; a pitch of 90 faces down.
Quat FromEuler(Vec3 degrees);

/// The inverse of `FromEuler`, each angle in [0, 360).
Vec3 ToEuler(Quat rotation);

/// The rotation whose forward axis points along `forward`; no rotation for a zero vector.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);

/// The rotation about an axis; no rotation for a zero axis.
Quat RotationAbout(Vec3 axis, float degrees);

inline float Length(Vec2 v) {
    return glm::length(v);
}
inline float Length(Vec3 v) {
    return glm::length(v);
}
inline float Distance(Vec2 a, Vec2 b) {
    return glm::distance(a, b);
}
inline float Distance(Vec3 a, Vec3 b) {
    return glm::distance(a, b);
}

/// The direction at length 1, or zero for a vector too short to have one.
Vec2 Normalized(Vec2 v);
Vec3 Normalized(Vec3 v);

/// The point at another height; `AtHeight(v, 0)` lies on the ground.
constexpr Vec3 AtHeight(Vec3 v, float y) {
    return {v.x, y, v.z};
}

/// Whether no coordinate is infinite or NaN.
bool IsFinite(Vec3 v);

/// Degrees from 0 to 180; 0 if a vector is zero.
float AngleBetween(Vec2 a, Vec2 b);
float AngleBetween(Vec3 a, Vec3 b);
float AngleBetween(Quat a, Quat b);

/// Blends with `t` limited to 0..1; at 1 the result is exactly `to`. Rotations turn the short way at an even speed.
Vec2 Lerp(Vec2 from, Vec2 to, float t);
Vec3 Lerp(Vec3 from, Vec3 to, float t);
Vec4 Lerp(Vec4 from, Vec4 to, float t);
Quat Lerp(Quat from, Quat to, float t);

/// One step of at most the given size that lands exactly on the target.
Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDistance);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance);
Quat MoveTowards(Quat current, Quat target, float maxDegrees);

/// Whether two points differ by no more than rounding errors. `==` compares exactly.
bool IsNear(Vec2 a, Vec2 b);
bool IsNear(Vec3 a, Vec3 b);

}  // namespace duelgate
