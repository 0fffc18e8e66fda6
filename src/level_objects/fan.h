#pragma once
// A fan holding something up in its air flow: the lancer passing through breaks it and drops the load.

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/physics/contact_listener.h"

namespace lancer::anim {
class Animator;
}
namespace lancer::physics {
class Collider;
}

namespace lancer::level_objects {

/// On the fan's root, next to its trigger collider. Reacts once. Main thread only.
class Fan : public engine::Component, public physics::ContactListener {
 public:
  /// The fan's blocking collider.
  engine::Ref<physics::Collider> col;
  /// Blade and body pieces, each with a collider disabled until the break. They stay after it.
  std::vector<engine::Ref<engine::GameObject>> Parts;
  float explosionForce = 100;
  /// Set at the break, before it runs.
  bool hasExploded = false;
  /// Air-flow effect, switched off at the break.
  engine::Ref<engine::GameObject> FanParticle;
  bool haveDependentObject = false;
  bool dependentObjectParentNull = false;
  /// What the fan holds up; should carry a rigid body.
  engine::Ref<engine::GameObject> dependentObject;
  float dependentObjectDropSpeed = 2;
  bool ChangeAnim = false;
  /// A character reacting to the break: trigger "Drop".
  engine::Ref<anim::Animator> CharAnim;
  audio::ClipRef Clip;
  /// The component turning the blades, disabled at the break (the fan's ObjectRotation).
  engine::Ref<engine::Component> rotation;

  /// The break. Does not check hasExploded: contacts do.
  void Destruction();

  void OnTriggerEnter(physics::Collider& other) override;
};

}  // namespace lancer::level_objects
