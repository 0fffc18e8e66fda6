#pragma once
// The first screen of the app: a progress bar, the app-open ad on every launch but the first, then the
// gameplay scene.

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace lancer::render {
class Image;
class Text;
}  // namespace lancer::render

namespace lancer::presentation {

/// Lives in the splash scene. Main thread only.
class Splash : public engine::Component {
 public:
  static constexpr const char* kGameplayScene = "Final Gameplay";
  /// Stored 1 once the first launch has passed the app-open step.
  static constexpr const char* kVeryFirstTimeKey = "VeryFirstTime";
  static constexpr float kProgressSeconds = 1.5f;

  engine::Ref<render::Image> loadingBar;
  /// Optional percentage label.
  engine::Ref<render::Text> loadingText;

  Splash();

  /// Asks for the app-open ad, except on the very first launch, which it marks as passed.
  void ShowAppOpen();

 protected:
  void Start() override;

 private:
  engine::Routine Progress();

  float time_ = 0;
};

}  // namespace lancer::presentation
