#pragma once
// A breakable box or wall: struck by the lancer, it hides its whole look and its pieces fly apart.

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/physics/contact_listener.h"

namespace lancer::render {
class MeshRenderer;
}
namespace lancer::physics {
class Collider;
}

namespace lancer::level_objects {

/// On the breakable object's root, next to its collider (solid or trigger). Reacts once. Main thread only.
class ActivateDestruction : public engine::Component, public physics::ContactListener {
 public:
  /// The pieces, inactive or hidden until the break; destroyed partDestroyDelay after it.
  std::vector<engine::Ref<engine::Transform>> Childs;
  /// The whole object's look, hidden at the break.
  engine::Ref<render::MeshRenderer> mr;
  /// The whole object's collider, disabled at the break.
  engine::Ref<physics::Collider> col;
  float explosionForce = 100;
  /// Seconds.
  float partDestroyDelay = 5;
  bool doChildParentNull = false;
  /// Set at the break, before it runs.
  bool hasExploded = false;
  bool haveDependentObject = false;
  bool dependentObjectParentNull = false;
  /// The object resting on this one; should carry a rigid body.
  engine::Ref<engine::GameObject> dependentObject;
  /// Downward impulse given to it.
  float dependentObjectDropSpeed = 2;
  /// Break sound.
  audio::ClipRef Clip;

  /// The break. Does not check hasExploded: contacts do.
  void Destruction();

  void OnCollisionEnter(const physics::Collision& collision) override;
  void OnTriggerEnter(physics::Collider& other) override;
};

}  // namespace lancer::level_objects
