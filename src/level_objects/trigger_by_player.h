#pragma once
// A saw: it cuts every enemy it touches and, struck by the lancer, flies off still cutting.

#include "platform/engine/component.h"
#include "platform/physics/contact_listener.h"
#include "platform/physics/layers.h"

namespace lancer::level_objects {

/// On the saw's root, next to its rigid body, solid collider and cutting trigger. The cut works every
/// time; the flight happens once. Main thread only.
class TriggerByPlayer : public engine::Component, public physics::ContactListener {
 public:
  /// Layers on which contacts kill.
  physics::LayerMask enemyLayer;
  /// Set before the flight starts.
  bool hasExploded = false;
  /// Launch impulse of a struck saw.
  float explosionForce = 100;
  /// The object flies off when struck.
  bool isSaw = false;

  TriggerByPlayer();

  /// Detaches the saw and launches it mostly upwards, spinning; its sound stops, its animator 1 s later.
  void SawDestruction();
  /// Disables the saw's animator.
  void AnimatorOff();

  void OnCollisionEnter(const physics::Collision& collision) override;
  void OnTriggerEnter(physics::Collider& other) override;
};

}  // namespace lancer::level_objects
