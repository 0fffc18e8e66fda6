#pragma once
// The animation pass: every live animator advances and poses its objects, in the order they became live.

#include <vector>

#include "platform/engine/ref.h"
#include "platform/engine/world.h"
#include "platform/engine/world_system.h"

namespace lancer::anim {

class Animator;

/// Created on first use through AnimatorSystem::Of(world) (every Animator does, with its LookAtSystem).
/// Main thread only.
class AnimatorSystem final : public engine::WorldSystem {
 public:
  static constexpr engine::SystemOrder kStepOrder = engine::SystemOrder::kAnimators;

  explicit AnimatorSystem(engine::World& world);
  static AnimatorSystem& Of(engine::World& world) { return world.GetSystem<AnimatorSystem>(); }

  void AnimationPass() override;

  /// The live animators, dead handles dropped.
  std::vector<Animator*> Live();
  // Used by Animator.
  void Register(Animator& animator);
  void Unregister(Animator& animator);

 private:
  engine::World& world_;
  std::vector<engine::Ref<Animator>> animators_;
};

/// The look-at step of the animation pass, after every animator posed its objects. Main thread only.
class LookAtSystem final : public engine::WorldSystem {
 public:
  static constexpr engine::SystemOrder kStepOrder = engine::SystemOrder::kLookAt;

  explicit LookAtSystem(engine::World& world) : world_(world) {}
  void AnimationPass() override;

 private:
  engine::World& world_;
};

}  // namespace lancer::anim
