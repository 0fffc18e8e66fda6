#pragma once
// A spring that squashes and bounces back up, played from animation events.

#include "platform/engine/component.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"

namespace lancer::level_objects {

/// Animates the object's local y scale. Main thread only.
class springAnim : public engine::Component {
 public:
  /// Local y scale the spring starts from.
  float downScale = 0.7f;
  /// Local y scale at the top of the rise.
  float upScale = 1;
  /// Seconds of the rise, then of the settle to 0.95.
  float upDuration = 0.15f;
  float settleDuration = 0.4f;
  tween::Ease upEase = tween::Ease::kOutBack;
  tween::Ease settleEase = tween::Ease::kOutBounce;

  /// Plays the spring on every second call (the first call only arms it).
  void PlayAnim();
  /// Squashes to `downScale` at once, then rises to `upScale`, settles to 0.95 and ends at 1 (0.2 s,
  /// out-quad), in game time.
  void PlaySpring();
  /// The running spring sequence; none when idle.
  const tween::TweenRef& Spring() const { return sequence_; }

 private:
  bool isplay = false;
  tween::TweenRef sequence_;
};

}  // namespace lancer::level_objects
