#pragma once
// One crack decal of the pool: fades its sprite out and frees itself.

#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/tween/tween.h"

namespace lancer::render {
class SpriteRenderer;
}

namespace lancer::level_objects {

/// On each crack object, next to its sprite. Main thread only.
class CrackController : public engine::Component {
 public:
  /// Length of the fade-out, seconds of game time.
  float fadeDuration = 0.2f;

  /// Fades the sprite's alpha to 0 linearly, then deactivates the crack, restores full alpha and calls
  /// `onComplete`. A fade already running is killed where it stands and replaced.
  void StartFadeOut(std::function<void()> onComplete);
  bool IsFading() const { return fade_.Get() != nullptr; }

 protected:
  void Awake() override;

 private:
  engine::Ref<render::SpriteRenderer> sprite_;
  std::function<void()> onComplete_;
  tween::TweenRef fade_;
};

}  // namespace lancer::level_objects
