#include "ads/placements/ad_break_panel_handler.h"

#include "ads/placements/remote_values.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace lancer::ads {

void AdBreakPanelHandler::Start() {
  CanShowAd = false;
  // The loading panel's length, not the break interval: Start_AdBreak_Timer sets the interval.
  if (RemoteValues* hub = RemoteValues::Instance.Get())
    timeToCompleteAdBreak = hub->LoadRemoteValues.Interstitial_LoadingPanel.Interstitial_AdTimer;
}

void AdBreakPanelHandler::Update() {
  if (!timerStartedAdBreak || !AutoAdShow || !CanShowAd) return;
  RemoteValues* hub = RemoteValues::Instance.Get();
  // Switching the break off in the document pauses the count; it resumes where it was.
  if (!hub || !hub->LoadRemoteValues.AdBreak_Interstitial.AdStatus) return;
  currentTimeAdBreak += GetWorld().GetTime().UnscaledDeltaTime();
  if (currentTimeAdBreak >= timeToCompleteAdBreak) {
    AutoAdShow = false;
    currentTimeAdBreak = 0;
    if (engine::GameObject* panel = AdBreakPanel.Get()) panel->SetActive(true);
  }
}

void AdBreakPanelHandler::Start_AdBreak_Timer() {
  AutoAdShow = true;
  CanShowAd = true;
  timerStartedAdBreak = true;
  if (RemoteValues* hub = RemoteValues::Instance.Get())
    timeToCompleteAdBreak = hub->LoadRemoteValues.AdBreak_Interstitial.AdBreakPanelTimer;
}

void AdBreakPanelHandler::Stop_AdBreak_Timer() {
  AutoAdShow = false;
  CanShowAd = false;
  timerStartedAdBreak = false;
}

void AdBreakPanelHandler::ResetTimerAdBreak() {
  AutoAdShow = true;
  currentTimeAdBreak = 0;
}

}  // namespace lancer::ads
