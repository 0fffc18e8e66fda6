#pragma once
// Contact messages. A component that wants them inherits ContactListener next to engine::Component.

#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/ref.h"

namespace lancer::physics {

class Collider;
class RigidBody;

/// One point of a solid contact, in world space.
struct ContactPoint {
  glm::vec3 point{0};
  /// Unit normal pointing from the other collider towards the receiver's collider.
  glm::vec3 normal{0};
  /// Negative when penetrating, in world units.
  float separation = 0;
};

/// What a receiver learns about a solid contact. Valid during the call; keep the Refs, not the struct.
struct Collision {
  engine::Ref<Collider> collider;    // the other collider
  engine::Ref<RigidBody> rigidBody;  // the other collider's body, none for a static collider
  engine::Ref<Collider> own;         // the receiver's collider in this contact
  /// Velocity of the receiver's body minus the other's, before the step that made the contact (m/s).
  glm::vec3 relativeVelocity{0};
  std::vector<ContactPoint> contacts;
};

/// Receives contact messages for colliders on its own object, and for the colliders attached to a rigid
/// body on its object. Called by PhysicsWorld in the fixed step, after the physics step, main thread.
///
/// Triggers: enter, then stay on every further fixed step while overlapping, then exit when they part.
/// Messages need one side to be a trigger and one side to have a rigid body (kinematic counts).
/// Solids: enter when two solid colliders start touching and one of them has a non-kinematic body, exit
/// when they part. A pair that turns from solid to trigger or back (SetTrigger) exits as the one kind and
/// enters as the other in the same step.
/// A collider moved by code (kinematic body, or a dynamic body whose transform code set) is swept along
/// its path within the step: what it crossed and left within the step gets enter and exit there, and
/// everything new is reported in path order.
/// A collider that stops being live (disabled, object deactivated or destroyed) ends its contacts
/// silently: neither side gets an exit message for them; if it comes back while still overlapping, its
/// contacts start again with enter. Only live components receive messages. Callbacks may destroy,
/// disable or create anything; messages of a contact whose collider stopped being live are dropped.
class ContactListener {
 public:
  virtual ~ContactListener() = default;

  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
};

}  // namespace lancer::physics
