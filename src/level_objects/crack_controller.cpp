/*
 * Fades a crack's sprite to transparent, then deactivates the object and makes it ready for reuse.
 * A crack without a sprite runs an empty tween of the same length, so the caller's callback still
 * comes after the same delay.
 */
#include "level_objects/crack_controller.h"

#include "platform/engine/game_object.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tweens.h"

namespace lancer::level_objects {

void CrackController::Awake() {
  if (auto* sprite = GetComponent<render::SpriteRenderer>())
    sprite_ = engine::Ref<render::SpriteRenderer>(*sprite);
}

void CrackController::StartFadeOut(std::function<void()> onComplete) {
  if (tween::Tween* running = fade_.Get()) running->Kill();
  // Overwrites any callback still waiting from a replaced fade, so that earlier callback is not
  // called.
  onComplete_ = std::move(onComplete);
  auto finish = [this] {
    GetGameObject().SetActive(false);
    if (render::SpriteRenderer* sprite = sprite_.Get()) {
      render::Color color = sprite->GetColor();
      // The object is already inactive here, so the crack does not flash back at full alpha.
      color.a = 1;
      sprite->SetColor(color);
    }
    // Moved out and cleared before the call, so a callback that starts another fade can store its
    // own callback without losing it.
    std::function<void()> action = std::move(onComplete_);
    onComplete_ = nullptr;
    if (action) action();
  };
  render::SpriteRenderer* sprite = sprite_.Get();
  if (!sprite) {
    // Nothing to fade: the crack still frees itself after the fade's time.
    fade_ = tween::To(
                GetWorld(), [] { return 0.0f; }, [](float) {}, 0.0f, fadeDuration)
                .SetTarget(*this)
                .OnComplete(finish)
                .Handle();
    return;
  }
  fade_ = tween::Alpha(
              GetWorld(), [sprite] { return sprite->GetColor(); },
              [sprite](glm::vec4 color) { sprite->SetColor(color); }, 0.0f, fadeDuration)
              .SetEase(tween::Ease::kLinear)
              .SetTarget(*sprite)
              .OnComplete(finish)
              .Handle();
}

}  // namespace lancer::level_objects
