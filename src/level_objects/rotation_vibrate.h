#pragma once
// The endless trembling of a scared enemy's body.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/tween/tween.h"

namespace lancer::level_objects {

/// On the body part that trembles. Main thread only.
class RotationVibrate : public engine::Component {
 public:
  /// Degrees per axis.
  glm::vec3 punchStrength{1, 1, 1};
  /// Seconds of one punch loop.
  float duration = 0.2f;
  int vibrato = 10;
  float elasticity = 1;

  /// Starts (or restarts) the trembling.
  void StartVibrate();
  /// Stops it and restores the rest rotation.
  void StopVibrate();
  const tween::TweenRef& Trembling() const { return tween_; }
  glm::quat OriginalRotation() const { return _originalRotation; }

 protected:
  void Awake() override;

 private:
  tween::TweenRef tween_;
  glm::quat _originalRotation{1, 0, 0, 0};
};

}  // namespace lancer::level_objects
