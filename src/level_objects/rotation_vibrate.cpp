/*
 * Loops a punch tween on the local rotation until told to stop. Awake saves the rest rotation that
 * both other methods return to, so it has to run before them.
 */
#include "level_objects/rotation_vibrate.h"

#include "platform/engine/transform.h"
#include "platform/tween/transform_tweens.h"

namespace lancer::level_objects {

void RotationVibrate::Awake() {
  _originalRotation = GetTransform().LocalRotation();
}

void RotationVibrate::StartVibrate() {
  if (tween::IsActive(tween_)) {
    tween::Kill(tween_);
    // Killing leaves the part mid-swing; the new punch must begin from rest.
    GetTransform().SetLocalRotation(_originalRotation);
  }
  tween_ = tween::PunchRotation(GetTransform(), punchStrength, duration, vibrato, elasticity)
               .SetLoops(-1, tween::LoopType::kRestart)
               .SetEase(tween::Ease::kLinear)
               .Handle();
}

void RotationVibrate::StopVibrate() {
  if (tween::IsActive(tween_)) tween::Kill(tween_);
  // Drops the handle so Trembling() no longer refers to the killed tween.
  tween_.Reset();
  GetTransform().SetLocalRotation(_originalRotation);
}

}  // namespace lancer::level_objects
