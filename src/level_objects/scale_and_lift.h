#pragma once
// A pop-up (a score, a word of praise) that rises, grows and fades once when it appears.

#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"

namespace lancer::level_objects {

/// Runs one sequence when it starts: the target rises by `liftAmount`, scales to `targetScale` and, with
/// `enableFade` and a sprite, fades to `fadeToAlpha`, each part after its own delay. Main thread only.
class ScaleAndLift : public engine::Component {
 public:
  /// The object animated; this object when not authored.
  engine::Ref<engine::Transform> target;
  engine::Ref<render::SpriteRenderer> spriteRenderer;
  glm::vec3 targetScale{1.2f, 1.2f, 1.2f};
  /// Seconds.
  float scaleDuration = 0.3f;
  float scaleDelay = 0.3f;
  /// World units of rise.
  float liftAmount = 0.5f;
  float liftDuration = 0.3f;
  float liftDelay = 0;
  tween::Ease easeType = tween::Ease::kOutBack;
  /// Runs on real time (through slow motion and the pause).
  bool unscaledTime = false;
  bool enableFade = true;
  float fadeToAlpha = 0;
  float fadeDuration = 0.3f;
  float fadeDelay = 0.3f;

  /// The running sequence; none before Start and once it ends.
  const tween::TweenRef& PopUp() const { return sequence_; }

 protected:
  void Start() override;

 private:
  tween::TweenRef sequence_;
};

}  // namespace lancer::level_objects
