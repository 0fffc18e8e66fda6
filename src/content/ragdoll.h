#pragma once
// The enemy's limp body: its part bodies wait, kinematic, until the animator lets go.

#include <vector>

#include "platform/anim/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/physics/rigid_body.h"

namespace lancer::content {

/// Solver passes over each joint of the limp body per step (the world's default is 10): a limp body
/// looks the same with fewer.
inline constexpr int kRagdollJointIterations = 3;

/// Once the animator lets go (a kill, or a lancer sticking in), the body parts become bodies on their
/// joints, so the enemy slumps or hangs from the spear. Main thread only.
class Ragdoll final : public engine::Component {
 public:
  /// Its being disabled is the signal; none means the body never goes loose.
  engine::Ref<anim::Animator> animator;
  /// The part bodies, the hip first (it takes the push that folds the body).
  std::vector<engine::Ref<physics::RigidBody>> bodies;

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  bool loose_ = false;
};

}  // namespace lancer::content
