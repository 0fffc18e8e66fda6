#pragma once
// The countdown on the interstitial loading panel: while the panel is shown it empties its image and
// counts whole seconds down on real time, and hides the panel when the time is up.

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace lancer::render {
class Image;
class Text;
}  // namespace lancer::render

namespace lancer::ads {

/// Sits on the loading panel object; showing the object starts the countdown, hiding it resets it. The
/// length is "Interstitial_LoadingPanel"."Interstitial_AdTimer" of the hub's document, read at each
/// showing. Runs on real time, so slow motion and a paused game do not hold the panel. Main thread only.
class InterstitialPanelHandler : public engine::Component {
 public:
  // ---- Configured: set in the scene ----
  /// Empties over the countdown; full again when the panel is hidden.
  engine::Ref<render::Image> FillerImage;
  /// Whole seconds left.
  engine::Ref<render::Text> timerText;

  // ---- State, seconds ----
  float timeToComplete = 0;
  float timeleft = 0;
  float currentTime = 0;
  bool timerStarted = false;
  /// Second run condition; set again whenever the panel is hidden.
  bool showAd = true;

 protected:
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
};

}  // namespace lancer::ads
