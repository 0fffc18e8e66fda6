#pragma once
// An exploding drum: the lancer's first touch blows it up and kills the enemies around it.

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/physics/contact_listener.h"
#include "platform/physics/layers.h"

namespace lancer::level_objects {

/// On the drum's root, next to its collider (solid or trigger). Reacts once; deactivated, never
/// destroyed. Main thread only.
class DrumBlast : public engine::Component, public physics::ContactListener {
 public:
  /// Explosion effect, detached and shown at the blast.
  engine::Ref<engine::GameObject> blastParticles;
  /// World units.
  float blastRadius = 3;
  /// Force (one physics step) given to every body in the sphere.
  float blastForce = 500;
  /// The sphere's centre lies this far above the drum.
  float blastHeightOffset = 0.5f;
  /// Layers searched by the blast.
  physics::LayerMask enemyLayer;
  /// Set before the blast runs.
  bool hasBlasted = false;

  /// The blast; does nothing once blasted.
  void Blast();

  void OnCollisionEnter(const physics::Collision& collision) override;
  void OnTriggerEnter(physics::Collider& other) override;
};

}  // namespace lancer::level_objects
