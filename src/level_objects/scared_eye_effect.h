#pragma once
// The pop of one eye when its enemy is scared.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/tween/tween.h"

namespace lancer::level_objects {

/// On each eye. Main thread only.
class ScaredEyeEffect : public engine::Component {
 public:
  float scaleUp = 1.3f;
  /// Seconds of the swell.
  float duration = 0.3f;
  /// Seconds of the return to the rest scale.
  float returnDuration = 0.2f;
  /// Taken from the eye when it starts.
  glm::vec3 originalScale{1, 1, 1};
  glm::quat originalRotation{1, 0, 0, 0};

  /// Restarts the pop from the rest pose.
  void TriggerScaredEffect();
  /// Stops the pop and restores the rest pose.
  void KillScaredTween();
  const tween::TweenRef& Pop() const { return pop_; }

 protected:
  void Start() override;

 private:
  tween::TweenRef pop_;
};

}  // namespace lancer::level_objects
