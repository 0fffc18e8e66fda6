// The hub's free mode and its ad-break interstitial.

#include "ads/networks/google_admob_controller.h"
#include "ads/networks/max_mediation_controller.h"
#include "ads/placements/ad_break_panel_handler.h"
#include "ads/placements/remote_values.h"
#include "analytics/app_matrica_events.h"

namespace lancer::ads {
namespace {

using analytics::AppMatricaEvents;

}  // namespace

// Raises Is_FreeMode before testing anything, so Call_Interstitial_Ad drops its level check even
// when no ad-break timer starts here. The timer itself needs the remote AdStatus, the global
// interstitial switch and a fresh memory check to pass.
void RemoteValues::Start_FreeMode_RandomAdBreak() {
  Is_FreeMode = true;
  if (!LoadRemoteValues.AdBreak_Interstitial.AdStatus || !All_Intersitial_Status) return;
  if (!MemoryGateOpen()) return;
  if (AdBreakPanelHandler* cycle = AdBreakPanelHandler::Instance.Get()) cycle->Start_AdBreak_Timer();
}

// No gate is tested on the way out, so a cycle started earlier stops even if the remote values or
// memory have changed since.
void RemoteValues::Stop_FreeMode_RandomAdBreak() {
  Is_FreeMode = false;
  if (AdBreakPanelHandler* cycle = AdBreakPanelHandler::Instance.Get()) cycle->Stop_AdBreak_Timer();
}

void RemoteValues::ShowAdBreakInterstitial_Ad() {
  const remote_config::AdBreakInterstitial& adBreak = LoadRemoteValues.AdBreak_Interstitial;
  // Switched off: the cycle stays paused until something restarts it.
  if (!adBreak.AdStatus) return;
  // A closed memory gate skips the ad alone; the reset at the end still runs, so one failed check
  // does not end the cycle.
  if (MemoryGateOpen()) {
    if (adBreak.AdType == "Admob") {
      if (GoogleAdMobController* admob = AdmobManager.Get()) {
        admob->ShowInterstitialAd();
        // Logged once the controller has been asked, whatever comes of the request; with no
        // controller, nothing is logged.
        AppMatricaEvents::Log_AppMatrica_Ad_Event(GetWorld(), AppMatricaEvents::AdFormat::Admob_Interstitial,
                                                  "AdBreak_Interstitial");
      }
    } else if (MaxMediationController* max = MAXManager.Get()) {
      max->ShowInterstitial();
      AppMatricaEvents::Log_AppMatrica_Ad_Event(GetWorld(), AppMatricaEvents::AdFormat::Max_Interstitial,
                                                "AdBreak_Interstitial");
    }
  }
  // Whatever happened above, the next break is timed from now.
  if (AdBreakPanelHandler* cycle = AdBreakPanelHandler::Instance.Get()) {
    cycle->AutoAdShow = true;
    cycle->currentTimeAdBreak = 0;
  }
}

}  // namespace lancer::ads
