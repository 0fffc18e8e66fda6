#pragma once
// The on-screen countdown of the ad-break panel: counts "AdBreak_Interstitial"."AdBreakAdTimer" seconds
// of real time, then asks the hub for the ad-break interstitial and closes the panel.

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace lancer::render {
class Image;
class Text;
}  // namespace lancer::render

namespace lancer::ads {

/// Sits on the ad-break panel object; showing the object starts the countdown, hiding it resets it.
/// Main thread only.
class AdBreakHandler : public engine::Component {
 public:
  // ---- Configured: set in the scene ----
  /// Empties over the countdown; full again when the panel is hidden.
  engine::Ref<render::Image> FillerImage;
  /// Whole seconds left.
  engine::Ref<render::Text> TimerCountNumber;

  // ---- State, seconds ----
  float timeToComplete = 0;
  float currentTime = 0;
  bool timerStarted = false;
  /// The countdown has not fired yet in this showing of the panel.
  bool showAd = true;

 protected:
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
};

}  // namespace lancer::ads
