/*
 * Advances a clock by unscaled frame time, updating the number and image until the limit, then
 * asks the hub for the ad and deactivates the object. Firing clears showAd, which holds off
 * further counting until OnDisable sets it again and resets the clock and image.
 */
#include "ads/placements/ad_break_handler.h"

#include <cmath>

#include "ads/placements/remote_values.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/render/image.h"
#include "platform/render/text.h"
#include "platform/util/text.h"

namespace lancer::ads {

void AdBreakHandler::OnEnable() {
  timerStarted = true;
  if (RemoteValues* hub = RemoteValues::Instance.Get())
    timeToComplete = hub->LoadRemoteValues.AdBreak_Interstitial.AdBreakAdTimer;
}

void AdBreakHandler::Update() {
  if (!timerStarted || !showAd) return;
  const float frame = GetWorld().GetTime().UnscaledDeltaTime();
  currentTime += frame;
  // With a length of 5, 1.7 seconds elapsed shows 5 - 1 = 4, and 4.9 still shows 1.
  if (render::Text* text = TimerCountNumber.Get()) {
    // Whole seconds of each, then the difference; in floats, so a wild document value cannot overflow.
    text->text = ShortestText(std::trunc(timeToComplete) - std::trunc(currentTime) + 0.0f);
  }
  if (render::Image* image = FillerImage.Get())
    image->fillAmount(image->fillAmount() - frame / timeToComplete);
  if (currentTime >= timeToComplete) {
    showAd = false;
    currentTime = 0;
    if (RemoteValues* hub = RemoteValues::Instance.Get()) hub->ShowAdBreakInterstitial_Ad();
    GetGameObject().SetActive(false);
  }
}

void AdBreakHandler::OnDisable() {
  showAd = true;
  currentTime = 0;
  if (render::Image* image = FillerImage.Get()) image->fillAmount(1);
}

}  // namespace lancer::ads
