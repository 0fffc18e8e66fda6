#pragma once
// The ice block around a frozen enemy: struck by the lancer, the enemy dies and the ice shatters.

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/physics/contact_listener.h"

namespace lancer::level_objects {

class Enemy;

/// On the ice block, which is its enemy's FrozenMesh. Reacts once. Main thread only.
class IceBreak : public engine::Component, public physics::ContactListener {
 public:
  /// The enemy inside this block.
  engine::Ref<Enemy> FreezedEnemy;
  /// Shards; destroyed partDestroyDelay after the break.
  std::vector<engine::Ref<engine::Transform>> Childs;
  float explosionForce = 100;
  /// Seconds.
  float partDestroyDelay = 5;
  bool doChildParentNull = false;
  /// Set at the break, before it runs.
  bool hasExploded = false;
  audio::ClipRef Clip;

  /// Kills the frozen enemy first (it may end the level), then shatters.
  void Destruction();

  void OnCollisionEnter(const physics::Collision& collision) override;
};

}  // namespace lancer::level_objects
