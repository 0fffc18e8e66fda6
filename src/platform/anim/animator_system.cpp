/*
 * Runs animation in two systems: the first steps the registered animators that are active, the
 * second turns heads on top of the poses just written. Both walk a fresh list from Live(), so a
 * change in registration during a pass does not disturb the loop.
 */
#include "platform/anim/animator_system.h"

#include <algorithm>

#include "platform/anim/animator.h"

namespace lancer::anim {

// Fetching the look-at system here creates it along with this one, so hooks run without anyone
// asking for it.
AnimatorSystem::AnimatorSystem(engine::World& world) : world_(world) { world.GetSystem<LookAtSystem>(); }

std::vector<Animator*> AnimatorSystem::Live() {
  std::erase_if(animators_, [](const engine::Ref<Animator>& animator) { return !animator; });
  std::vector<Animator*> live;
  live.reserve(animators_.size());
  for (const engine::Ref<Animator>& animator : animators_) {
    if (animator->IsActiveAndEnabled()) live.push_back(animator.Get());
  }
  return live;
}

void AnimatorSystem::AnimationPass() {
  const float delta = world_.GetTime().DeltaTime();
  for (Animator* animator : Live()) animator->Step(delta);
}

void AnimatorSystem::Register(Animator& animator) {
  // One entry per animator; a duplicate would step it twice in a pass.
  if (std::find(animators_.begin(), animators_.end(), engine::Ref<Animator>(animator)) == animators_.end())
    animators_.emplace_back(animator);
}

void AnimatorSystem::Unregister(Animator& animator) { std::erase(animators_, engine::Ref<Animator>(animator)); }

void LookAtSystem::AnimationPass() {
  // A hook may disable or destroy animators; Live() is a snapshot and each one is checked again.
  for (Animator* animator : AnimatorSystem::Of(world_).Live()) {
    engine::Ref<Animator> still(animator);
    if (still && still->IsActiveAndEnabled()) still->RunLookAt();
  }
}

}  // namespace lancer::anim
