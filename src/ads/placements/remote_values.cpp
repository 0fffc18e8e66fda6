/*
 * Feeds remote settings into the ad system: each arriving document is read into LoadRemoteValues,
 * then copied to the hub's switches and timers and to the two network controllers. GetRemoteConfig
 * receives the service's document and either applies it at once or schedules a Firebase load;
 * LoadValuesFromFireBaseJson applies the Firebase copy. Both paths meet in ApplyAndStartSdks,
 * where settings have to be copied before the ad SDKs start. Later GameAnalytics updates and level
 * changes can still rewrite the delay length in timeToCompleteDelayAdTimer.
 */
#include "ads/placements/remote_values.h"

#include <cstdint>

#include "ads/networks/device_ram_check.h"
#include "ads/networks/google_admob_controller.h"
#include "ads/networks/max_mediation_controller.h"
#include "platform/engine/world.h"
#include "platform/log/log.h"
#include "platform/services/android_bridge.h"
#include "platform/services/configuration_service.h"
#include "platform/services/game_analytics.h"
#include "platform/services/service_hub.h"
#include "platform/util/text.h"
#include "remote_config/firebase_handler.h"
#include "remote_config/remote_config.h"
#include "remote_config/remote_values_reader.h"
#include "services/rate_us_controller.h"

namespace lancer::ads {
namespace {

using remote_config::FirebaseHandler;

services::GameAnalyticsService& GameAnalytics(engine::World& world) {
  return world.GetSystem<services::ServiceHub>().GameAnalytics();
}

}  // namespace

// ---- Lifecycle ----

RemoteValues::RemoteValues() : LoadRemoteValues(remote_config::DefaultRemoteValuesLoad()) {
  // Delayed calls find their target by text, so a name bound here has to match the string given to
  // Invoke, as GetRemoteConfig does with "GetFireBaseRemote".
  BindMethod("GetFireBaseRemote", &RemoteValues::GetFireBaseRemote);
  BindMethod("ShowDirectAdmob_AdNow", &RemoteValues::ShowDirectAdmob_AdNow);
  BindMethod("ShowDirectMax_AdNow", &RemoteValues::ShowDirectMax_AdNow);
}

void RemoteValues::Awake() {
  Instance.Claim(*this);
  if (remote_config::RemoteConfig* client = m_RemoteConfig.Get()) {
    // The callback keeps a Ref and looks the hub up on every call instead of capturing this, so an
    // update that arrives after the hub is gone does nothing.
    const engine::Ref<RemoteValues> self(*this);
    remoteConfigSubscription_ =
        client->OnRemoteConfigUpdated.Subscribe([self](const services::RuntimeConfig& config) {
          if (RemoteValues* hub = self.Get()) hub->GetRemoteConfig(config);
        });
  } else {
    log::Error("Remote Config is null");
  }
  GetWorld().DontDestroyOnLoad(GetGameObject());
}

void RemoteValues::OnEnable() {
  const engine::Ref<RemoteValues> self(*this);
  // This subscription follows enable and disable, so a disabled hub gets no GameAnalytics updates.
  // The remote config subscription lasts longer, from Awake to OnDestroy.
  gameAnalyticsSubscription_ = GameAnalytics(GetWorld()).SubscribeRemoteConfigsUpdated([self] {
    if (RemoteValues* hub = self.Get()) hub->OnRemoteConfigsUpdated();
  });
}

void RemoteValues::OnDisable() {
  GameAnalytics(GetWorld()).UnsubscribeRemoteConfigsUpdated(gameAnalyticsSubscription_);
}

void RemoteValues::OnDestroy() {
  if (remote_config::RemoteConfig* client = m_RemoteConfig.Get())
    client->OnRemoteConfigUpdated.Unsubscribe(remoteConfigSubscription_);
}

void RemoteValues::Start() {
  services::GameAnalyticsService& ga = GameAnalytics(GetWorld());
  ga.Initialize();
  ga.SubscribeMaxImpressions();
  if (TestAds) ShowDebugLogs = true;
  // These replace whatever the component was configured with. GetServerPlacementInfoResponse sets
  // the two loop flags and the panel flag from the document.
  Direct_Interstitial_Call = false;
  IsCoreGameplayLoop = false;
  Menu_To_Gameplay_Loop = false;
  ShowIntersititalPanel = true;
}

void RemoteValues::LateUpdate() {
  Dispatcher.ExecuteEvents();
}

void RemoteValues::RateUs(int Current_Level_Num) {
  // With ShowAfterLevel 3, levels 3, 6 and 9 qualify; with ShowPanelOnce also set, only level 3
  // does, because the equality test ignores that flag. Nothing here remembers an earlier prompt,
  // so winning level 3 again calls the controller again.
  const remote_config::RateUsPanel& panel = LoadRemoteValues.RateUs_Panel;
  if (!panel.ShowPanel) return;
  const bool atLevel = Current_Level_Num == panel.ShowAfterLevel;
  // With "ShowAfterLevel" 0 only level 0 matches: no division by zero.
  const bool atMultiple =
      panel.ShowAfterLevel != 0 && Current_Level_Num % panel.ShowAfterLevel == 0 && !panel.ShowPanelOnce;
  if (!atLevel && !atMultiple) return;
  if (player_services::RateUsController* prompt = player_services::RateUsController::Instance.Get())
    prompt->RateUs();
}

void RemoteValues::DebugLog(const std::string& message) const {
  // Read once, so the observer is told the same answer the log follows, even if the observer
  // itself changes ShowDebugLogs.
  const bool printed = ShowDebugLogs;
  if (debugLogObserver) debugLogObserver(message, printed);
  if (printed) log::Info(message);
}

// ---- Loading ----

void RemoteValues::GetConfig() {
  // Nothing is returned here; new values come in through the subscription made in Awake, which
  // calls GetRemoteConfig.
  if (remote_config::RemoteConfig* client = m_RemoteConfig.Get()) client->FetchConfigsAsync();
}

void RemoteValues::GetRemoteConfig(const services::RuntimeConfig& config) {
  Remote_Values_Json = config.GetJson("RemoteJsonValues", "{}");
  remote_config::ReadRemoteValues(Remote_Values_Json, LoadRemoteValues);
  // Tested after the read, so the document that has just arrived decides. On this branch nothing
  // is applied and no SDK is started until LoadValuesFromFireBaseJson runs.
  if (LoadRemoteValues.Other_Varibles.FireBase_Json) {
    LoadFireBaseJson = true;
    Invoke("GetFireBaseRemote", 1.0f);
    return;
  }
  LoadFireBaseJson = false;
  ApplyAndStartSdks();
}

void RemoteValues::GetFireBaseRemote() {
  if (FirebaseHandler* firebase = FirebaseHandler::Instance.Get()) firebase->LoadRemoteNow();
}

void RemoteValues::LoadValuesFromFireBaseJson() {
  // An empty copy means Firebase holds none: the service's copy is applied as it is. Text that is not a
  // JSON object is refused whole by the reader (and logged), with the same result.
  if (!FirebaseHandler::Firebase_Remote_Values_Json.empty()) {
    // Read over the service's copy already in the tree, so the order of the two reads decides
    // which values end up in force.
    remote_config::ReadRemoteValues(FirebaseHandler::Firebase_Remote_Values_Json, LoadRemoteValues);
  }
  ApplyAndStartSdks();
}

void RemoteValues::ApplyAndStartSdks() {
  // Goes first because it hands the ad unit ids to the controllers that are initialised at the end
  // of this method.
  GetServerPlacementInfoResponse();
  if (FirebaseHandler::RemoteFatched) {
    if (FirebaseHandler* firebase = FirebaseHandler::Instance.Get()) firebase->ShowFirebaseResponse();
  } else {
    // The SDKs below do not wait for this routine; they start in the same call.
    StartRoutine("WaitForFireBaseFatch", WaitForFireBaseFatch());
  }
  if (GoogleAdMobController* admob = AdmobManager.Get()) admob->InitializeAdmob();
  if (MaxMediationController* max = MAXManager.Get()) max->InitializeAppLovin();
}

engine::Routine RemoteValues::WaitForFireBaseFatch() {
  co_await engine::WaitForSeconds(2.5);
  // Firebase is checked once, not polled: a fetch that finishes after 3 seconds misses this check,
  // and the routine ends without calling ShowFirebaseResponse.
  if (!FirebaseHandler::RemoteFatched) co_return;
  if (FirebaseHandler* firebase = FirebaseHandler::Instance.Get()) firebase->ShowFirebaseResponse();
}

void RemoteValues::GetServerPlacementInfoResponse() {
  const remote_config::RemoteValuesLoad& document = LoadRemoteValues;
  AssignAdIds();

  const auto& main = document.Main_Control_Switch;
  All_AppOpen_Status = main.All_AppOpen_Status;
  All_Banners_Status = main.All_Banner_Status;
  All_SquareBanners_Status = main.All_SquareBanner_Status;
  All_Intersitial_Status = main.All_Intersitial_Status;
  All_Rewarded_Status = main.All_Rewarded_Status;

  const auto& failOver = document.FailOver_Controls;
  Show_Banner_FailOver_Ads = failOver.Show_Banner_FailOver_Ads;
  Show_Intersitial_FailOver_Ads = failOver.Show_Intersitial_FailOver_Ads;
  Show_Rewarded_FailOver_Ads = failOver.Show_Rewarded_FailOver_Ads;

  const auto& other = document.Other_Varibles;
  IsCoreGameplayLoop = other.CoreGameplayLoop;
  Menu_To_Gameplay_Loop = other.Menu_To_Gameplay;
  // StartDelayAdTimer chooses its source from this member and GA_Ad_Timer_Status, so both have to
  // be copied before it is called below.
  FireBase_Pelto_Ad_Timer = other.FireBase_AB_Test;
  GA_Ad_Timer_Status = other.GA_AdTimer;

  if (!other.FireBase_AB_Test && document.DelayAds_Work.DelayTimer) {
    StartDelayAdTimer();
    // The first gated interstitial may show at once; the delay applies after it.
    ShowAdNow = true;
  }
  if (document.Initial_GearUpTimerWork.InitialTimer) StartInitialAdAdTimer();

  ShowIntersititalPanel = document.Interstitial_LoadingPanel.ShowPanel;
  // The wait is 0.3 seconds shorter than the document's number: 1.0 becomes 0.7.
  TimeAfterShowAd = document.Interstitial_LoadingPanel.Interstitial_AdTimer - 0.3f;

  if (DeviceRamCheck* memory = DeviceRamCheck::Instance.Get()) {
    // Both limits are stored before Native_RAM_Check, so that the check can work with the new
    // numbers.
    memory->deviceMemNeeded = other.Min_Total_RAM;
    memory->No_Ads_Threshold = other.Available_RAM_Threshold;
    memory->Native_RAM_Check();
  } else {
    log::Error("RemoteValues: no DeviceRamCheck in the scene; the memory thresholds are not applied");
  }
  ShowDebugLogs = other.ShowDebugLogs;
}

void RemoteValues::AssignAdIds() {
  // An empty id in the document means "keep what the controller has", so a partly filled document
  // replaces only the ids it gives.
  auto replace = [](std::string& id, const std::string& fromDocument) {
    if (!fromDocument.empty()) id = fromDocument;
  };
  const auto& admobIds = LoadRemoteValues.AdIds.AdmobIds;
  // In test mode AdMob keeps its own ids. The MAX ids further down are replaced in either mode.
  if (GoogleAdMobController* admob = AdmobManager.Get(); admob && !TestAds) {
    replace(admob->Admob_Banner_Id, admobIds.AdmobBannerId);
    replace(admob->Admob_SquareBanner_Id, admobIds.AdmobSquareBannerId);
    replace(admob->Admob_Interstitial_Id, admobIds.AdmobIntersitialId);
    replace(admob->Admob_Rewarded_Id, admobIds.AdmobRewardedId);
    replace(admob->Admob_AppOpen_Id, admobIds.AdmobAppOpenId);
  }
  const auto& maxIds = LoadRemoteValues.AdIds.MaxIds;
  if (MaxMediationController* max = MAXManager.Get()) {
    replace(max->BannerAdUnitId, maxIds.MaxBannerId);
    replace(max->InterstitialAdUnitId, maxIds.MaxIntersitialId);
    replace(max->RewardedAdUnitId, maxIds.MaxRewardedId);
    replace(max->MRecAdUnitId, maxIds.MaxMRecId);
    replace(max->AppOpenAdUnitId, maxIds.MaxAppOpenId);
  }
}

// ---- Ad timers ----

void RemoteValues::StartDelayAdTimer() {
  const services::GameAnalyticsService& ga = GameAnalytics(GetWorld());
  const bool gaReady = ga.IsRemoteConfigsReady();
  std::optional<std::int32_t> gaValue;
  if (gaReady && GA_Ad_Timer_Status) gaValue = ParseInt32(ga.GetRemoteConfigsValueAsString("ad_Frequency"));
  if (gaValue) {
    GA_Ad_Timer_number = *gaValue;
    timeToCompleteDelayAdTimer = static_cast<float>(*gaValue);
  }
  // Only the length and the running flag are set. The elapsed count in currentTimeDelayAdTimer is
  // left alone, so applying a document again does not restart a wait in progress.
  timerStartedDelayAdTimer = true;
  // GameAnalytics' number counts only when it parsed: a missing or malformed value must not become a
  // zero delay.
  if (!FireBase_Pelto_Ad_Timer && GA_Ad_Timer_Status && gaReady && gaValue) {
    timeToCompleteDelayAdTimer = static_cast<float>(GA_Ad_Timer_number);
  } else if (FireBase_Pelto_Ad_Timer && !GA_Ad_Timer_Status) {
    timeToCompleteDelayAdTimer = FirebaseHandler::adTimer;
  } else {
    // Reached when both sources are switched on, when both are off, or when GameAnalytics is
    // chosen but not ready or unparsable. With only GameAnalytics on, "45" gives 45 seconds, while
    // "abc" ends here with the document's delay.
    timeToCompleteDelayAdTimer = LoadRemoteValues.DelayAds_Work.AdsDelay_Timer;
  }
}

void RemoteValues::StartInitialAdAdTimer() {
  timerStartedInitialAdTimer = true;
  timeToComplete_InitialAdTimer = LoadRemoteValues.Initial_GearUpTimerWork.InitialDelay_Timer;
}

void RemoteValues::OnRemoteConfigsUpdated() {
  const services::GameAnalyticsService& ga = GameAnalytics(GetWorld());
  DebugLog("GA Remote Configs updated!");
  const std::string theme = ga.GetRemoteConfigsValueAsString(GARemoteKeyThemeChange);
  // An empty answer keeps the current theme, so ThemeChangeValue is not blanked by a missing key.
  if (!theme.empty()) ThemeChangeValue = theme;
  if (GA_Ad_Timer_Status) {
    const std::string text = ga.GetRemoteConfigsValueAsString("ad_Frequency");
    if (const std::optional<std::int32_t> value = ParseInt32(text)) {
      DebugLog("GA Remote Configs For Timer updated!");
      GA_Ad_Timer = text;
      GA_Ad_Timer_number = *value;
      DebugLog("GA Ad timer is active and GA Ad Timer is = " + std::to_string(GA_Ad_Timer_number));
      timeToCompleteDelayAdTimer = static_cast<float>(GA_Ad_Timer_number);
      DebugLog("GA Now Assign Ad Timer is = " + ShortestText(timeToCompleteDelayAdTimer));
    } else {
      // Unparsable text brings back the document's delay; GA_Ad_Timer and GA_Ad_Timer_number keep
      // their last good values.
      timeToCompleteDelayAdTimer = LoadRemoteValues.DelayAds_Work.AdsDelay_Timer;
    }
  }
  DebugLog("GA Remote Configs For Other Varibles updated!");
}

void RemoteValues::CheckForTimerChange() {
  const remote_config::OtherTimers& tiers = LoadRemoteValues.Other_Timer;
  const struct {
    bool on;
    float startAfterLevel;
    float delay;
  } table[] = {
      {tiers.Timer2_Status, tiers.Timer2_StartAfterLevel, tiers.Timer2_DelayTime},
      {tiers.Timer3_Status, tiers.Timer3_StartAfterLevel, tiers.Timer3_DelayTime},
      {tiers.Timer4_Status, tiers.Timer4_StartAfterLevel, tiers.Timer4_DelayTime},
      {tiers.Timer5_Status, tiers.Timer5_StartAfterLevel, tiers.Timer5_DelayTime},
  };
  // Later tiers overwrite earlier ones, so the highest qualifying tier wins.
  for (const auto& tier : table) {
    // The start level is inclusive, and "highest" means position in the table, not start level. At
    // level 12, with Timer2 from 5 at 40 seconds, Timer3 from 10 at 30 and Timer4 from 20, the
    // delay ends at 30. If no tier qualifies, the present delay stays.
    if (tier.on && tier.startAfterLevel <= static_cast<float>(userCurrentLevel))
      timeToCompleteDelayAdTimer = tier.delay;
  }
  log::Info("<color=lime>timeToCompleteDelayAdTimer: " + ShortestText(timeToCompleteDelayAdTimer) +
            "</color>");
}

void RemoteValues::User_Current_Level(int level) {
  const int previous = userCurrentLevel;
  userCurrentLevel = level;
  // The new level is stored first because CheckForTimerChange reads it. Going down from 8 to 3
  // leaves the delay as it was; the next rise, to 4, checks the tiers again.
  if (level > previous) CheckForTimerChange();
}

void RemoteValues::updateLevel() {
  // Works on the hub in the Instance slot rather than on this, so the level is counted in one
  // place whichever object the call is made on. With the slot empty nothing happens.
  RemoteValues* hub = Instance.Get();
  if (!hub) return;
  ++hub->userCurrentLevel;
  hub->CheckForTimerChange();
}

// ---- Android ----

std::optional<services::AndroidObject> RemoteValues::GetAndroidContext(engine::World& world) {
  return world.GetSystem<services::ServiceHub>().Android().CurrentActivity();
}

std::optional<std::string> RemoteValues::GetAdvertisingID(engine::World& world) {
  std::optional<services::AndroidObject> activity = GetAndroidContext(world);
  // The Java method takes the activity as its argument, so without one the call is not made and
  // the caller gets no identifier.
  if (!activity) return std::nullopt;
  return world.GetSystem<services::ServiceHub>().Android().CallStaticString(
      "com.vorb.device.VORBMonetization", "getAdvertisingId", *activity);
}

}  // namespace lancer::ads
