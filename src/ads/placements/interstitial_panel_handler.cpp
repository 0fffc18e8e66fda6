#include "ads/placements/interstitial_panel_handler.h"

#include <cmath>

#include "ads/placements/remote_values.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/render/image.h"
#include "platform/render/text.h"
#include "platform/util/text.h"

namespace lancer::ads {

void InterstitialPanelHandler::OnEnable() {
  timerStarted = true;
  // Without a hub the length stays as it was (0 at first), so the panel closes at once instead of
  // staying up with no end.
  RemoteValues* hub = RemoteValues::Instance.Get();
  if (!hub) return;
  timeToComplete = timeleft = hub->LoadRemoteValues.Interstitial_LoadingPanel.Interstitial_AdTimer;
}

void InterstitialPanelHandler::Update() {
  if (!timerStarted || !showAd) return;
  const float frame = GetWorld().GetTime().UnscaledDeltaTime();
  currentTime += frame;
  if (render::Image* image = FillerImage.Get())
    image->fillAmount(image->fillAmount() - frame / timeToComplete);
  timeleft -= frame;
  // Truncation toward zero shows "0" through the last fraction of a second; adding 0 turns -0 into 0.
  const float whole = std::trunc(timeleft) + 0.0f;
  if (whole >= 0) {
    if (render::Text* text = timerText.Get()) text->text = ShortestText(whole);
  }
  if (currentTime >= timeToComplete) {
    timerStarted = false;
    currentTime = 0;
    GetGameObject().SetActive(false);
  }
}

void InterstitialPanelHandler::OnDisable() {
  timerStarted = false;
  showAd = true;
  currentTime = 0;
  if (render::Image* image = FillerImage.Get()) image->fillAmount(1);
}

}  // namespace lancer::ads
