#include "level_objects/bubble_pulse.h"

#include "platform/tween/transform_tweens.h"

namespace lancer::level_objects {

tween::TweenRef StartBubblePulse(engine::Transform& transform, float target, float halfPeriod) {
  transform.SetLocalScale({1, 1, 1});
  return tween::Scale(transform, target, halfPeriod)
      .SetEase(tween::Ease::kInOutSine)
      .SetLoops(-1, tween::LoopType::kYoyo)
      .SetUpdate(tween::UpdateMode::kFrame, true)
      .Handle();
}

}  // namespace lancer::level_objects
