/*
 * Squashes the object's height in one write, then lets a three-part sequence bring it back to 1,
 * in 0.75 s with the default times.
 */
#include "level_objects/spring_anim.h"

#include "platform/engine/transform.h"
#include "platform/tween/sequence.h"
#include "platform/tween/transform_tweens.h"

namespace lancer::level_objects {

void springAnim::PlayAnim() {
  // The flag belongs to this method alone; calling PlaySpring directly does not change whose turn
  // it is.
  if (isplay) {
    PlaySpring();
    isplay = false;
  } else {
    isplay = true;
  }
}

void springAnim::PlaySpring() {
  engine::Transform& transform = GetTransform();
  // Read first so that x and z keep their current values.
  glm::vec3 scale = transform.LocalScale();
  scale.y = downScale;
  transform.SetLocalScale(scale);
  // A spring played again mid-way starts over from the squash.
  tween::Kill(sequence_);
  sequence_ = tween::CreateSequence(GetWorld())
                  .Append(tween::ScaleY(transform, upScale, upDuration).SetEase(upEase))
                  .Append(tween::ScaleY(transform, 0.95f, settleDuration).SetEase(settleEase))
                  .Append(tween::ScaleY(transform, 1, 0.2f).SetEase(tween::Ease::kOutQuad))
                  .SetTarget(transform)
                  .Handle();
}

}  // namespace lancer::level_objects
