/*
 * Holds the settings that steer ads, timers, the rate-us panel and a few game switches, as one
 * value tree under RemoteValuesLoad. The records have no methods and own their data, so a whole
 * document can be built, copied or thrown away like any value; the linter reads into a scratch
 * one. Placement sections are built from a few shared shapes, while the timers and switches have
 * records of their own. Because member names double as JSON keys, renaming one changes the
 * document format, and the linter also matches some of these names as text.
 */
#pragma once
// The remote values document as a tree of plain records. Keys of the JSON document are the member
// names, exactly; every record starts at the language defaults (flags false, numbers 0, texts empty).
// Records of one shape share one struct; each record type of the document is an alias of it.

#include <cstdint>
#include <string>

namespace lancer::remote_config {

// ---- Ad unit ids ----

struct AdmobIds {
  // The linter has no format check for the AdMob ids, so a mistyped one is not reported, unlike a
  // MAX id.
  std::string AdmobBannerId;
  std::string AdmobSquareBannerId;
  // Spelled "Intersitial" in both id records, while the placement section is "Interstitial";
  // documents must follow each spelling as it stands.
  std::string AdmobIntersitialId;
  std::string AdmobRewardedId;
  std::string AdmobAppOpenId;
};

/// MAX ids are 16 lowercase hexadecimal digits.
struct MaxIds {
  // A filled-in id is checked for its format by the linter; an empty one is accepted and keeps the
  // id already configured.
  std::string MaxBannerId;
  std::string MaxIntersitialId;
  std::string MaxRewardedId;
  // MRec is MAX's name for the medium rectangle, a 300x250 banner.
  std::string MaxMRecId;
  std::string MaxAppOpenId;
};

struct AdIds {
  // The type is qualified because the member has the same name; unqualified, the name would change
  // its meaning inside the struct and the declaration would be ill-formed.
  remote_config::AdmobIds AdmobIds;
  // The linter finds these ids by the path prefix "AdIds.MaxIds.", so renaming either member would
  // silently switch off the id check.
  remote_config::MaxIds MaxIds;
};

// ---- Placement shapes ----

/// An app-open or rewarded placement.
struct PlacementSwitch {
  // Off by default, so a placement stays disabled in a fresh record until a document turns it on.
  bool AdStatus = false;
  // The fallback for an unknown tag depends on the section: "max" in lower case selects AdMob
  // under AppOpen but MAX under Rewarded.
  std::string AdType;  // network tag
};

struct BannerPlacement {
  bool AdStatus = false;
  std::string AdType;          // network tag
  // One of "Banner", "Adaptive", "Smart" or "Collapsible"; with any other text AdMob shows a
  // standard banner.
  std::string AdSize;          // banner size name
  // One of nine names from "TopLeft" to "BottomRight". For an unknown name AdMob uses top-left, or
  // top while banners are collapsible, and MAX uses top-centre.
  std::string BannerPosition;  // screen position name
};

// Has no size field, unlike BannerPlacement: only network and position can be chosen.
struct SquareBannerPlacement {
  bool AdStatus = false;
  std::string AdType;                // network tag
  // An unknown name puts the square banner top-left on both networks.
  std::string SqaureBannerPosition;  // screen position name (the key is spelled so)
};

struct InterstitialPlacement {
  bool AdStatus = false;
  std::string AdType;  // network tag
  bool AdByLevel = false;
  // With 3, levels 1 and 2 are too early and level 3 is the first that may show the ad.
  std::int32_t AdByLevelNumber = 0;  // first level, 1-based, at which it may show
};

using OnPauseAppOpen = PlacementSwitch;
using RateUsAppOpen = PlacementSwitch;
using MoreGamesAppOpen = PlacementSwitch;
using CrossPromoAppOpen = PlacementSwitch;
using PrivacyPolicyAppOpen = PlacementSwitch;

// The linter tells app-open placements from the others by the path prefix "AppOpen.", which comes
// from this section's member name in the root.
struct AppOpen {
  OnPauseAppOpen OnPause_AppOpen;
  RateUsAppOpen RateUs_AppOpen;
  MoreGamesAppOpen MoreGames_AppOpen;
  CrossPromoAppOpen CrossPromo_AppOpen;
  PrivacyPolicyAppOpen PrivacyPolicy_AppOpen;
};

using PrivacyPolicyBanner = BannerPlacement;
using MainMenuScreenBanner = BannerPlacement;
using VehicleSelectionBanner = BannerPlacement;
using ModeSelectionBanner = BannerPlacement;
using LevelSelectionBanner = BannerPlacement;
using GamePlayBanner = BannerPlacement;
using GameCompleteBanner = BannerPlacement;
using GameFailBanner = BannerPlacement;
using GameTimeUpBanner = BannerPlacement;
using PauseMenuBanner = BannerPlacement;

// The aliases name one and the same type, so the compiler will not notice one placement passed for
// another, and a field added to BannerPlacement appears in all ten.
struct Banner {
  PrivacyPolicyBanner PrivacyPolicy_Banner;
  MainMenuScreenBanner MainMenuScreen_Banner;
  VehicleSelectionBanner VehicleSelection_Banner;
  ModeSelectionBanner ModeSelection_Banner;
  LevelSelectionBanner LevelSelection_Banner;
  GamePlayBanner GamePlay_Banner;
  GameCompleteBanner GameComplete_Banner;
  GameFailBanner GameFail_Banner;
  GameTimeUpBanner GameTimeUp_Banner;
  PauseMenuBanner PauseMenu_Banner;
};

using ExitPanelSquareBanner = SquareBannerPlacement;
using LoadingScreenSquareBanner = SquareBannerPlacement;
using GameplaySquareBanner = SquareBannerPlacement;
using ModeSelectionSquareBanner = SquareBannerPlacement;
using PausePanelSquareBanner = SquareBannerPlacement;
using GameOverSquareBanner = SquareBannerPlacement;
using SettingPanelSquareBanner = SquareBannerPlacement;
using DirectControlledSquareBanner = SquareBannerPlacement;

struct SquareBanner {
  ExitPanelSquareBanner ExitPanel_SquareBanner;
  LoadingScreenSquareBanner LoadingScreen_SquareBanner;
  // Written "Gameplay" here but "GamePlay" in the Banner section; keys match exactly, so the two
  // forms cannot be swapped in a document.
  GameplaySquareBanner Gameplay_SquareBanner;
  ModeSelectionSquareBanner ModeSelection_SquareBanner;
  PausePanelSquareBanner PausePanel_SquareBanner;
  GameOverSquareBanner GameOver_SquareBanner;
  SettingPanelSquareBanner SettingPanel_SquareBanner;
  DirectControlledSquareBanner DirectControlled_SquareBanner;
};

using MainMenuPlayInterstitial = InterstitialPlacement;
using PauseButtonInterstitial = InterstitialPlacement;
using PauseHomeInterstitial = InterstitialPlacement;
using GameOverScreenInterstitial = InterstitialPlacement;
using GameOverHomeInterstitial = InterstitialPlacement;
using GarageSelectionInterstitial = InterstitialPlacement;
using ModeSelectionInterstitial = InterstitialPlacement;
using LevelSelectionInterstitial = InterstitialPlacement;
using EnvironmentSelectionInterstitial = InterstitialPlacement;
using CharacterSelectionInterstitial = InterstitialPlacement;
using BackLevelToModeInterstitial = InterstitialPlacement;
using BackModeToGarageInterstitial = InterstitialPlacement;
using BackGarageToMainMenuInterstitial = InterstitialPlacement;
using ExitButtonInterstitial = InterstitialPlacement;
using GameOverNextInterstitial = InterstitialPlacement;
using GameOverNextToGarageInterstitial = InterstitialPlacement;
using DirectControlledInterstitial = InterstitialPlacement;

// The placements here are the ones that carry level fields; the other placement shapes have no
// level condition.
struct Interstitial {
  MainMenuPlayInterstitial MainMenuPlay_Interstitial;
  PauseButtonInterstitial PauseButton_Interstitial;
  PauseHomeInterstitial PauseHome_Interstitial;
  GameOverScreenInterstitial GameOverScreen_Interstitial;
  GameOverHomeInterstitial GameOverHome_Interstitial;
  GarageSelectionInterstitial GarageSelection_Interstitial;
  ModeSelectionInterstitial ModeSelection_Interstitial;
  LevelSelectionInterstitial LevelSelection_Interstitial;
  EnvironmentSelectionInterstitial EnvironmentSelection_Interstitial;
  CharacterSelectionInterstitial CharacterSelection_Interstitial;
  // The three Back_ keys have an underscore after "Back" that their type aliases lack; the
  // document follows the member name.
  BackLevelToModeInterstitial Back_LevelToMode_Interstitial;
  BackModeToGarageInterstitial Back_ModeToGarage_Interstitial;
  BackGarageToMainMenuInterstitial Back_GarageToMainMenu_Interstitial;
  ExitButtonInterstitial ExitButton_Interstitial;
  GameOverNextInterstitial GameOverNext_Interstitial;
  GameOverNextToGarageInterstitial GameOverNextToGarage_Interstitial;
  DirectControlledInterstitial DirectControlled_Interstitial;
};

using ModeSelection3xRewarded = PlacementSwitch;
using DailyReward2xRewarded = PlacementSwitch;
using ShopPanelFreeCoinsRewarded = PlacementSwitch;
using UnlockMissionRewarded = PlacementSwitch;
using FuelGameplayRewarded = PlacementSwitch;
using TimeGameplayRewarded = PlacementSwitch;
using HealthGameplayRewarded = PlacementSwitch;
using FreeCoinsVehicleSelectionRewarded = PlacementSwitch;
using TryCarVideoRewarded = PlacementSwitch;
using UnlockTrialCarRewarded = PlacementSwitch;
using SkipMissionGameFailedRewarded = PlacementSwitch;
using MissionComplete2xRewardRewarded = PlacementSwitch;
using GameCompleteRestartRewarded = PlacementSwitch;  // steers an interstitial placement
using GameFailedRestartRewarded = PlacementSwitch;    // steers an interstitial placement
using PauseRestartRewarded = PlacementSwitch;         // steers an interstitial placement
using SkipMissionGamePlayRewarded = PlacementSwitch;
using ReviveRewarded = PlacementSwitch;
using UnlockVehicleRewarded = PlacementSwitch;
using DirectControlledRewarded = PlacementSwitch;

struct Rewarded {
  ModeSelection3xRewarded ModeSelection3x_Rewarded;
  DailyReward2xRewarded DailyReward2x_Rewarded;
  ShopPanelFreeCoinsRewarded ShopPanelFreeCoins_Rewarded;
  UnlockMissionRewarded UnlockMission_Rewarded;
  FuelGameplayRewarded FuelGameplay_Rewarded;
  TimeGameplayRewarded TimeGameplay_Rewarded;
  HealthGameplayRewarded HealthGameplay_Rewarded;
  FreeCoinsVehicleSelectionRewarded FreeCoinsVehicleSelection_Rewarded;
  TryCarVideoRewarded TryCarVideo_Rewarded;
  UnlockTrialCarRewarded UnlockTrialCar_Rewarded;
  SkipMissionGameFailedRewarded SkipMissionGameFailed_Rewarded;
  MissionComplete2xRewardRewarded MissionComplete2xReward_Rewarded;
  // This and the next two sit under Rewarded in the document although they steer interstitials, so
  // they have no AdByLevel fields to set.
  GameCompleteRestartRewarded GameCompleteRestart_Rewarded;
  GameFailedRestartRewarded GameFailedRestart_Rewarded;
  PauseRestartRewarded PauseRestart_Rewarded;
  SkipMissionGamePlayRewarded SkipMissionGamePlay_Rewarded;
  ReviveRewarded Revive_Rewarded;
  UnlockVehicleRewarded UnlockVehicle_Rewarded;
  DirectControlledRewarded DirectControlled_Rewarded;
};

// ---- Timers, panels and switches ----

struct AdBreakInterstitial {
  // Covers the interstitial alone; the square banner and the banner of the ad break have their own
  // switch and network tag further down.
  bool AdStatus = false;
  std::string AdType;           // network tag of the ad-break interstitial
  float AdBreakPanelTimer = 0;  // s
  float AdBreakAdTimer = 0;     // s
  bool AdBreakSquareBanner = false;
  std::string SquareBannerPosition;  // spelled correctly here, unlike the square-banner records
  // Ends in "Type", so the linter checks it as a network tag like AdType.
  std::string AdBreakSqaureBannerType;
  bool AdBreakBanner = false;
  // Takes the same size names as AdSize in BannerPlacement, under a different key.
  std::string BannerAdSize;
  std::string BannerPosition;
  std::string AdBreakBannerType;
};

struct DelayAdsWork {
  // FirebaseHandler::ShowFirebaseResponse starts the hub's delay timer only when this is true.
  bool DelayTimer = false;
  float AdsDelay_Timer = 0;  // s
};

struct InitialGearUpTimerWork {
  bool InitialTimer = false;
  float InitialDelay_Timer = 0;  // s
};

struct InterstitialLoadingPanel {
  bool ShowPanel = false;
  float Interstitial_AdTimer = 0;  // s
};

struct RateUsPanel {
  bool ShowPanel = false;
  // A whole number of levels, unlike the float level fields in OtherTimers.
  std::int32_t ShowAfterLevel = 0;
  bool ShowPanelOnce = false;
};

struct OtherVaribles {
  bool Check_Device_Internet = false;
  bool CoreGameplayLoop = false;
  bool Menu_To_Gameplay = false;
  // Both memory figures are floats in MiB, so 2 GiB is written as 2048.
  float Min_Total_RAM = 0;            // MiB
  float Available_RAM_Threshold = 0;  // MiB
  bool FireBase_AB_Test = false;
  // The switch and the level below belong together: one turns the level condition on, the other
  // gives the level.
  bool Collapsible_Banner_AfterLevels = false;
  std::int32_t Collapsible_Banner_Level = 0;
  bool FireBase_Json = false;
  bool ShowDebugLogs = false;
  bool GA_AdTimer = false;
};

// One flag per ad format, in the order of the placement sections. They start false, like the
// AdStatus of the single placements.
struct MainControlSwitch {
  bool All_AppOpen_Status = false;
  bool All_Banner_Status = false;
  bool All_SquareBanner_Status = false;
  // Spelled "Intersitial", as in the failover flags below; a document using "Interstitial" here
  // would have an unknown key.
  bool All_Intersitial_Status = false;
  bool All_Rewarded_Status = false;
};

// Covers banners, interstitials and rewarded ads; there is no failover flag for app-open or square
// banner ads.
struct FailOverControls {
  bool Show_Banner_FailOver_Ads = false;
  bool Show_Intersitial_FailOver_Ads = false;
  bool Show_Rewarded_FailOver_Ads = false;
};

/// Level tiers that replace the delay time; there is no tier 1.
struct OtherTimers {
  // Each tier is a group of three: a switch, the level after which it starts, and the delay time
  // that then applies. A new tier needs all three.
  bool Timer2_Status = false;
  // Stored as a float although it counts levels, so a fraction such as 2.5 is kept and not cut to
  // 2.
  float Timer2_StartAfterLevel = 0;
  float Timer2_DelayTime = 0;
  bool Timer3_Status = false;
  float Timer3_StartAfterLevel = 0;
  float Timer3_DelayTime = 0;
  bool Timer4_Status = false;
  float Timer4_StartAfterLevel = 0;
  float Timer4_DelayTime = 0;
  bool Timer5_Status = false;
  float Timer5_StartAfterLevel = 0;
  float Timer5_DelayTime = 0;
};

/// The root of the document.
struct RemoteValuesLoad {
  // The first six types are qualified for the same reason as in AdIds: member and type share a
  // name. The later members differ from their types by an underscore or more.
  remote_config::AdIds AdIds;
  remote_config::AppOpen AppOpen;
  remote_config::Banner Banner;
  remote_config::SquareBanner SquareBanner;
  remote_config::Interstitial Interstitial;
  remote_config::Rewarded Rewarded;
  AdBreakInterstitial AdBreak_Interstitial;
  // The JSON key is "DelayAds_Work", from the member, not "DelayAdsWork" from the type; the same
  // holds for the members around it.
  DelayAdsWork DelayAds_Work;
  InitialGearUpTimerWork Initial_GearUpTimerWork;
  InterstitialLoadingPanel Interstitial_LoadingPanel;
  RateUsPanel RateUs_Panel;
  OtherVaribles Other_Varibles;
  MainControlSwitch Main_Control_Switch;
  FailOverControls FailOver_Controls;
  // Singular in the document, while the type is plural.
  OtherTimers Other_Timer;
};

}  // namespace lancer::remote_config
