/*
 * Ties the keys of the remote values document to the record members they fill, with one table per
 * record type. RemoteValuesLoadTable is the root: its entries hand over the tables of the nested
 * records, and those may hand over further ones, so a reader starting at the root can follow a
 * document down to its single values. Each table is built on the first call of its function and
 * shared by reference afterwards. The strings are the document's own keys, so changing one changes
 * which documents set that member.
 */
#include "remote_config/remote_values_tables.h"

namespace lancer::remote_config {

using json::Field;
using json::FieldTable;

// Shared by the 5 app-open and 19 rewarded placements, so an entry added here becomes readable in
// all 24 records.
const FieldTable<PlacementSwitch>& PlacementSwitchTable() {
  // C++ initialises a function-local static once, on the first call, even if threads race. At
  // namespace scope, the table could be used by another file's static initialiser before it was
  // built.
  static const FieldTable<PlacementSwitch> table{
      Field("AdStatus", &PlacementSwitch::AdStatus),
      Field("AdType", &PlacementSwitch::AdType),
  };
  return table;
}

// AdStatus and AdType are listed again because the tables do not draw on one another: an entry
// added to PlacementSwitchTable does not appear here.
const FieldTable<BannerPlacement>& BannerPlacementTable() {
  static const FieldTable<BannerPlacement> table{
      Field("AdStatus", &BannerPlacement::AdStatus),
      Field("AdType", &BannerPlacement::AdType),
      Field("AdSize", &BannerPlacement::AdSize),
      Field("BannerPosition", &BannerPlacement::BannerPosition),
  };
  return table;
}

// The position key is spelled differently from SquareBannerPosition in AdBreakInterstitialTable.
// Each spelling is what documents must use for that record, so making them alike would stop
// existing documents from setting the field.
const FieldTable<SquareBannerPlacement>& SquareBannerPlacementTable() {
  static const FieldTable<SquareBannerPlacement> table{
      Field("AdStatus", &SquareBannerPlacement::AdStatus),
      Field("AdType", &SquareBannerPlacement::AdType),
      Field("SqaureBannerPosition", &SquareBannerPlacement::SqaureBannerPosition),
  };
  return table;
}

// The level keys AdByLevel and AdByLevelNumber exist only in this placement shape; in a banner or
// rewarded placement they are reported as unknown and ignored.
const FieldTable<InterstitialPlacement>& InterstitialPlacementTable() {
  static const FieldTable<InterstitialPlacement> table{
      Field("AdStatus", &InterstitialPlacement::AdStatus),
      Field("AdType", &InterstitialPlacement::AdType),
      Field("AdByLevel", &InterstitialPlacement::AdByLevel),
      Field("AdByLevelNumber", &InterstitialPlacement::AdByLevelNumber),
  };
  return table;
}

// The banner settings lie flat in this record instead of going through BannerPlacementTable, so
// their names differ: the size is BannerAdSize here and AdSize there. An entry added to the banner
// shapes has no effect on this one.
const FieldTable<AdBreakInterstitial>& AdBreakInterstitialTable() {
  static const FieldTable<AdBreakInterstitial> table{
      Field("AdStatus", &AdBreakInterstitial::AdStatus),
      Field("AdType", &AdBreakInterstitial::AdType),
      Field("AdBreakPanelTimer", &AdBreakInterstitial::AdBreakPanelTimer),
      Field("AdBreakAdTimer", &AdBreakInterstitial::AdBreakAdTimer),
      Field("AdBreakSquareBanner", &AdBreakInterstitial::AdBreakSquareBanner),
      Field("SquareBannerPosition", &AdBreakInterstitial::SquareBannerPosition),
      Field("AdBreakSqaureBannerType", &AdBreakInterstitial::AdBreakSqaureBannerType),
      Field("AdBreakBanner", &AdBreakInterstitial::AdBreakBanner),
      Field("BannerAdSize", &AdBreakInterstitial::BannerAdSize),
      Field("BannerPosition", &AdBreakInterstitial::BannerPosition),
      Field("AdBreakBannerType", &AdBreakInterstitial::AdBreakBannerType),
  };
  return table;
}

// Declared in the header, so it stays outside the unnamed namespaces, unlike AdmobIdsTable, which
// only AdIdsTable can reach.
const FieldTable<MaxIds>& MaxIdsTable() {
  static const FieldTable<MaxIds> table{
      Field("MaxBannerId", &MaxIds::MaxBannerId),     Field("MaxIntersitialId", &MaxIds::MaxIntersitialId),
      Field("MaxRewardedId", &MaxIds::MaxRewardedId), Field("MaxMRecId", &MaxIds::MaxMRecId),
      Field("MaxAppOpenId", &MaxIds::MaxAppOpenId),
  };
  return table;
}

namespace {

// Shares no key with MaxIdsTable, so ids placed in the wrong one of the two objects are reported
// as unknown keys instead of being stored.
const FieldTable<AdmobIds>& AdmobIdsTable() {
  static const FieldTable<AdmobIds> table{
      Field("AdmobBannerId", &AdmobIds::AdmobBannerId),
      Field("AdmobSquareBannerId", &AdmobIds::AdmobSquareBannerId),
      Field("AdmobIntersitialId", &AdmobIds::AdmobIntersitialId),
      Field("AdmobRewardedId", &AdmobIds::AdmobRewardedId),
      Field("AdmobAppOpenId", &AdmobIds::AdmobAppOpenId),
  };
  return table;
}

// Holds no values itself, only the way to the two id records. For
// {"AdIds":{"MaxIds":{"MaxBannerId":...}}} the root table leads here, this one leads to
// MaxIdsTable, and one member is set while the AdMob ids stay as they were.
const FieldTable<AdIds>& AdIdsTable() {
  static const FieldTable<AdIds> table{
      Field("AdmobIds", &AdIds::AdmobIds, AdmobIdsTable()),
      Field("MaxIds", &AdIds::MaxIds, MaxIdsTable()),
  };
  return table;
}

// The five entries can share one nested table because it describes a record type, not a place in
// the tree. The member pointer picks the record: AdType under RateUs_AppOpen leaves the other four
// placements alone.
const FieldTable<AppOpen>& AppOpenTable() {
  // Binds a reference, so no table is copied. The line runs on every call, but its result is used
  // only while the static below is being built.
  const auto& p = PlacementSwitchTable();
  static const FieldTable<AppOpen> table{
      Field("OnPause_AppOpen", &AppOpen::OnPause_AppOpen, p),
      Field("RateUs_AppOpen", &AppOpen::RateUs_AppOpen, p),
      Field("MoreGames_AppOpen", &AppOpen::MoreGames_AppOpen, p),
      Field("CrossPromo_AppOpen", &AppOpen::CrossPromo_AppOpen, p),
      Field("PrivacyPolicy_AppOpen", &AppOpen::PrivacyPolicy_AppOpen, p),
  };
  return table;
}

// A new banner placement needs a member in Banner and an entry here passing the same nested table.
// Without the entry its key counts as unknown and the member keeps the value it had.
const FieldTable<Banner>& BannerTable() {
  const auto& p = BannerPlacementTable();
  static const FieldTable<Banner> table{
      Field("PrivacyPolicy_Banner", &Banner::PrivacyPolicy_Banner, p),
      Field("MainMenuScreen_Banner", &Banner::MainMenuScreen_Banner, p),
      Field("VehicleSelection_Banner", &Banner::VehicleSelection_Banner, p),
      Field("ModeSelection_Banner", &Banner::ModeSelection_Banner, p),
      Field("LevelSelection_Banner", &Banner::LevelSelection_Banner, p),
      Field("GamePlay_Banner", &Banner::GamePlay_Banner, p),
      Field("GameComplete_Banner", &Banner::GameComplete_Banner, p),
      Field("GameFail_Banner", &Banner::GameFail_Banner, p),
      Field("GameTimeUp_Banner", &Banner::GameTimeUp_Banner, p),
      Field("PauseMenu_Banner", &Banner::PauseMenu_Banner, p),
  };
  return table;
}

// Take each key from its member, not from a sibling table: this one has Gameplay_SquareBanner
// where BannerTable has GamePlay_Banner.
const FieldTable<SquareBanner>& SquareBannerTable() {
  const auto& p = SquareBannerPlacementTable();
  static const FieldTable<SquareBanner> table{
      Field("ExitPanel_SquareBanner", &SquareBanner::ExitPanel_SquareBanner, p),
      Field("LoadingScreen_SquareBanner", &SquareBanner::LoadingScreen_SquareBanner, p),
      Field("Gameplay_SquareBanner", &SquareBanner::Gameplay_SquareBanner, p),
      Field("ModeSelection_SquareBanner", &SquareBanner::ModeSelection_SquareBanner, p),
      Field("PausePanel_SquareBanner", &SquareBanner::PausePanel_SquareBanner, p),
      Field("GameOver_SquareBanner", &SquareBanner::GameOver_SquareBanner, p),
      Field("SettingPanel_SquareBanner", &SquareBanner::SettingPanel_SquareBanner, p),
      Field("DirectControlled_SquareBanner", &SquareBanner::DirectControlled_SquareBanner, p),
  };
  return table;
}

// The kind is part of each key, so ModeSelection_Interstitial cannot be mistaken for
// ModeSelection_Banner; a placement put under the wrong group is reported as unknown rather than
// read as another kind.
const FieldTable<Interstitial>& InterstitialTable() {
  const auto& p = InterstitialPlacementTable();
  static const FieldTable<Interstitial> table{
      Field("MainMenuPlay_Interstitial", &Interstitial::MainMenuPlay_Interstitial, p),
      Field("PauseButton_Interstitial", &Interstitial::PauseButton_Interstitial, p),
      Field("PauseHome_Interstitial", &Interstitial::PauseHome_Interstitial, p),
      Field("GameOverScreen_Interstitial", &Interstitial::GameOverScreen_Interstitial, p),
      Field("GameOverHome_Interstitial", &Interstitial::GameOverHome_Interstitial, p),
      Field("GarageSelection_Interstitial", &Interstitial::GarageSelection_Interstitial, p),
      Field("ModeSelection_Interstitial", &Interstitial::ModeSelection_Interstitial, p),
      Field("LevelSelection_Interstitial", &Interstitial::LevelSelection_Interstitial, p),
      Field("EnvironmentSelection_Interstitial", &Interstitial::EnvironmentSelection_Interstitial, p),
      Field("CharacterSelection_Interstitial", &Interstitial::CharacterSelection_Interstitial, p),
      Field("Back_LevelToMode_Interstitial", &Interstitial::Back_LevelToMode_Interstitial, p),
      Field("Back_ModeToGarage_Interstitial", &Interstitial::Back_ModeToGarage_Interstitial, p),
      Field("Back_GarageToMainMenu_Interstitial", &Interstitial::Back_GarageToMainMenu_Interstitial, p),
      Field("ExitButton_Interstitial", &Interstitial::ExitButton_Interstitial, p),
      Field("GameOverNext_Interstitial", &Interstitial::GameOverNext_Interstitial, p),
      Field("GameOverNextToGarage_Interstitial", &Interstitial::GameOverNextToGarage_Interstitial, p),
      Field("DirectControlled_Interstitial", &Interstitial::DirectControlled_Interstitial, p),
  };
  return table;
}

// Uses the same two-key shape as AppOpenTable. To give rewarded placements a setting of their own,
// make a separate record and table, or the app-open placements would gain it as well.
const FieldTable<Rewarded>& RewardedTable() {
  const auto& p = PlacementSwitchTable();
  static const FieldTable<Rewarded> table{
      Field("ModeSelection3x_Rewarded", &Rewarded::ModeSelection3x_Rewarded, p),
      Field("DailyReward2x_Rewarded", &Rewarded::DailyReward2x_Rewarded, p),
      Field("ShopPanelFreeCoins_Rewarded", &Rewarded::ShopPanelFreeCoins_Rewarded, p),
      Field("UnlockMission_Rewarded", &Rewarded::UnlockMission_Rewarded, p),
      Field("FuelGameplay_Rewarded", &Rewarded::FuelGameplay_Rewarded, p),
      Field("TimeGameplay_Rewarded", &Rewarded::TimeGameplay_Rewarded, p),
      Field("HealthGameplay_Rewarded", &Rewarded::HealthGameplay_Rewarded, p),
      Field("FreeCoinsVehicleSelection_Rewarded", &Rewarded::FreeCoinsVehicleSelection_Rewarded, p),
      Field("TryCarVideo_Rewarded", &Rewarded::TryCarVideo_Rewarded, p),
      Field("UnlockTrialCar_Rewarded", &Rewarded::UnlockTrialCar_Rewarded, p),
      Field("SkipMissionGameFailed_Rewarded", &Rewarded::SkipMissionGameFailed_Rewarded, p),
      Field("MissionComplete2xReward_Rewarded", &Rewarded::MissionComplete2xReward_Rewarded, p),
      Field("GameCompleteRestart_Rewarded", &Rewarded::GameCompleteRestart_Rewarded, p),
      Field("GameFailedRestart_Rewarded", &Rewarded::GameFailedRestart_Rewarded, p),
      Field("PauseRestart_Rewarded", &Rewarded::PauseRestart_Rewarded, p),
      Field("SkipMissionGamePlay_Rewarded", &Rewarded::SkipMissionGamePlay_Rewarded, p),
      Field("Revive_Rewarded", &Rewarded::Revive_Rewarded, p),
      Field("UnlockVehicle_Rewarded", &Rewarded::UnlockVehicle_Rewarded, p),
      Field("DirectControlled_Rewarded", &Rewarded::DirectControlled_Rewarded, p),
  };
  return table;
}

// A table does not know the key it is found under; the parent's entry supplies it. This one is
// reached as DelayAds_Work, not by its type name.
const FieldTable<DelayAdsWork>& DelayAdsWorkTable() {
  static const FieldTable<DelayAdsWork> table{
      Field("DelayTimer", &DelayAdsWork::DelayTimer),
      Field("AdsDelay_Timer", &DelayAdsWork::AdsDelay_Timer),
  };
  return table;
}

// The two values are read independently: a document that gives only InitialTimer leaves
// InitialDelay_Timer at its earlier value, so a change that needs both must send both.
const FieldTable<InitialGearUpTimerWork>& InitialGearUpTimerWorkTable() {
  static const FieldTable<InitialGearUpTimerWork> table{
      Field("InitialTimer", &InitialGearUpTimerWork::InitialTimer),
      Field("InitialDelay_Timer", &InitialGearUpTimerWork::InitialDelay_Timer),
  };
  return table;
}

// ShowPanel is also a key in RateUsPanelTable. They do not clash, since each key is looked up in
// the table of the object that contains it.
const FieldTable<InterstitialLoadingPanel>& InterstitialLoadingPanelTable() {
  static const FieldTable<InterstitialLoadingPanel> table{
      Field("ShowPanel", &InterstitialLoadingPanel::ShowPanel),
      Field("Interstitial_AdTimer", &InterstitialLoadingPanel::Interstitial_AdTimer),
  };
  return table;
}

// A ShowAfterLevel of the wrong type is skipped alone; ShowPanel and ShowPanelOnce from the same
// object still apply.
const FieldTable<RateUsPanel>& RateUsPanelTable() {
  static const FieldTable<RateUsPanel> table{
      Field("ShowPanel", &RateUsPanel::ShowPanel),
      Field("ShowAfterLevel", &RateUsPanel::ShowAfterLevel),
      Field("ShowPanelOnce", &RateUsPanel::ShowPanelOnce),
  };
  return table;
}

// No entry passes a nested table, so nothing here, FireBase_Json included, is walked key by key.
const FieldTable<OtherVaribles>& OtherVariblesTable() {
  static const FieldTable<OtherVaribles> table{
      Field("Check_Device_Internet", &OtherVaribles::Check_Device_Internet),
      Field("CoreGameplayLoop", &OtherVaribles::CoreGameplayLoop),
      Field("Menu_To_Gameplay", &OtherVaribles::Menu_To_Gameplay),
      Field("Min_Total_RAM", &OtherVaribles::Min_Total_RAM),
      Field("Available_RAM_Threshold", &OtherVaribles::Available_RAM_Threshold),
      Field("FireBase_AB_Test", &OtherVaribles::FireBase_AB_Test),
      Field("Collapsible_Banner_AfterLevels", &OtherVaribles::Collapsible_Banner_AfterLevels),
      Field("Collapsible_Banner_Level", &OtherVaribles::Collapsible_Banner_Level),
      Field("FireBase_Json", &OtherVaribles::FireBase_Json),
      Field("ShowDebugLogs", &OtherVaribles::ShowDebugLogs),
      Field("GA_AdTimer", &OtherVaribles::GA_AdTimer),
  };
  return table;
}

// Reading a switch sets only the member in this record. The AdStatus values of the single
// placements are untouched, so code using the tree has to look at both if both matter to it.
const FieldTable<MainControlSwitch>& MainControlSwitchTable() {
  static const FieldTable<MainControlSwitch> table{
      Field("All_AppOpen_Status", &MainControlSwitch::All_AppOpen_Status),
      Field("All_Banner_Status", &MainControlSwitch::All_Banner_Status),
      Field("All_SquareBanner_Status", &MainControlSwitch::All_SquareBanner_Status),
      Field("All_Intersitial_Status", &MainControlSwitch::All_Intersitial_Status),
      Field("All_Rewarded_Status", &MainControlSwitch::All_Rewarded_Status),
  };
  return table;
}

// Covers three ad kinds, against five in MainControlSwitchTable: there is no key for app-open or
// square banner ads.
const FieldTable<FailOverControls>& FailOverControlsTable() {
  static const FieldTable<FailOverControls> table{
      Field("Show_Banner_FailOver_Ads", &FailOverControls::Show_Banner_FailOver_Ads),
      Field("Show_Intersitial_FailOver_Ads", &FailOverControls::Show_Intersitial_FailOver_Ads),
      Field("Show_Rewarded_FailOver_Ads", &FailOverControls::Show_Rewarded_FailOver_Ads),
  };
  return table;
}

// Four timers, numbered 2 to 5, with three flat keys each give 12 entries. Another timer takes
// three members and three entries. Check each pair when copying lines: the compiler cannot notice
// a Timer3 key bound to a Timer2 member of the same type.
const FieldTable<OtherTimers>& OtherTimersTable() {
  static const FieldTable<OtherTimers> table{
      Field("Timer2_Status", &OtherTimers::Timer2_Status),
      Field("Timer2_StartAfterLevel", &OtherTimers::Timer2_StartAfterLevel),
      Field("Timer2_DelayTime", &OtherTimers::Timer2_DelayTime),
      Field("Timer3_Status", &OtherTimers::Timer3_Status),
      Field("Timer3_StartAfterLevel", &OtherTimers::Timer3_StartAfterLevel),
      Field("Timer3_DelayTime", &OtherTimers::Timer3_DelayTime),
      Field("Timer4_Status", &OtherTimers::Timer4_Status),
      Field("Timer4_StartAfterLevel", &OtherTimers::Timer4_StartAfterLevel),
      Field("Timer4_DelayTime", &OtherTimers::Timer4_DelayTime),
      Field("Timer5_Status", &OtherTimers::Timer5_Status),
      Field("Timer5_StartAfterLevel", &OtherTimers::Timer5_StartAfterLevel),
      Field("Timer5_DelayTime", &OtherTimers::Timer5_DelayTime),
  };
  return table;
}

}  // namespace

// Both the remote and the shipped document are read from this root, so an entry removed here or
// below also turns its key in the shipped document into an issue.
const FieldTable<RemoteValuesLoad>& RemoteValuesLoadTable() {
  // The first call builds the nested tables too, since their functions run while these entries are
  // made. Inner tables are finished first and, as statics are destroyed in reverse order, outlive
  // this one at exit. Tables must not form a cycle: re-entering a static's own initialisation is
  // undefined behaviour.
  static const FieldTable<RemoteValuesLoad> table{
      Field("AdIds", &RemoteValuesLoad::AdIds, AdIdsTable()),
      Field("AppOpen", &RemoteValuesLoad::AppOpen, AppOpenTable()),
      Field("Banner", &RemoteValuesLoad::Banner, BannerTable()),
      Field("SquareBanner", &RemoteValuesLoad::SquareBanner, SquareBannerTable()),
      Field("Interstitial", &RemoteValuesLoad::Interstitial, InterstitialTable()),
      Field("Rewarded", &RemoteValuesLoad::Rewarded, RewardedTable()),
      Field("AdBreak_Interstitial", &RemoteValuesLoad::AdBreak_Interstitial, AdBreakInterstitialTable()),
      Field("DelayAds_Work", &RemoteValuesLoad::DelayAds_Work, DelayAdsWorkTable()),
      Field("Initial_GearUpTimerWork", &RemoteValuesLoad::Initial_GearUpTimerWork,
            InitialGearUpTimerWorkTable()),
      Field("Interstitial_LoadingPanel", &RemoteValuesLoad::Interstitial_LoadingPanel,
            InterstitialLoadingPanelTable()),
      Field("RateUs_Panel", &RemoteValuesLoad::RateUs_Panel, RateUsPanelTable()),
      Field("Other_Varibles", &RemoteValuesLoad::Other_Varibles, OtherVariblesTable()),
      Field("Main_Control_Switch", &RemoteValuesLoad::Main_Control_Switch, MainControlSwitchTable()),
      Field("FailOver_Controls", &RemoteValuesLoad::FailOver_Controls, FailOverControlsTable()),
      Field("Other_Timer", &RemoteValuesLoad::Other_Timer, OtherTimersTable()),
  };
  return table;
}

}  // namespace lancer::remote_config
