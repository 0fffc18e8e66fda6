/*
 * Swells and twists the eye, then shrinks it back, as one sequence held in pop_. Start saves the
 * rest pose that the other two methods write back, so it has to run before them.
 */
#include "level_objects/scared_eye_effect.h"

#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/tween/sequence.h"
#include "platform/tween/transform_tweens.h"

namespace lancer::level_objects {

void ScaredEyeEffect::Start() {
  originalScale = GetTransform().LocalScale();
  originalRotation = GetTransform().LocalRotation();
}

void ScaredEyeEffect::TriggerScaredEffect() {
  // The old pop goes first, or it would keep writing over the pose restored below.
  tween::Kill(pop_);
  engine::Transform& eye = GetTransform();
  eye.SetLocalScale(originalScale);
  eye.SetLocalRotation(originalRotation);
  tween::Sequence& pop = tween::CreateSequence(GetWorld());
  pop.Append(tween::Scale(eye, originalScale * scaleUp, duration).SetEase(tween::Ease::kOutBack));
  // Joined to the swell, so both run together; the return is appended after them, 0.5 s in all
  // with the defaults.
  pop.Join(tween::PunchRotation(eye, {0, 90, 0}, duration, 10, 1));
  pop.Append(tween::Scale(eye, originalScale, returnDuration).SetEase(tween::Ease::kInOutSine));
  pop.SetTarget(eye);
  pop_ = pop.Handle();
}

void ScaredEyeEffect::KillScaredTween() {
  tween::Kill(pop_);
  pop_.Reset();
  GetTransform().SetLocalScale(originalScale);
  GetTransform().SetLocalRotation(originalRotation);
}

}  // namespace lancer::level_objects
