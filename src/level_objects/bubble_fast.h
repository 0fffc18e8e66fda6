#pragma once
// A small bubble element's endless pulse.

#include "platform/engine/component.h"
#include "platform/tween/tween.h"

namespace lancer::level_objects {

/// Pulses the local scale between 1 and 0.98 every 0.2 s (in-out sine, real time, so slow motion and the
/// pause leave it alone) while enabled. Main thread only.
class BubbleFast : public engine::Component {
 public:
  /// The running pulse; none while disabled.
  const tween::TweenRef& Pulse() const { return tween_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  tween::TweenRef tween_;
};

}  // namespace lancer::level_objects
