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

}  // namespace duelgate
