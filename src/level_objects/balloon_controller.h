#pragma once
// The balloons carrying an enemy: when it dies they are let go and float away.

#include <vector>

#include "level_objects/balloon_release.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace lancer::physics {
class RigidBody;
}

namespace lancer::level_objects {

/// On the balloons' parent; referenced by the carried enemy's _balloonController. Main thread only.
class BalloonController : public engine::Component, public BalloonRelease {
 public:
  /// Upward impulse per balloon.
  float floatForce = 2;
  /// Bound of the random sideways impulse.
  float randomForceRange = 0.5f;
  /// The balloons, kinematic while tied.
  std::vector<engine::Ref<physics::RigidBody>> childRb;

  /// Detaches each balloon, makes it dynamic and pushes it up with a random sideways drift and spin.
  void ReleaseAllBalloons() override;
};

}  // namespace lancer::level_objects
