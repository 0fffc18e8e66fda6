#pragma once
// A large bubble element's endless pulse.

#include "platform/engine/component.h"
#include "platform/tween/tween.h"

namespace lancer::level_objects {

/// Pulses the local scale between 1 and 0.9 every 0.3 s (in-out sine, real time) while enabled. Main
/// thread only.
class BubbleFastBig : public engine::Component {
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
