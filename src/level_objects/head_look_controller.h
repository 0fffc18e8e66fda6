#pragma once
// Turns an enemy's head towards a point during the animation pass, easing in and out.

#include <glm/vec3.hpp>

#include "platform/anim/look_at_hook.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace lancer::anim {
class Animator;
}

namespace lancer::level_objects {

/// On the object of the body animator. Main thread only.
class HeadLookController : public engine::Component, public anim::LookAtHook {
 public:
  /// Beyond this angle between the forward direction and the target the look is cut for the pass.
  static constexpr float kMaxLookAngleDegrees = 160;

  engine::Ref<anim::Animator> _animator;
  /// Seconds each StartLookAt keeps the head turned.
  float lookAtDuration = 2;
  /// Smoothing rate per second.
  float lookSmoothTime = 5;
  bool ikActive = false;
  float currentLookAtWeight = 0;
  glm::vec3 currentLookAtPosition{0, 0, 0};
  engine::Ref<engine::Transform> lookObj;

  HeadLookController();

  /// Looks at `lookOb` for `lookAtDuration` seconds from now; a new call restarts the window.
  void StartLookAt(engine::Transform* lookOb);
  /// Lets the head ease back.
  void StopLookAt();

  void OnAnimatorIK(anim::Animator& animator, int layerIndex) override;
};

}  // namespace lancer::level_objects
