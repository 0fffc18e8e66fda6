/*
 * Pauses the game behind a star prompt and sets the time scale back to 1 on each way out: a low
 * rating, a press or a close. RateUs does nothing once the RateNow key is non-zero; a low rating
 * writes it at once, a press only after the review launch ends without error.
 */
#include "services/rate_us_controller.h"

#include "platform/engine/world.h"
#include "platform/services/service_hub.h"
#include "platform/store/prefs_store.h"

namespace lancer::player_services {
namespace {

constexpr const char* kRateNowKey = "RateNow";

}  // namespace

void RateUsController::SetPanelActive(bool active) {
  engine::Transform& transform = GetTransform();
  if (transform.ChildCount() > 0) transform.Child(0).GetGameObject().SetActive(active);
}

void RateUsController::RateUs() {
  if (GetWorld().Prefs().GetInt(kRateNowKey, 0) != 0) return;
  GetWorld().GetTime().SetTimeScale(0);
  SetPanelActive(true);
}

void RateUsController::RateUsStarNumberWise(int StarNum) {
  // With the default minimum of 4, a 4 starts the review flow, while a 3 records the prompt as
  // done and closes it.
  if (StarNum >= MinStarForStore) {
    RateUsPressed();
    return;
  }
  GetWorld().GetTime().SetTimeScale(1);
  GetWorld().Prefs().SetInt(kRateNowKey, 1);
  CloseRateUs();
}

void RateUsController::RateUsPressed() {
  GetWorld().GetTime().SetTimeScale(1);
  StartRoutine("ReviewRoutine", ReviewRoutine());
  SetPanelActive(false);
}

void RateUsController::CloseRateUs() {
  GetWorld().GetTime().SetTimeScale(1);
  SetPanelActive(false);
}

engine::Routine RateUsController::ReviewRoutine() {
  services::ServiceHub& hub = GetWorld().GetSystem<services::ServiceHub>();
  if (hub.Profile().platform != "Android") co_return;
  _reviewManager.emplace(hub);
  const services::ReviewOperation request = _reviewManager->RequestReviewFlow();
  co_await engine::WaitFor(request.Operation());
  // Each early return leaves RateNow unset, so RateUs can offer the prompt again.
  if (!request.Error().empty()) co_return;
  _playReviewInfo = request.Info();
  const services::ReviewOperation launch = _reviewManager->LaunchReviewFlow(*_playReviewInfo);
  co_await engine::WaitFor(launch.Operation());
  _playReviewInfo.reset();
  if (!launch.Error().empty()) co_return;
  GetWorld().GetTime().SetTimeScale(1);
  GetWorld().Prefs().SetInt(kRateNowKey, 1);
}

}  // namespace lancer::player_services
