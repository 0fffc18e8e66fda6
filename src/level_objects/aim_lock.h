#pragma once
// The aim-lock power block: every live enemy gets a target marker.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/template.h"

namespace lancer::level_objects {

class Enemy;

/// On the block tagged "AimLock". The lancer calls AimLockPicked. Main thread only.
class AimLock : public engine::Component {
 public:
  /// Burst effect, a child of the block, inactive until the pick-up.
  engine::Ref<engine::Transform> blastParticle;
  /// Target marker put on each live enemy.
  engine::Template aimSprite;
  /// The level's enemies at the moment of the pick-up.
  std::vector<engine::Ref<Enemy>> allAimableEnemies;

  /// Burst; a marker at (x, y + 2, -7) of each live enemy, its child and its aimSprite; block off.
  void AimLockPicked();
};

}  // namespace lancer::level_objects
