#pragma once
// The star-rating prompt: pauses the game while shown and sends players who give enough stars into the
// platform's in-app review flow. A low rating or a completed review ends it for good ("RateNow").

#include <optional>

#include "platform/engine/component.h"
#include "platform/engine/instance.h"
#include "platform/services/review_manager.h"

namespace lancer::player_services {

/// Main thread only. The prompt panel is the first child of this component's object.
class RateUsController : public engine::Component {
 public:
  static inline engine::InstanceSlot<RateUsController> Instance;

  /// Lowest star count that leads to the review flow; set in the scene.
  int MinStarForStore = 4;

  /// Offers the prompt unless the player is done with it: pauses the game and shows the panel.
  void RateUs();
  /// The player chose `StarNum` stars.
  void RateUsStarNumberWise(int StarNum);
  /// Goes to the review flow.
  void RateUsPressed();
  /// Closes the prompt; it may be offered again.
  void CloseRateUs();

 protected:
  void Awake() override { Instance.Claim(*this); }

 private:
  engine::Routine ReviewRoutine();
  void SetPanelActive(bool active);

  std::optional<services::ReviewManager> _reviewManager;
  std::optional<services::PlayReviewInfo> _playReviewInfo;
};

}  // namespace lancer::player_services
