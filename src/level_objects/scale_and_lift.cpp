/*
 * Builds one sequence at start and leaves it to the tween system; there is no per-frame code here.
 * The parts are joined, not appended, so their delays all count from the same moment: with the
 * defaults the lift ends at 0.3 s and the scale and fade at 0.6 s.
 */
#include "level_objects/scale_and_lift.h"

#include "platform/tween/sequence.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tweens.h"

namespace lancer::level_objects {

void ScaleAndLift::Start() {
  if (!target) target = engine::Ref<engine::Transform>(GetTransform());
  engine::Transform& moved = *target.Get();
  // Fixed once from the starting height: y 2 with a lift of 0.5 ends at 2.5.
  const float endY = moved.Position().y + liftAmount;

  tween::Sequence& sequence = tween::CreateSequence(GetWorld());
  sequence.Join(tween::MoveY(moved, endY, liftDuration).SetDelay(liftDelay).SetEase(easeType));
  sequence.Join(tween::Scale(moved, targetScale, scaleDuration).SetDelay(scaleDelay).SetEase(easeType));
  if (enableFade && spriteRenderer) {
    // Copied into the lambdas so that they use no field of this component.
    engine::Ref<render::SpriteRenderer> sprite = spriteRenderer;
    sequence.Join(tween::Alpha(
                      GetWorld(), [sprite] { return sprite->GetColor(); },
                      [sprite](glm::vec4 color) { sprite->SetColor(color); }, fadeToAlpha, fadeDuration)
                      .SetDelay(fadeDelay)
                      .SetTarget(*sprite.Get()));
  }
  sequence.SetUpdate(tween::UpdateMode::kFrame, unscaledTime);
  sequence_ = sequence.Handle();
}

}  // namespace lancer::level_objects
