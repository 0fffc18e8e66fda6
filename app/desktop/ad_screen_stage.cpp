/*
 * Boots a world into a level and drives it, frame by frame in simulated time, to the moment a
 * named ad screen is up. The name is checked and the boot profile adjusted before the boot; after
 * it, one branch per screen triggers the ad, form or panel through the service hub or the
 * framework's instances. Most branches then step until a condition holds or a time limit passes,
 * and may run a little longer so the picture shows the screen under way. AdMob ads and banner
 * views are put into the caller's list, which keeps them alive after the call returns.
 */
#include "ad_screen_stage.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "ads/networks/interstitial_ad_handler.h"
#include "ads/placements/ad_break_panel_handler.h"
#include "ads/placements/remote_values.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/services/admob_sdk.h"
#include "platform/services/android_bridge.h"
#include "platform/services/max_sdk.h"
#include "platform/services/service_hub.h"
#include "services/rate_us_controller.h"

namespace lancer::desktop {
namespace {

// Length of one step in seconds. The waits here count in these steps, not in real time.
constexpr double kFrame = 1.0 / 60;
// Google's published test ad units.
constexpr const char* kTestBanner = "ca-app-pub-3940256099942544/6300978111";
constexpr const char* kTestInterstitial = "ca-app-pub-3940256099942544/1033173712";
constexpr const char* kTestRewarded = "ca-app-pub-3940256099942544/5224354917";
constexpr const char* kTestAppOpen = "ca-app-pub-3940256099942544/9257395921";

// Steps whole frames until the sum reaches `seconds`, so the world may run up to about a frame
// longer.
void Run(engine::World& world, double seconds) {
  for (double t = 0; t < seconds; t += kFrame) world.StepFrame(kFrame);
}

// Steps until `done` holds, at most `seconds`.
void RunUntil(engine::World& world, double seconds, const std::function<bool()>& done) {
  // The condition is tested before each step, so nothing runs if it already holds. Reaching the
  // limit ends the wait quietly, and the caller isn't told which of the two happened.
  for (double t = 0; t < seconds && !done(); t += kFrame) world.StepFrame(kFrame);
}

}  // namespace

// Built on the first call and kept for the life of the program, so the reference stays valid. It
// is also the list that names are checked against: a new screen needs an entry here as well as a
// branch in StageAdScreen.
const std::vector<std::string>& AdScreenNames() {
  static const std::vector<std::string> names = {"banner",           "mrec",        "interstitial",
                                                 "rewarded",         "reward",      "app-open",
                                                 "max-interstitial", "consent",     "consent-options",
                                                 "rating",           "review",      "loading",
                                                 "ad-break",         "no-internet", "toast"};
  return names;
}

bool PrepareAdScreenBoot(const std::string& name, content::GameBoot& boot) {
  // An unknown name is turned away before the boot is touched.
  if (std::find(AdScreenNames().begin(), AdScreenNames().end(), name) == AdScreenNames().end()) return false;
  if (name == "consent" || name == "consent-options") {
    boot.profile.consent.answerMode = "scripted";
    boot.profile.consent.answeredBefore = false;
  }
  if (name == "no-internet") boot.profile.connectivity.status = "no-dns";
  // Short enough for the ad to run its full length within the 2.5 s that StageAdScreen steps for
  // this screen.
  if (name == "reward") boot.profile.admob.rewarded.displaySeconds = 2;
  return true;
}

// The boot is taken by value, so the changes for the screen stay in this copy. Besides an unknown
// name, false is also returned when the object a screen needs isn't there; by then the world has
// been booted.
bool StageAdScreen(engine::World& world, content::GameBoot boot, const std::string& name,
                   std::vector<std::shared_ptr<void>>& keep) {
  // Has to come before the boot, which is handed the profile changed here.
  if (!PrepareAdScreenBoot(name, boot)) return false;
  content::BootIntoLevel(world, boot, 0, 30);
  services::ServiceHub& hub = world.GetSystem<services::ServiceHub>();
  services::AdMobSdk& admob = hub.AdMob();
  if (name == "banner") {
    auto view =
        admob.CreateBannerView(kTestBanner, services::AdSize::Banner(), services::AdPosition::kBottom);
    view->LoadAd({});
    // Without this the view would have no owner once the branch ends.
    keep.push_back(view);
    RunUntil(world, 3, [&] { return view->IsLoaded(); });
  } else if (name == "mrec") {
    hub.Max().CreateMRec("mrec-unit-7f3a", services::MaxAdViewPosition::kCentered);
    hub.Max().ShowAdView("mrec-unit-7f3a");
    // The view is looked up by its unit on each step and may not be there yet, so null is tested
    // before `loaded`.
    RunUntil(world, 3, [&] {
      auto view = hub.Max().AdView("mrec-unit-7f3a");
      return view && view->loaded;
    });
    Run(world, 0.1);
  } else if (name == "interstitial" || name == "app-open") {
    // Generic over the ad's type, so that interstitial and app-open loads can share it. A failed
    // load leaves `keep` alone and the wait below runs to its limit. On success the ad is stored
    // before it is shown, so it has an owner by then.
    auto show = [&keep](auto ad, std::optional<services::AdError> error) {
      if (error || !ad) return;
      keep.push_back(ad);
      ad->Show();
    };
    if (name == "interstitial") {
      admob.LoadInterstitialAd(kTestInterstitial, {}, show);
    } else {
      admob.LoadAppOpenAd(kTestAppOpen, {}, show);
    }
    RunUntil(world, 4, [&] { return admob.AdOnScreen() != nullptr; });
    Run(world, 1);
  } else if (name == "rewarded" || name == "reward") {
    admob.LoadRewardedAd(kTestRewarded, {}, [&keep](std::shared_ptr<services::RewardedAd> ad, auto error) {
      if (error || !ad) return;
      keep.push_back(ad);
      ad->Show(nullptr);
    });
    RunUntil(world, 4, [&] { return admob.AdOnScreen() != nullptr; });
    // For "reward" the ad is 2 s long and 2.5 s pass, so the picture falls after its end. For
    // "rewarded" the picture is taken 4 s in, with the length left as the profile has it.
    Run(world, name == "reward" ? 2.5 : 4);
  } else if (name == "max-interstitial") {
    hub.Max().LoadInterstitial("max-inter-91c2");
    // Loading takes simulated time, so frames have to run between the load and the show.
    RunUntil(world, 4, [&] { return hub.Max().IsAdReady("max-inter-91c2"); });
    hub.Max().ShowAd("max-inter-91c2", "Level_End");
    RunUntil(world, 1, [&] { return hub.Max().AdOnScreen().has_value(); });
    Run(world, 1);
  } else if (name == "consent" || name == "consent-options") {
    RunUntil(world, 10, [&] { return admob.Consent().FormWaitingForAnswer(); });
  } else if (name == "rating" || name == "review") {
    player_services::RateUsController* rate = player_services::RateUsController::Instance.Get();
    if (!rate) return false;
    rate->RateUs();
    // One frame after the request lets the prompt take effect before it is drawn or a star is
    // chosen.
    world.StepFrame(kFrame);
    if (name == "review") {
      // Goes on from the open prompt as if the fifth star had been pressed, then waits until the
      // recorder holds an entry for the review flow's launch.
      rate->RateUsStarNumberWise(5);
      RunUntil(world, 3, [&] { return !hub.Recorder().Find("review", "launch-flow").empty(); });
      Run(world, 0.2);
    }
  } else if (name == "loading") {
    ads::InterstitialAdHandler* holder = ads::InterstitialAdHandler::Instance.Get();
    if (!holder || !holder->InterBreakPanel) return false;
    // The panel is switched on directly, without waiting for the game to reach the moment itself.
    // The 0.4 s that follow leave its countdown partly run.
    holder->InterBreakPanel->SetActive(true);
    Run(world, 0.4);
  } else if (name == "ad-break") {
    ads::AdBreakPanelHandler* cycle = ads::AdBreakPanelHandler::Instance.Get();
    if (!cycle || !cycle->AdBreakPanel) return false;
    cycle->AdBreakPanel->SetActive(true);
    Run(world, 1.4);
  } else if (name == "no-internet") {
    // The checks the game's document switches on for builds that watch the connection.
    ads::RemoteValues* values = ads::RemoteValues::Instance.Get();
    if (!values) return false;
    values->CheckInternet = true;
    values->LoadRemoteValues.Other_Varibles.Check_Device_Internet = true;
    Run(world, 1.5);
  } else if (name == "toast") {
    hub.Android().ShowToast("No Ad Available!");
    Run(world, 0.5);
  }
  // True means the steps for the screen were carried out; waits that hit their limit don't change
  // it.
  return true;
}

}  // namespace lancer::desktop
