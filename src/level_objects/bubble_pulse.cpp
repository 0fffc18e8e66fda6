/*
 * Runs an endless yoyo scale tween for as long as the object is enabled.
 */
#include "level_objects/bubble_pulse.h"

#include "platform/engine/transform.h"
#include "platform/tween/transform_tweens.h"

namespace lancer::level_objects {

void BubblePulse::OnEnable() {
  engine::Transform& transform = GetTransform();
  // Without this reset, an object disabled at scale 0.95 would pulse between 0.95 and the target
  // when enabled again.
  transform.SetLocalScale({1, 1, 1});
  tween_ = tween::Scale(transform, target_, halfPeriod_)
               .SetEase(tween::Ease::kInOutSine)
               .SetLoops(-1, tween::LoopType::kYoyo)
               .SetUpdate(tween::UpdateMode::kFrame, true)
               .Handle();
}

void BubblePulse::OnDisable() {
  tween::Kill(tween_);
  tween_.Reset();
}

}  // namespace lancer::level_objects
