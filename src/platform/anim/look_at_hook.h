#pragma once
// What a component implements to steer its animator's look-at after the animator posed the bones.

namespace lancer::anim {

class Animator;

/// Implemented by components on the same object as an Animator. Called once per animation pass for a live
/// animator, after its pose was written, with look-at weights reset to 0; set them with
/// Animator::SetLookAtWeight and SetLookAtPosition. Main thread only.
class LookAtHook {
 public:
  virtual ~LookAtHook() = default;
  virtual void OnAnimatorIK(Animator& animator, int layerIndex) = 0;
};

}  // namespace lancer::anim
