#pragma once
// The monetization hub: holds the remote values document, applies it, and keeps the values that steer
// every ad placement. One per run, reached through RemoteValues::Instance.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ads/networks/max_mediation_controller.h"
#include "ads/networks/thread_dispatcher.h"
#include "platform/engine/component.h"
#include "platform/engine/instance.h"
#include "platform/engine/ref.h"
#include "platform/services/admob_sdk.h"
#include "remote_config/remote_values_load.h"

namespace lancer::services {
class AndroidObject;
class RuntimeConfig;
}  // namespace lancer::services

namespace lancer::remote_config {
class RemoteConfig;
}

namespace lancer::ads {

class GoogleAdMobController;

/// Main thread only. Survives scene loads.
class RemoteValues : public engine::Component {
 public:
  /// A reward action: run once by the controller that shows the rewarded ad.
  using Action = std::function<void()>;

  RemoteValues();

  static inline engine::InstanceSlot<RemoteValues> Instance;
  static constexpr const char* Ad_Package_Version = "V-26.0";

  // ---- Configured: set on the component before it is created (authored with the start-up scene) ----
  engine::Ref<MaxMediationController> MAXManager;
  engine::Ref<GoogleAdMobController> AdmobManager;
  engine::Ref<remote_config::RemoteConfig> m_RemoteConfig;
  /// Test mode: test ad units, AdMob ids of the document ignored, debug logs on.
  bool TestAds = false;
  bool ShowDebugLogs = false;
  /// The document tree; configured with the shipped document's values.
  remote_config::RemoteValuesLoad LoadRemoteValues;
  /// The theme name; the game compares it with "Blue".
  std::string ThemeChangeValue = "Blue";

  // ---- Switches copied from the document ----
  bool All_AppOpen_Status = true;
  bool All_Banners_Status = true;
  bool All_SquareBanners_Status = true;
  bool All_Intersitial_Status = true;
  bool All_Rewarded_Status = true;
  bool Show_Banner_FailOver_Ads = true;
  bool Show_Intersitial_FailOver_Ads = true;
  bool Show_Rewarded_FailOver_Ads = true;
  bool IsCoreGameplayLoop = false;
  bool Menu_To_Gameplay_Loop = false;
  bool CheckInternet = false;
  bool Direct_Interstitial_Call = false;
  bool ShowIntersititalPanel = true;
  /// Wait between the loading panel and the interstitial, seconds.
  float TimeAfterShowAd = 0;
  bool Is_FreeMode = false;

  // ---- Configuration loading ----
  std::string Remote_Values_Json;
  bool LoadFireBaseJson = true;
  std::string GARemoteKeyThemeChange = "gametheme";
  std::string GA_Ad_Timer;
  int GA_Ad_Timer_number = 0;
  bool GA_Ad_Timer_Status = false;
  bool FireBase_Pelto_Ad_Timer = false;

  // ---- Placement names reported with ads ----
  std::string AppOpen_PlacementName;
  std::string Banner_PlacementName;
  std::string SquareBanner_PlacementName;
  std::string Intersitital_PlacementName;
  std::string Rewarded_PlacementName;
  /// Network tag of the interstitial the show routine is waiting to show.
  std::string Intersitital_Adtype;
  /// The AdMob banner being requested is collapsible; read by the AdMob controller.
  bool Collapsible_Banner = false;

  // ---- Last size and positions worked out by the banner placements ----
  // The defaults are what an unknown name maps to.
  services::AdSize Banner_adSize = services::AdSize::Banner();
  services::AdPosition Admob_Banner_adPosition = services::AdPosition::kTopLeft;
  MRECBannerPosition Max_Banner_Position = MRECBannerPosition::TopCenter;
  services::AdPosition Admob_SquareBanner_adPosition = services::AdPosition::kTopLeft;
  MRECBannerPosition Max_SquareBanner_Position = MRECBannerPosition::TopLeft;

  // ---- Ad timers, advanced each frame in game time ----
  float timeToCompleteDelayAdTimer = 0;
  bool ShowAdNow = true;
  float currentTimeDelayAdTimer = 0;
  bool timerStartedDelayAdTimer = false;
  float timeToComplete_InitialAdTimer = 0;
  bool Initial_GearUp_Complete = false;
  float currentTimeInitialAdTimer = 0;
  bool timerStartedInitialAdTimer = false;

  /// The player's current level, 1-based. Setting a higher value than before re-checks the level tiers of
  /// the delay time.
  int User_Current_Level() const { return userCurrentLevel; }
  void User_Current_Level(int level);

  // ---- Operations ----
  /// Refetches from the configuration service.
  void GetConfig();
  /// Reads the configuration service's document over the tree and applies it (or hands over to Firebase).
  void GetRemoteConfig(const services::RuntimeConfig& config);
  /// Forwards to FirebaseHandler::LoadRemoteNow (a delayed call by name).
  void GetFireBaseRemote();
  /// Reads Firebase's copy of the document over the tree and applies it.
  void LoadValuesFromFireBaseJson();
  /// The apply step: ids, switches, timers, loading panel, memory gate, debug logs.
  void GetServerPlacementInfoResponse();
  /// Hands the document's ad unit ids to the controllers.
  void AssignAdIds();
  void StartDelayAdTimer();
  void StartInitialAdAdTimer();
  /// GameAnalytics announced new remote configs.
  void OnRemoteConfigsUpdated();
  /// Level tiers of the delay time.
  void CheckForTimerChange();
  /// Current level + 1, with the tier check.
  void updateLevel();
  /// The device's advertising identifier, or none when anything on the way fails.
  static std::optional<std::string> GetAdvertisingID(engine::World& world);
  /// The current Android activity, or none.
  static std::optional<services::AndroidObject> GetAndroidContext(engine::World& world);

  /// The framework's diagnostic log: written to the engine's log only while ShowDebugLogs is set. Every
  /// message, printed or not, also goes to debugLogObserver when one is set.
  void DebugLog(const std::string& message) const;
  /// Sees every DebugLog message with whether it was printed (the scenario runner traces them). Set before
  /// the hub wakes; called on the thread that logs.
  std::function<void(const std::string& message, bool printed)> debugLogObserver;

  /// The rating-prompt gate, called after a won level with its one-based number: offers the prompt at
  /// "ShowAfterLevel", and at its multiples unless "ShowPanelOnce".
  void RateUs(int Current_Level_Num);

  // ---- Banners (defined in remote_values_banners.cpp) ----
  // Every request first hides both networks' ad of its kind, so at most one banner and one square banner
  // are asked for at a time.

  /// Shows a banner on the network `AdType` names ("Admob"; anything else is MAX, with AdMob as fail-over
  /// while MAX has no banner loaded and Show_Banner_FailOver_Ads is set). Size and position are names of
  /// the document's vocabularies.
  void Call_Banner_Ad(std::string_view AdType, std::string_view AdSize, std::string_view BannerPosition,
                      std::string_view PlacementName);
  /// Shows a square banner: "Admob" on AdMob, "MAX" on MAX at the named position, anything else on MAX at
  /// the top left. No fail-over.
  void Call_Square_Banner_Ad(std::string_view AdType, std::string_view SquareBannerPosition,
                             std::string_view PlacementName);
  /// Sets Banner_adSize and Collapsible_Banner from a size name.
  void Admob_BannerSize(std::string_view name);
  /// Sets Admob_Banner_adPosition; corners fold to top or bottom centre while the document makes banners
  /// collapsible after some level, whatever the current level.
  void Admob_BannerPositon(std::string_view name);
  /// Sets Max_Banner_Position (unknown names: top centre).
  void Max_BannerPositon(std::string_view name);
  /// Sets Admob_SquareBanner_adPosition (unknown names: top left).
  void Admob_Square_BannerPositon(std::string_view name);
  /// Sets Max_SquareBanner_Position (unknown names: top left).
  void Max_Square_BannerPositon(std::string_view name);
  /// Removes both networks' banners. The placement name stays.
  void Hide_All_Banner_Ad();
  void Hide_Admob_Banner();
  void Hide_MAX_Banner();
  /// Removes both networks' square banners.
  void Hide_All_SquareBanner_Ad();
  /// A standard banner at the top centre under the name "Direct_Banner"; no record, only the switch.
  void Show_Admob_Banner_Top();
  void Show_MAX_Banner_Top();

  // Banner placements: each shows its "Banner" record's banner when the record is on.
  void Show_PrivacyPolicy_Banner_Ad();
  void Show_MainMenuScreen_Banner_Ad();
  void Show_VehicleSelection_Banner_Ad();
  void Show_ModeSelection_Banner_Ad();
  void Show_LevelSelection_Banner_Ad();
  void Show_GamePlay_Banner_Ad();
  void Show_GameComplete_Banner_Ad();
  void Show_GameFail_Banner_Ad();
  void Show_GameTimeUp_Banner_Ad();
  void Show_PauseMenu_Banner_Ad();
  /// The ad break's banner, from the "AdBreak_Interstitial" record.
  void Show_AdBreak_Banner_Ad();

  // Square-banner placements: each shows its "SquareBanner" record's square banner when it is on.
  void Show_ExitPanel_SquareBanner_Ad();
  void Show_LoadingScreen_SquareBanner_Ad();
  void Show_Gameplay_SquareBanner_Ad();
  void Show_ModeSelection_SquareBanner_Ad();
  void Show_PauseMenu_SquareBanner_Ad();
  void Show_GameOver_SquareBanner_Ad();
  void Show_SettingPanel_SquareBanner_Ad();
  void Show_DirectControlled_SquareBanner_Ad();
  /// The ad-break panel's square banner, from the "AdBreak_Interstitial" record.
  void Show_AdBreakPanel_SquareBanner_Ad();

  // ---- Full-screen ads and timers (defined in remote_values_full_screen.cpp) ----

  /// The gated interstitial. Records the placement name, then passes the level gate, the memory gate,
  /// `AdStatus`, the initial and the delay timer; then starts the show routine, which asks the network
  /// `Adtype` names after TimeAfterShowAd real seconds, and shows the loading panel (hides it when unused).
  void Call_Interstitial_Ad(bool AdStatus, std::string_view Adtype, std::string_view PlacementName,
                            bool AdByLevel, int AdByLevelNumber);
  /// The show routine, started under its own name: waits TimeAfterShowAd real seconds, shows
  /// Intersitital_Adtype's interstitial if memory was last found sufficient, then stops every running
  /// instance of itself, so that of overlapping requests only the first to finish shows.
  engine::Routine Show_Intersitital_Ad_Now();
  /// Records the placement name, passes the memory gate and shows the rewarded ad of `Adtype`'s network.
  void Call_Rewarded_Ad(std::string_view Adtype, Action RewardedCallBack, std::string_view PlacementName);
  /// Records the placement name, then `AdStatus` and the memory gate; "MAX" shows MAX's app-open ad,
  /// anything else AdMob's.
  void Call_AppOpen_Ad(bool AdStatus, std::string_view AdType, std::string_view PlacementName);
  /// AdMob's app-open ad behind the switch and the memory gate; no record, no placement name.
  void ShowAppOpenAd();
  /// Whether the app-open ad on return to the foreground is on; reports it to AppMetrica when it is.
  bool AppOpenFromBackGroundStatus();
  /// Direct interstitials: no record, no level gate, no timers; they pass the controllers' delay gate.
  /// `PlacementName` is accepted and not used. The first two show the loading panel and call the show
  /// after TimeAfterShowAd game seconds; the last hides the panel and shows at once.
  void Show_Admob_Direct_Interstitial(std::string_view PlacementName);
  void Show_Max_Direct_Interstitial(std::string_view PlacementName);
  void Show_Max_Direct_Interstitial_Without_Loading(std::string_view PlacementName);
  /// Targets of the direct interstitials' delayed calls (bound by name).
  void ShowDirectAdmob_AdNow();
  void ShowDirectMax_AdNow();
  /// Clears Direct_Interstitial_Call once its request's show was attempted.
  void EndDirectInterstitialCall();
  /// The per-frame timer work: advances the delay and initial timers by `seconds` of game time.
  void AdvanceAdTimers(float seconds);
  /// Restarts the delay wait by hand (ShowAdNow, its count and Direct_Interstitial_Call cleared).
  void ResetDelayAdTimer();
  /// Restarts the initial wait by hand (Initial_GearUp_Complete, its count and Direct_Interstitial_Call
  /// cleared).
  void ResetInitialAdAdTimer();

  // Interstitial placements: each requests its "Interstitial" record's gated interstitial.
  void MainMenuPlay_Interstitial_Ad();
  void PauseButton_Interstitial_Ad();
  void PauseHome_Interstitial_Ad();
  void GameOverStart_Interstitial_Ad();
  void GameOverHome_Interstitial_Ad();
  void GarageSelection_Interstitial_Ad();
  void ModeSelection_Interstitial_Ad();
  void LevelSelection_Interstitial_Ad();
  void EnvironmentSelection_Interstitial_Ad();
  void CharacterSelection_Interstitial_Ad();
  void Back_LevelToMode_Interstitial_Ad();
  void Back_ModeToGarage_Interstitial_Ad();
  void Back_GarageToMainMenu_Interstitial_Ad();
  void ExitButton_Interstitial_Ad();
  void GameOverNext_Interstitial_Ad();
  void GameOverNextToGarage_Interstitial_Ad();
  /// Reported as "_DC_Interstitial"; `placementName` is not used.
  void DirectControlled_Interstitial_Ad(std::string_view placementName);

  // Restart interstitials: network and switch from a "Rewarded" record, no level gate.
  /// Also shows an interstitial directly (outside the global switch) when its record is on.
  void GameCompleteRestart_Interstitial_Ad();
  void GameFailedRestart_Interstitial_Ad();
  void PauseRestart_Interstitial_Ad();

  // Rewarded placements: each shows its "Rewarded" record's rewarded ad when the record is on; `action`
  // is the reward.
  void ModeSelection3x_Rewarded_Ad(Action action);
  void DailyReward2x_Rewarded_Ad(Action action);
  void ShopPanelFreeCoins_Rewarded_Ad(Action action);
  void UnlockMission_Rewarded_Ad(Action action);
  void FuelGameplay_Rewarded_Ad(Action action);
  void TimeGameplay_Rewarded_Ad(Action action);
  void HealthGameplay_Rewarded_Ad(Action action);
  void FreeCoinsVehicleSelection_Rewarded_Ad(Action action);
  void TryCarVideo_Rewarded_Ad(Action action);
  void UnlockTrialCar_Rewarded_Ad(Action action);
  void SkipMissionGameFailed_Rewarded_Ad(Action action);
  void MissionComplete2xReward_Rewarded_Ad(Action action);
  void SkipMissionGamePlay_Rewarded_Ad(Action action);
  void Revive_Rewarded_Ad(Action action);
  void UnlockVehicle_Rewarded_Ad(Action action);
  /// Network from "DirectControlled_Rewarded" (its switch is not read), reported as `placementName`
  /// followed by "_DC_Rewarded".
  void DirectControlled_Rewarded_Ad(Action action, std::string_view placementName);

  // App-open placements: each requests its "AppOpen" record's app-open ad.
  void OnPause_AppOpen_Ad();
  void RateUs_AppOpen_Ad();
  void MoreGames_AppOpen_Ad();
  void CrossPromo_AppOpen_Ad();
  void PrivacyPolicy_AppOpen_Ad();

  // ---- Ad breaks (defined in remote_values_ad_break.cpp) ----
  /// Enters free mode (interstitial level gates off) and starts the ad-break cycle when allowed.
  void Start_FreeMode_RandomAdBreak();
  /// Leaves free mode and stops the ad-break cycle.
  void Stop_FreeMode_RandomAdBreak();
  /// The ad-break interstitial, then the next break is timed from now.
  void ShowAdBreakInterstitial_Ad();

  // ---- Coin test calls (defined in remote_values_test_calls.cpp) ----
  /// Shows a rewarded ad on one network, bypassing every gate, with TestRewardedCallBack as the reward.
  void TestRewardedCallMAX();
  void TestRewardedCallAdmob();
  /// Adds 10 coins.
  void TestRewardedCallBack();

  /// The main-thread action queue, drained after every frame's updates.
  ThreadDispatcher Dispatcher;

  // ---- Game event catalogue (defined in remote_values_logging.cpp) ----
  // Each operation sends one game moment to GameAnalytics, then AppMetrica (through AppMatricaEvents),
  // then Firebase (through FirebaseHandler::Instance, which sends only once Firebase is initialised).
  // Levels and times are written as decimal text, scores truncated toward zero.

  // Custom events.
  void Log_CustomAppMatrica_Event(std::string_view EventName);
  void Log_CustomFireBase_Event(std::string_view EventName);
  void LogCustomEvent(std::string_view eventName);
  void LogCustomFTUXEvent(std::string_view eventString);
  void LogUserAgeEvent(std::string_view ageGroup);
  // Fixed design events.
  void LogOpenFirst();
  void LogOpenFirst_FTUX();
  void LogGameStart();
  void LogPlayerProfile();
  void LogPlayButton();
  void LogCharacterSelected();
  void LogVehicle_Selected();
  void LogWeapon_Selected();
  void LogGameCompleteHome();
  void LogGameCompleteRestart();
  void LogGameCompleteNext();
  void LogGameFailedHome();
  void LogGameFailedRestart();
  void LogGamePauseHome();
  void LogGamePauseRestart();
  void LogGamePauseResume();
  // Selection events.
  void LogSelectedLevel(int selectedLevelNumber);
  void LogSelectedMode(std::string_view selectedModeName);
  void LogModeNSelectedLevel(std::string_view selectedModeName, int selectedLevelNumber);
  void LogSelectedEnviornment(std::string_view selectedEnvName);
  void LogSelectedEnviornmentMode(std::string_view selectedEnvName, std::string_view selectedModeName);
  void LogSelectedEnviornmentModeLevel(std::string_view selectedModeName, std::string_view selectedEnvName,
                                       int selectedLevelNumber);
  // Level progression.
  void LogLevelStart(int levelNumber);
  void LogLevelStart(std::string_view modeName, int levelNumber);
  void LogLevelStart(std::string_view modeName, std::string_view envName, int levelNumber);
  void LogLevelCompleteSuccessful(int levelNumber);
  void LogLevelCompleteSuccessful(int levelNumber, float levelScore);
  void LogLevelCompleteSuccessful(std::string_view modeName, int levelNumber, float levelScore);
  void LogLevelCompleteSuccessful(std::string_view modeName, std::string_view envName, int levelNumber,
                                  float levelScore);
  void LogLevelCompleteFailed(int levelNumber);
  void LogLevelCompleteFailed(int levelNumber, float levelScore);
  void LogLevelCompleteFailed(std::string_view modeName, int levelNumber, float levelScore);
  void LogLevelCompleteFailed(std::string_view modeName, std::string_view envName, int levelNumber,
                              float levelScore);
  // Tasks and first-time levels.
  void LogTaskStart(std::string_view taskName);
  void LogTaskFailed(std::string_view taskName, float taskScore);
  void LogTaskSuccessful(std::string_view taskName, float taskScore);
  void LogLevelStart_FTUX(std::string_view levelName, int levelNumber);
  void LogLevelCompleteFailed_FTUX(std::string_view levelName, int levelNumber, float levelScore);
  void LogLevelCompleteSuccessful_FTUX(std::string_view levelName, int levelNumber, float levelScore);
  // Economy.
  void LogResourceEvent(bool isAdd, float Ammount, std::string_view ItemType);
  void LogShopPurchaseEvent(int price, std::string_view itemID, std::string_view itemName);
  void LogIAPPurchaseEvent(int price, std::string_view itemID, std::string_view itemName);
  void LogRewardEvent(float rewardAmount, std::string_view rewardType);
  // Average time on a level, in whole seconds (no Firebase event).
  void LogAverageTimeEvent(int levelNumber, int levelAvgTime);
  void LogAverageTimeEvent(std::string_view modeName, int levelNumber, int levelAvgTime);
  void LogAverageTimeEvent(std::string_view modeName, std::string_view envName, int levelNumber,
                           int levelAvgTime);
  // ---- End of the game event catalogue ----

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  /// Advances the ad timers by the frame's game time.
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Routine WaitForFireBaseFatch();
  /// What both apply paths do after reading: apply, then Firebase delay mode, then start the SDKs.
  void ApplyAndStartSdks();
  /// The memory gate: measures, then whether the device qualifies. Without a gate in the scene, closed.
  bool MemoryGateOpen();
  /// Ram_Ok as last computed, without measuring.
  bool LastMemoryVerdict() const;
  /// Shows (or hides) the interstitial loading panel, when there is a panel holder.
  void SetLoadingPanelActive(bool active);

  int userCurrentLevel = 0;
  int remoteConfigSubscription_ = 0;
  int gameAnalyticsSubscription_ = 0;
};

}  // namespace lancer::ads
