#pragma once
// The ice-lock power block: it fires an ice ball at every live enemy.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/template.h"

namespace lancer::level_objects {

class Enemy;

/// On the block tagged "IceLock". The lancer calls IceLockPicked. Main thread only.
class IceLock : public engine::Component {
 public:
  /// Impulse per unit of direction given to each ice ball.
  static constexpr float kIceBallSpeed = 60;

  /// Burst effect, a child of the block, inactive until the pick-up.
  engine::Ref<engine::Transform> blastParticle;
  /// The level's enemies at the moment of the pick-up.
  std::vector<engine::Ref<Enemy>> allFreezableEnemies;
  /// The ice ball: a rigid body, a trigger collider and an IceBall.
  engine::Template iceBall;

  /// Burst; one ice ball from the block towards 3 units above each live enemy; block off.
  void IceLockPicked();
};

}  // namespace lancer::level_objects
