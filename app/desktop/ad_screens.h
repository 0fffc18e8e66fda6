#pragma once
// The screens the simulated outside services would put over the game on a phone: banners and MRECs,
// full-screen interstitial, rewarded and app-open ads, toasts and the reward notice, Google's consent
// form, the in-app review sheet, and the framework's own panels (rating prompt, interstitial loading,
// ad break, no internet). Drawn from the simulations' state each frame; presses act through them.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "overlay.h"

namespace lancer::engine {
class World;
}
namespace lancer::services {
class ServiceHub;
}

namespace lancer::desktop {

/// Colours of the screens' controls.
struct AdScreenPalette {
  glm::vec4 action;  // the main button of a screen (install, consent, submit)
  glm::vec4 actionText;
  glm::vec4 secondary;  // outlined buttons and links
  glm::vec4 close;      // the close button's disc
  glm::vec4 starOn;
  glm::vec4 starOff;
  glm::vec4 toggleOn;
  glm::vec4 toggleOff;
  glm::vec4 progress;  // countdown rings and bars
};

/// The networks' own look.
AdScreenPalette StandardAdPalette();
/// Blue and orange instead of green and red hues, told apart with any colour vision.
AdScreenPalette ColourSafeAdPalette();

/// Main thread only; one per window or render. Keeps the notices it has seen (toasts, rewards) and the
/// state of the consent form's options page between frames.
class AdScreens {
 public:
  /// How long a toast or the reward notice stays up.
  static constexpr double kNoticeSeconds = 2.5;

  void SetColourSafe(bool colourSafe) { colourSafe_ = colourSafe; }
  bool ColourSafe() const { return colourSafe_; }

  /// Lays out the screens that `hub`'s simulations and `world`'s monetization objects show now over a
  /// `size` pixel target. Each press area of `overlay` acts through the simulations; it refers to the
  /// ads weakly, so a press after the ad has gone does nothing. `hub` null: only the world's panels.
  void Build(engine::World& world, services::ServiceHub* hub, glm::vec2 size, Overlay& overlay);

  /// A modal screen (full-screen ad, form, prompt, sheet, panel) was laid out in the last Build: presses
  /// outside its areas must not reach the game.
  bool Modal() const { return modal_; }

 private:
  struct Notice {
    std::string title;
    std::string text;
    double until = 0;
    bool reward = false;
  };

  void ReadRecords(services::ServiceHub& hub);
  // The screens, each drawn in its own ad_screen_*.cpp.
  void Banners(services::ServiceHub& hub, Overlay& overlay);
  void FullScreen(services::ServiceHub& hub, Overlay& overlay);
  void ConsentForm(services::ServiceHub& hub, Overlay& overlay);
  void ReviewSheet(Overlay& overlay);
  void Panels(engine::World& world, Overlay& overlay);
  void Notices(services::ServiceHub& hub, Overlay& overlay);
  bool TestMode() const;

  AdScreenPalette palette_;
  bool colourSafe_ = false;
  bool modal_ = false;
  glm::vec2 size_{0, 0};
  float dp_ = 1;  // pixels per density-independent pixel
  std::size_t recordCursor_ = 0;
  std::vector<Notice> notices_;
  bool reviewOpen_ = false;
  bool consentOptions_ = false;  // the form shows its per-purpose page
  std::array<bool, 11> purposes_{};
};

}  // namespace lancer::desktop
