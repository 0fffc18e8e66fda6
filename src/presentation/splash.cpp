/*
 * Runs two separate timelines from Start: the progress routine, which ends by loading the gameplay
 * scene, and a call after one second for the ad step, normally while the bar is still filling.
 */
#include "presentation/splash.h"

#include "ads/placements/remote_values.h"
#include "platform/engine/world.h"
#include "platform/store/prefs_store.h"
#include "presentation/progress_bar.h"

namespace lancer::presentation {

Splash::Splash() { BindMethod("ShowAppOpen", &Splash::ShowAppOpen); }

void Splash::Start() {
  GetWorld().GetTime().SetTargetFrameRate(60);
  StartRoutine("Progress", Progress());
  Invoke("ShowAppOpen", 1);
}

void Splash::ShowAppOpen() {
  store::PrefsStore& prefs = GetWorld().Prefs();
  // A missing key reads as 0, so the first launch only stores the mark and the second asks for the
  // ad.
  if (prefs.GetInt(kVeryFirstTimeKey, 0) == 1) {
    if (ads::RemoteValues* hub = ads::RemoteValues::Instance.Get()) hub->PrivacyPolicy_AppOpen_Ad();
    return;
  }
  prefs.SetInt(kVeryFirstTimeKey, 1);
  prefs.Flush();
}

engine::Routine Splash::Progress() {
  co_await FillProgress(GetWorld(), kProgressSeconds, loadingBar, loadingText, time_);
  co_await engine::WaitForSecondsRealtime(0.1);
  GetWorld().LoadSceneAsync(kGameplayScene);
}

}  // namespace lancer::presentation
