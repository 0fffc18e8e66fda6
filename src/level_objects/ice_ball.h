#pragma once
// The ice ball an ice-lock block fires at each enemy; it freezes what it touches.

#include "platform/engine/component.h"
#include "platform/physics/contact_listener.h"
#include "platform/physics/layers.h"

namespace lancer::level_objects {

/// On the ice ball's root, beside its rigid body and trigger collider. It keeps flying, freezing, until
/// 0.3 s after its first contact on the enemy layer, then turns itself off. Main thread only.
class IceBall : public engine::Component, public physics::ContactListener {
 public:
  /// Seconds between the first counted contact and switching off.
  static constexpr float kOffDelay = 0.3f;

  /// Layers on which contacts count.
  physics::LayerMask enemyLayer;

  IceBall();

  /// Deactivates the ball.
  void oFF();

  void OnTriggerEnter(physics::Collider& other) override;
};

}  // namespace lancer::level_objects
