#pragma once
// Creating tweens of a Transform: moves, rotations, scales and punches.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/transform.h"
#include "platform/tween/tween.h"

namespace lancer::tween {

// Each returns the new tween, owned by the TweenSystem of the transform's world and tied to the
// transform (SetTarget), so it dies quietly with it. The start value is read when the tween starts
// (after its delay). Single-axis tweens set only their axis, so tweens of different axes combine.
// Main thread only.

/// World position.
Tween& Move(engine::Transform& transform, glm::vec3 end, float duration);
Tween& MoveX(engine::Transform& transform, float end, float duration);
Tween& MoveY(engine::Transform& transform, float end, float duration);
Tween& MoveZ(engine::Transform& transform, float end, float duration);
/// Local position.
Tween& LocalMove(engine::Transform& transform, glm::vec3 end, float duration);
Tween& LocalMoveX(engine::Transform& transform, float end, float duration);
Tween& LocalMoveY(engine::Transform& transform, float end, float duration);
Tween& LocalMoveZ(engine::Transform& transform, float end, float duration);

enum class RotateMode {
  kShortest,   ///< turns along the shortest arc to the end rotation
  kBeyond360,  ///< interpolates the Euler angles themselves, so (0, 0, 720) spins twice
};

/// World rotation to Euler angles in degrees.
Tween& Rotate(engine::Transform& transform, glm::vec3 endDegrees, float duration,
              RotateMode mode = RotateMode::kShortest);
/// Local rotation to Euler angles in degrees.
Tween& LocalRotate(engine::Transform& transform, glm::vec3 endDegrees, float duration,
                   RotateMode mode = RotateMode::kShortest);
/// World rotation to a quaternion, along the shortest arc.
Tween& RotateQuaternion(engine::Transform& transform, glm::quat end, float duration);
/// Local rotation to a quaternion, along the shortest arc.
Tween& LocalRotateQuaternion(engine::Transform& transform, glm::quat end, float duration);

/// Local scale.
Tween& Scale(engine::Transform& transform, glm::vec3 end, float duration);
Tween& Scale(engine::Transform& transform, float uniformEnd, float duration);
Tween& ScaleX(engine::Transform& transform, float end, float duration);
Tween& ScaleY(engine::Transform& transform, float end, float duration);
Tween& ScaleZ(engine::Transform& transform, float end, float duration);

// Punches of the local position, the local rotation (Euler degrees, turned about the start rotation) and
// the local scale; each ends exactly where it started (see Punch in tweens.h).
Tween& PunchPosition(engine::Transform& transform, glm::vec3 punch, float duration, int vibrato = 10,
                     float elasticity = 1);
Tween& PunchRotation(engine::Transform& transform, glm::vec3 punchDegrees, float duration, int vibrato = 10,
                     float elasticity = 1);
Tween& PunchScale(engine::Transform& transform, glm::vec3 punch, float duration, int vibrato = 10,
                  float elasticity = 1);

}  // namespace lancer::tween
