#pragma once
// The endless pulse shared by the bubble elements.

#include "platform/engine/component.h"
#include "platform/tween/tween.h"

namespace lancer::level_objects {

/// While enabled, pulses the object's uniform local scale from 1 to a target and back without end
/// (in-out sine, on real time, so slow motion and the pause leave it alone); enabling resets the scale
/// to 1, disabling kills the pulse where it stands. Main thread only.
class BubblePulse : public engine::Component {
 public:
  /// The running pulse; none while disabled.
  const tween::TweenRef& Pulse() const { return tween_; }

 protected:
  /// `target`: uniform scale at the far end; `halfPeriod`: seconds each way.
  BubblePulse(float target, float halfPeriod) : target_(target), halfPeriod_(halfPeriod) {}
  void OnEnable() override;
  void OnDisable() override;

 private:
  float target_;
  float halfPeriod_;
  tween::TweenRef tween_;
};

}  // namespace lancer::level_objects
