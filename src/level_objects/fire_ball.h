#pragma once
// The fireball an enemy killed by fire throws at each other enemy; it burns the first one it touches.

#include "platform/engine/component.h"
#include "platform/physics/contact_listener.h"
#include "platform/physics/layers.h"

namespace lancer::level_objects {

/// On the fireball's root, beside its rigid body and trigger collider. Main thread only.
class FireBall : public engine::Component, public physics::ContactListener {
 public:
  /// Layers on which contacts count.
  physics::LayerMask enemyLayer;

  void OnTriggerEnter(physics::Collider& other) override;
};

}  // namespace lancer::level_objects
