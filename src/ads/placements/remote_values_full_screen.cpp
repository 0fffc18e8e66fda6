// The hub's full-screen placements (interstitials, rewarded and app-open ads) and the two ad timers that
// space gated interstitials.

#include <string>
#include <utility>

#include "ads/networks/device_ram_check.h"
#include "ads/networks/google_admob_controller.h"
#include "ads/networks/interstitial_ad_handler.h"
#include "ads/networks/max_mediation_controller.h"
#include "ads/placements/placement_families.h"
#include "ads/placements/remote_values.h"
#include "analytics/app_matrica_events.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace lancer::ads {
namespace {

using analytics::AppMatricaEvents;
// The key that Call_Interstitial_Ad starts the routine under and the routine stops itself by; both
// must use the same name.
constexpr const char* kShowRoutine = "Show_Intersitital_Ad_Now";

}  // namespace

// ---- Gates and the loading panel ----

bool RemoteValues::MemoryGateOpen() {
  DeviceRamCheck* memory = DeviceRamCheck::Instance.Get();
  // With no memory checker the gate counts as closed, so the requests that depend on it show
  // nothing.
  if (!memory) return false;
  // Refreshes Ram_Ok before it is read. LastMemoryVerdict relies on the value left here.
  memory->Native_RAM_Check();
  return memory->Ram_Ok;
}

// Reads the stored result without measuring again, for use after a wait when the request has
// already passed MemoryGateOpen. A missing checker again counts as a refusal.
bool RemoteValues::LastMemoryVerdict() const {
  const DeviceRamCheck* memory = DeviceRamCheck::Instance.Get();
  return memory && memory->Ram_Ok;
}

// A missing holder or panel is skipped quietly; the ad request goes on without a loading panel.
void RemoteValues::SetLoadingPanelActive(bool active) {
  InterstitialAdHandler* holder = InterstitialAdHandler::Instance.Get();
  if (!holder) return;
  if (engine::GameObject* panel = holder->InterBreakPanel.Get()) panel->SetActive(active);
}

// ---- Ad timers ----

void RemoteValues::Update() {
  AdvanceAdTimers(GetWorld().GetTime().DeltaTime());
}

void RemoteValues::AdvanceAdTimers(float frameTime) {
  // Counts only while started and not yet expired. With a limit of 30, a counter at 29.9 and a
  // frame of 0.2 set ShowAdNow and reset the counter to 0, dropping the extra 0.1. Counting then
  // rests until ResetDelayAdTimer lowers the flag.
  if (timerStartedDelayAdTimer && !ShowAdNow) {
    currentTimeDelayAdTimer += frameTime;
    if (currentTimeDelayAdTimer >= timeToCompleteDelayAdTimer) {
      ShowAdNow = true;
      currentTimeDelayAdTimer = 0;
    }
  }
  // Independent of the delay timer: both can advance, or expire, in the same frame.
  if (timerStartedInitialAdTimer && !Initial_GearUp_Complete) {
    currentTimeInitialAdTimer += frameTime;
    if (currentTimeInitialAdTimer >= timeToComplete_InitialAdTimer) {
      Initial_GearUp_Complete = true;
      currentTimeInitialAdTimer = 0;
    }
  }
}

// Closes the delay gate and begins a new wait. timerStartedDelayAdTimer is left alone, so counting
// resumes on the next update only if the timer had been started.
void RemoteValues::ResetDelayAdTimer() {
  ShowAdNow = false;
  currentTimeDelayAdTimer = 0;
  Direct_Interstitial_Call = false;
}

// Does the same for the initial timer: gated requests wait the full period again if the remote
// InitialTimer switch is on.
void RemoteValues::ResetInitialAdAdTimer() {
  Initial_GearUp_Complete = false;
  currentTimeInitialAdTimer = 0;
  Direct_Interstitial_Call = false;
}

// ---- Gated interstitial ----

void RemoteValues::Call_Interstitial_Ad(bool AdStatus, std::string_view Adtype,
                                        std::string_view PlacementName, bool AdByLevel, int AdByLevelNumber) {
  if (!All_Intersitial_Status) return;
  // Recorded before the gates: a request that shows nothing still names the format's last placement.
  Intersitital_PlacementName = PlacementName;
  // The threshold level itself is allowed: with AdByLevelNumber at 3, level 2 is refused and level
  // 3 passes. Free mode ignores the level altogether.
  if (AdByLevel && !Is_FreeMode && userCurrentLevel < AdByLevelNumber) return;
  if (!MemoryGateOpen()) return;
  if (!AdStatus) return;
  CheckInternet = LoadRemoteValues.Other_Varibles.Check_Device_Internet;
  // Each timer blocks only while its remote switch is on; with the switch off, the state of its
  // flag does not matter.
  if (LoadRemoteValues.Initial_GearUpTimerWork.InitialTimer && !Initial_GearUp_Complete) return;
  if (LoadRemoteValues.DelayAds_Work.DelayTimer && !ShowAdNow) return;

  // Kept in a member because the routine reads it after its wait. A second request made during
  // that wait overwrites it, so the ad that appears comes from the network named last.
  Intersitital_Adtype = Adtype;
  // Stays 0 until the document is applied again.
  if (!ShowIntersititalPanel) TimeAfterShowAd = 0;
  StartRoutine(kShowRoutine, Show_Intersitital_Ad_Now());
  // Passing false also closes a panel that an earlier direct request may have opened.
  SetLoadingPanelActive(ShowIntersititalPanel);
}

engine::Routine RemoteValues::Show_Intersitital_Ad_Now() {
  co_await engine::WaitForSecondsRealtime(TimeAfterShowAd);
  // Memory is not measured again after the wait; the verdict is the latest one stored, from this
  // request's own check or a later one.
  if (LastMemoryVerdict()) {
    if (Intersitital_Adtype == "Admob") {
      if (GoogleAdMobController* admob = AdmobManager.Get()) admob->ShowInterstitialAd();
    } else if (MaxMediationController* max = MAXManager.Get()) {
      max->ShowInterstitial();
    }
  }
  // Of overlapping requests, the first wait to finish shows; the others are dropped with it.
  StopRoutine(kShowRoutine);
}

// ---- Direct interstitials ----

void RemoteValues::Show_Admob_Direct_Interstitial(std::string_view) {
  // Direct requests pass just these two gates. Player level, placement status and the two ad
  // timers are not consulted here.
  if (!All_Intersitial_Status || !MemoryGateOpen()) return;
  // Raised before the wait and kept up until EndDirectInterstitialCall or one of the timer resets
  // lowers it.
  Direct_Interstitial_Call = true;
  SetLoadingPanelActive(true);
  // The method is scheduled by name, and EndDirectInterstitialCall asks for the same string, so
  // the two must stay in step. The delay can be 0 after a gated request made with the panel
  // switched off.
  Invoke("ShowDirectAdmob_AdNow", TimeAfterShowAd);
}

// Scheduled under a different name from the AdMob version, so one of each can be waiting at the
// same time.
void RemoteValues::Show_Max_Direct_Interstitial(std::string_view) {
  if (!All_Intersitial_Status || !MemoryGateOpen()) return;
  Direct_Interstitial_Call = true;
  SetLoadingPanelActive(true);
  Invoke("ShowDirectMax_AdNow", TimeAfterShowAd);
}

// Hides the loading panel and calls the show step at once, without TimeAfterShowAd. The flag still
// has to be raised first, as for the delayed requests.
void RemoteValues::Show_Max_Direct_Interstitial_Without_Loading(std::string_view) {
  if (!All_Intersitial_Status || !MemoryGateOpen()) return;
  Direct_Interstitial_Call = true;
  SetLoadingPanelActive(false);
  ShowDirectMax_AdNow();
}

void RemoteValues::EndDirectInterstitialCall() {
  // The flag opens the delay gate for the direct request that set it, not for the gated ones after it;
  // a direct request still waiting keeps it.
  if (IsInvoking("ShowDirectAdmob_AdNow") || IsInvoking("ShowDirectMax_AdNow")) return;
  // Reached only when no direct request is waiting. If an AdMob and a MAX request overlap, the
  // first to run leaves the flag up for the second.
  Direct_Interstitial_Call = false;
}

void RemoteValues::ShowDirectAdmob_AdNow() {
  // The controller must be called before EndDirectInterstitialCall, so that
  // Direct_Interstitial_Call is still set while the request is made.
  if (GoogleAdMobController* admob = AdmobManager.Get()) admob->ShowInterstitialAd();
  EndDirectInterstitialCall();
  AppMatricaEvents::Log_AppMatrica_Ad_Event(GetWorld(), AppMatricaEvents::AdFormat::Admob_Interstitial,
                                            "_Admob_Direct_Interstitial");
}

void RemoteValues::ShowDirectMax_AdNow() {
  if (MaxMediationController* max = MAXManager.Get()) max->ShowInterstitial();
  EndDirectInterstitialCall();
  // Logged after the attempt even when there is no MAX controller, so the event counts requests
  // and not ads seen.
  AppMatricaEvents::Log_AppMatrica_Ad_Event(GetWorld(), AppMatricaEvents::AdFormat::Max_Interstitial,
                                            "_Max_Direct_Interstitial");
}

// ---- Rewarded ----

void RemoteValues::Call_Rewarded_Ad(std::string_view Adtype, Action RewardedCallBack,
                                    std::string_view PlacementName) {
  if (!All_Rewarded_Status) return;
  // Recorded once the global switch has passed but before the memory check, so a request refused
  // for memory still leaves its name here.
  Rewarded_PlacementName = PlacementName;
  if (!MemoryGateOpen()) return;
  if (Adtype == "Admob") {
    // Only one branch runs, so the callback is moved at most once. If a gate is closed or the
    // chosen controller is absent, it is not handed on and nothing here calls it.
    if (GoogleAdMobController* admob = AdmobManager.Get()) admob->ShowRewardedAd(std::move(RewardedCallBack));
  } else if (MaxMediationController* max = MAXManager.Get()) {
    max->ShowRewardedAd(std::move(RewardedCallBack));
  }
}

// ---- App open ----

void RemoteValues::Call_AppOpen_Ad(bool AdStatus, std::string_view AdType, std::string_view PlacementName) {
  if (!All_AppOpen_Status) return;
  AppOpen_PlacementName = PlacementName;
  // The name is already stored by now, so a placement that is off or refused for memory still
  // counts as the last app-open placement.
  if (!AdStatus || !MemoryGateOpen()) return;
  // Unlike the other formats, an unknown tag means AdMob here.
  if (AdType == "MAX") {
    if (MaxMediationController* max = MAXManager.Get()) max->Show_MAX_AppOpenAd();
  } else if (GoogleAdMobController* admob = AdmobManager.Get()) {
    admob->ShowAppOpenAd();
  }
}

// Goes straight to AdMob without a placement: no record status is tested and AppOpen_PlacementName
// keeps its earlier value.
void RemoteValues::ShowAppOpenAd() {
  if (!All_AppOpen_Status || !MemoryGateOpen()) return;
  if (GoogleAdMobController* admob = AdmobManager.Get()) admob->ShowAppOpenAd();
}

// Asking has a side effect: while the placement is on, each call logs an event, so two queries for
// one return to the game log two.
bool RemoteValues::AppOpenFromBackGroundStatus() {
  const bool on = LoadRemoteValues.AppOpen.OnPause_AppOpen.AdStatus;
  if (on) {
    AppMatricaEvents::Log_AppMatrica_Ad_Event(GetWorld(), AppMatricaEvents::AdFormat::AppOpen,
                                              "AppOpen_FromBackGround");
  }
  return on;
}

// ---- The families' generic calls ----

void InterstitialFamily::Request(RemoteValues& hub, const Entry& entry, PlacementArguments) {
  const Record& record = RecordOf<InterstitialFamily>(hub.LoadRemoteValues, entry);
  // AdStatus is passed on instead of being tested here, so a placement that is off still updates
  // Intersitital_PlacementName if the global switch is on.
  hub.Call_Interstitial_Ad(record.AdStatus, record.AdType, entry.placementName, record.AdByLevel,
                           record.AdByLevelNumber);
}

void RestartInterstitialFamily::Request(RemoteValues& hub, const Entry& entry, PlacementArguments) {
  const Record& record = RecordOf<RestartInterstitialFamily>(hub.LoadRemoteValues, entry);
  // The false and 0 switch off the level gate, so restarts are not held back by the player's
  // level.
  hub.Call_Interstitial_Ad(record.AdStatus, record.AdType, entry.placementName, false, 0);
  // An empty directRequestEvent marks a row that makes the gated request alone.
  if (entry.directRequestEvent.empty() || !record.AdStatus) return;
  // The second request skips the global switch; with the delay timer on, the controllers' delay gate
  // lets at most one of the two through.
  const DeviceRamCheck* memory = DeviceRamCheck::Instance.Get();
  // Uses the stored verdict. It is fresh if the gated call above got as far as its memory check;
  // if the global switch stopped that call, it dates from an earlier check.
  if (!memory || !memory->Ram_Ok) return;
  if (record.AdType == "Admob") {
    if (GoogleAdMobController* admob = hub.AdmobManager.Get()) admob->ShowInterstitialAd();
    AppMatricaEvents::Log_AppMatrica_Ad_Event(hub.GetWorld(), AppMatricaEvents::AdFormat::Admob_Interstitial,
                                              entry.directRequestEvent);
  } else {
    if (MaxMediationController* max = hub.MAXManager.Get()) max->ShowInterstitial();
    AppMatricaEvents::Log_AppMatrica_Ad_Event(hub.GetWorld(), AppMatricaEvents::AdFormat::Max_Interstitial,
                                              entry.directRequestEvent);
  }
}

void RewardedFamily::Request(RemoteValues& hub, const Entry& entry, PlacementArguments arguments) {
  const Record& record = RecordOf<RewardedFamily>(hub.LoadRemoteValues, entry);
  // When the placement is off, the reward callback is discarded with the arguments and never runs.
  if (!record.AdStatus) return;
  hub.Call_Rewarded_Ad(record.AdType, std::move(arguments.reward), entry.placementName);
}

void DirectControlledRewardedFamily::Request(RemoteValues& hub, const Entry& entry,
                                             PlacementArguments arguments) {
  // Tested before the name is built, to avoid that work; Call_Rewarded_Ad tests the same switch
  // again.
  if (!hub.All_Rewarded_Status) return;
  const Record& record = RecordOf<DirectControlledRewardedFamily>(hub.LoadRemoteValues, entry);
  // The caller's text comes first: "Shop" with a row name of "_Rewarded" gives "Shop_Rewarded".
  // The local string owns the characters and must outlive the call below, which takes only a view
  // of them.
  const std::string name = std::string(arguments.placementName) + std::string(entry.placementName);
  hub.Call_Rewarded_Ad(record.AdType, std::move(arguments.reward), name);
}

void AppOpenFamily::Request(RemoteValues& hub, const Entry& entry, PlacementArguments) {
  const Record& record = RecordOf<AppOpenFamily>(hub.LoadRemoteValues, entry);
  // As with interstitials, the hub tests AdStatus, so a placement that is off still has its name
  // recorded.
  hub.Call_AppOpen_Ad(record.AdStatus, record.AdType, entry.placementName);
}

// ---- The named placements ----
// Each is its family's row of the same name; a name missing from the table does not compile.

#define LANCER_PLACEMENT(Family, Operation)                        \
  void RemoteValues::Operation() {                                 \
    Family::Request(*this, FindPlacement<Family>(#Operation), {}); \
  }
// Rewarded placements need their own macro because they take a callback. The empty second argument
// leaves the caller's placement name blank, which RewardedFamily does not read.
#define LANCER_REWARDED_PLACEMENT(Operation)                                                            \
  void RemoteValues::Operation(Action action) {                                                         \
    RewardedFamily::Request(*this, FindPlacement<RewardedFamily>(#Operation), {std::move(action), {}}); \
  }

LANCER_PLACEMENT(InterstitialFamily, MainMenuPlay_Interstitial_Ad)
LANCER_PLACEMENT(InterstitialFamily, PauseButton_Interstitial_Ad)
LANCER_PLACEMENT(InterstitialFamily, PauseHome_Interstitial_Ad)
LANCER_PLACEMENT(InterstitialFamily, GameOverStart_Interstitial_Ad)
LANCER_PLACEMENT(InterstitialFamily, GameOverHome_Interstitial_Ad)
LANCER_PLACEMENT(InterstitialFamily, GarageSelection_Interstitial_Ad)
LANCER_PLACEMENT(InterstitialFamily, ModeSelection_Interstitial_Ad)
LANCER_PLACEMENT(InterstitialFamily, LevelSelection_Interstitial_Ad)
LANCER_PLACEMENT(InterstitialFamily, EnvironmentSelection_Interstitial_Ad)
LANCER_PLACEMENT(InterstitialFamily, CharacterSelection_Interstitial_Ad)
LANCER_PLACEMENT(InterstitialFamily, Back_LevelToMode_Interstitial_Ad)
LANCER_PLACEMENT(InterstitialFamily, Back_ModeToGarage_Interstitial_Ad)
LANCER_PLACEMENT(InterstitialFamily, Back_GarageToMainMenu_Interstitial_Ad)
LANCER_PLACEMENT(InterstitialFamily, ExitButton_Interstitial_Ad)
LANCER_PLACEMENT(InterstitialFamily, GameOverNext_Interstitial_Ad)
LANCER_PLACEMENT(InterstitialFamily, GameOverNextToGarage_Interstitial_Ad)

void RemoteValues::DirectControlled_Interstitial_Ad(std::string_view placementName) {
  InterstitialFamily::Request(*this, FindPlacement<InterstitialFamily>("DirectControlled_Interstitial_Ad"),
                              {{}, placementName});
}

// These go through the restart family, so a row with a directRequestEvent can make a second,
// direct request after the gated one.
LANCER_PLACEMENT(RestartInterstitialFamily, GameCompleteRestart_Interstitial_Ad)
LANCER_PLACEMENT(RestartInterstitialFamily, GameFailedRestart_Interstitial_Ad)
LANCER_PLACEMENT(RestartInterstitialFamily, PauseRestart_Interstitial_Ad)

LANCER_REWARDED_PLACEMENT(ModeSelection3x_Rewarded_Ad)
LANCER_REWARDED_PLACEMENT(DailyReward2x_Rewarded_Ad)
LANCER_REWARDED_PLACEMENT(ShopPanelFreeCoins_Rewarded_Ad)
LANCER_REWARDED_PLACEMENT(UnlockMission_Rewarded_Ad)
LANCER_REWARDED_PLACEMENT(FuelGameplay_Rewarded_Ad)
LANCER_REWARDED_PLACEMENT(TimeGameplay_Rewarded_Ad)
LANCER_REWARDED_PLACEMENT(HealthGameplay_Rewarded_Ad)
LANCER_REWARDED_PLACEMENT(FreeCoinsVehicleSelection_Rewarded_Ad)
LANCER_REWARDED_PLACEMENT(TryCarVideo_Rewarded_Ad)
LANCER_REWARDED_PLACEMENT(UnlockTrialCar_Rewarded_Ad)
LANCER_REWARDED_PLACEMENT(SkipMissionGameFailed_Rewarded_Ad)
LANCER_REWARDED_PLACEMENT(MissionComplete2xReward_Rewarded_Ad)
LANCER_REWARDED_PLACEMENT(SkipMissionGamePlay_Rewarded_Ad)
LANCER_REWARDED_PLACEMENT(Revive_Rewarded_Ad)
LANCER_REWARDED_PLACEMENT(UnlockVehicle_Rewarded_Ad)

void RemoteValues::DirectControlled_Rewarded_Ad(Action action, std::string_view placementName) {
  // The callback and the caller's name travel together, and the family joins that name to the
  // row's own.
  DirectControlledRewardedFamily::Request(
      *this, FindPlacement<DirectControlledRewardedFamily>("DirectControlled_Rewarded_Ad"),
      {std::move(action), placementName});
}

// Each of these hands its record's AdStatus and network tag to Call_AppOpen_Ad, where any tag but
// an exact "MAX" goes to AdMob.
LANCER_PLACEMENT(AppOpenFamily, OnPause_AppOpen_Ad)
LANCER_PLACEMENT(AppOpenFamily, RateUs_AppOpen_Ad)
LANCER_PLACEMENT(AppOpenFamily, MoreGames_AppOpen_Ad)
LANCER_PLACEMENT(AppOpenFamily, CrossPromo_AppOpen_Ad)
LANCER_PLACEMENT(AppOpenFamily, PrivacyPolicy_AppOpen_Ad)

#undef LANCER_REWARDED_PLACEMENT
#undef LANCER_PLACEMENT

}  // namespace lancer::ads
