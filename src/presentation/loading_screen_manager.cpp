/*
 * Covers a reload: the screen goes up, then a routine fills the bar, hides the banner and finally
 * requests the scene.
 */
#include "presentation/loading_screen_manager.h"

#include "ads/placements/remote_values.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "presentation/progress_bar.h"

namespace lancer::presentation {

void LoadingScreenManager::LoadScene(const std::string& sceneName) {
  if (ads::RemoteValues* hub = ads::RemoteValues::Instance.Get()) hub->Show_LoadingScreen_SquareBanner_Ad();
  if (engine::GameObject* screen = loadingScreen.Get()) screen->SetActive(true);
  StartRoutine("Loading", Loading(sceneName));
}

// Takes the name by value: the routine resumes after the caller has returned, when a reference to
// the caller's string could dangle.
engine::Routine LoadingScreenManager::Loading(std::string sceneName) {
  co_await FillProgress(GetWorld(), kProgressSeconds, loadingBar, loadingText, time_);
  if (ads::RemoteValues* hub = ads::RemoteValues::Instance.Get()) hub->Hide_All_SquareBanner_Ad();
  co_await engine::WaitForSecondsRealtime(0.1);
  GetWorld().LoadSceneAsync(sceneName);
}

}  // namespace lancer::presentation
