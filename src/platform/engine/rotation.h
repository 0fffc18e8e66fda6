#pragma once
// Rotation conventions of the engine: y up, z forward, x right; Euler angles in degrees applied about
// z, then x, then y (so a rotation about z alone turns in the play plane), read back in [0, 360).

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace lancer::engine {

inline constexpr glm::vec3 kRight{1, 0, 0};
inline constexpr glm::vec3 kUp{0, 1, 0};
inline constexpr glm::vec3 kForward{0, 0, 1};

/// Rotation from Euler angles in degrees (z first, then x, then y).
glm::quat Euler(glm::vec3 degrees);
inline glm::quat Euler(float x, float y, float z) {
  return Euler(glm::vec3(x, y, z));
}

/// Euler angles in degrees, each in [0, 360), that give `rotation` back through Euler().
glm::vec3 EulerAngles(const glm::quat& rotation);

/// Rotation of `degrees` about `axis` (need not be normalised).
glm::quat AngleAxis(float degrees, glm::vec3 axis);

/// Rotation whose forward axis is `forward` and whose up axis lies as close to `up` as it can. A zero
/// `forward` gives the identity; `up` parallel to `forward` falls back to the nearest valid up.
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = kUp);

/// Wraps degrees into [0, 360).
float WrapDegrees(float degrees);

}  // namespace lancer::engine
