#pragma once
// What an enemy asks of the balloons that hold it up.

namespace lancer::level_objects {

/// Implemented by the balloon component referenced by Enemy::_balloonController. Main thread only.
class BalloonRelease {
 public:
  virtual ~BalloonRelease() = default;
  /// Lets every balloon float away.
  virtual void ReleaseAllBalloons() = 0;
};

}  // namespace lancer::level_objects
