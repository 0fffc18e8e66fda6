/*
 * Starts a bubble's scale pulse on enable, then kills it and drops the handle on disable.
 */
#include "level_objects/bubble_fast.h"

#include "level_objects/bubble_pulse.h"

namespace lancer::level_objects {

void BubbleFast::OnEnable() {
  tween_ = StartBubblePulse(GetTransform(), 0.98f, 0.2f);
}

void BubbleFast::OnDisable() {
  tween::Kill(tween_);
  tween_.Reset();
}

}  // namespace lancer::level_objects
