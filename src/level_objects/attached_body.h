#pragma once
// Marks one body part of an enemy: the physics body a lancer's joint ties to.

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace lancer::physics {
class RigidBody;
}

namespace lancer::level_objects {

/// On every object of an enemy's hideObj. Main thread only.
class AttachedBody : public engine::Component {
 public:
  /// That part's rigid body.
  engine::Ref<physics::RigidBody> body;
  /// A hit here is a head shot.
  bool isHead = false;
};

}  // namespace lancer::level_objects
