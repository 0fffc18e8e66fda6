#pragma once
// The monetization hub: holds the remote values document, applies it, and keeps the values that steer
// every ad placement. One per run, reached through RemoteValues::Instance.

#include <optional>
#include <string>
#include <string_view>

#include "ads/networks/thread_dispatcher.h"
#include "platform/engine/component.h"
#include "platform/engine/instance.h"
#include "platform/engine/ref.h"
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
class MaxMediationController;

/// Main thread only. Survives scene loads.
class RemoteValues : public engine::Component {
 public:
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
  std::string Intersitital_Adtype;
  bool Collapsible_Banner = false;

  // ---- Ad timers (advanced each frame by the full-screen placements) ----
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

  /// The framework's diagnostic log: written to the engine's log only while ShowDebugLogs is set.
  void DebugLog(const std::string& message) const;

  /// The rating-prompt gate, called after a won level with its one-based number: offers the prompt at
  /// "ShowAfterLevel", and at its multiples unless "ShowPanelOnce".
  void RateUs(int Current_Level_Num);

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
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Routine WaitForFireBaseFatch();
  /// What both apply paths do after reading: apply, then Firebase delay mode, then start the SDKs.
  void ApplyAndStartSdks();

  int userCurrentLevel = 0;
  int remoteConfigSubscription_ = 0;
  int gameAnalyticsSubscription_ = 0;
};

}  // namespace lancer::ads
