/*
 * Starts the large bubble's scale pulse on enable, then kills it and drops the handle on disable.
 */
#include "level_objects/bubble_fast_big.h"

#include "level_objects/bubble_pulse.h"

namespace lancer::level_objects {

void BubbleFastBig::OnEnable() {
  tween_ = StartBubblePulse(GetTransform(), 0.9f, 0.3f);
}

void BubbleFastBig::OnDisable() {
  tween::Kill(tween_);
  tween_.Reset();
}

}  // namespace lancer::level_objects
