#pragma once
// The pulse shared by the two bubble elements.

#include "platform/engine/transform.h"
#include "platform/tween/tween.h"

namespace lancer::level_objects {

/// Resets `transform` to unit scale and starts an endless yoyo of its uniform scale to `target` and back,
/// `halfPeriod` seconds each way, in-out sine, on real time. Main thread only.
tween::TweenRef StartBubblePulse(engine::Transform& transform, float target, float halfPeriod);

}  // namespace lancer::level_objects
