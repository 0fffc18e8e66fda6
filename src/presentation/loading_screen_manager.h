#pragma once
// The restart's loading screen: a square banner and a progress bar for two seconds, then the reload.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace lancer::render {
class Image;
class Text;
}  // namespace lancer::render

namespace lancer::presentation {

/// Lives in the gameplay scene. Main thread only.
class LoadingScreenManager : public engine::Component {
 public:
  static constexpr float kProgressSeconds = 2;

  /// The loading screen, inactive until used.
  engine::Ref<engine::GameObject> loadingScreen;
  /// Optional percentage label.
  engine::Ref<render::Text> loadingText;
  engine::Ref<render::Image> loadingBar;

  /// Shows the loading screen with its square banner, then loads `sceneName` as the only scene.
  void LoadScene(const std::string& sceneName);

 private:
  engine::Routine Loading(std::string sceneName);

  float time_ = 0;
};

}  // namespace lancer::presentation
