#pragma once
// The hub's named placements as data. Each family is one table: a row per placement with the hub
// operation that requests it, the record of the remote values document it reads, and the placement name
// its ads are reported with; plus the family's generic call. The named operations of RemoteValues are
// one-liners over these rows, and tools iterate the families to request any placement by name.
//
// Shape of a family (kept stable: the scenario runner depends on it):
//
//   struct XxxFamily {
//     using Group = ...;        // the document record that holds the family's records
//     using Record = ...;       // the shape of one placement record
//     using Entry = ...;        // PlacementEntry<Group, Record> (the restart family adds one column)
//     static constexpr std::string_view kFormat;  // "banner", "square-banner", "interstitial",
//                                                 // "rewarded" or "app-open"
//     static constexpr std::array<Entry, N> kPlacements;
//     static const Group& GroupOf(const remote_config::RemoteValuesLoad& document);
//     /// The generic call: what every placement of the family does with its row.
//     static void Request(RemoteValues& hub, const Entry& entry, PlacementArguments arguments);
//   };
//
// PlacementFamilies lists every family; ForEachPlacementFamily visits them; RequestPlacement requests
// one placement by its operation name. Operations outside the tables (the direct interstitials, the fixed
// top banners, ShowAppOpenAd, the hides) are plain members of RemoteValues.

#include <array>
#include <string_view>
#include <tuple>
#include <utility>

#include "ads/placements/remote_values.h"
#include "remote_config/remote_values_load.h"

namespace lancer::ads {

/// One row of a family.
template <class GroupT, class RecordT>
struct PlacementEntry {
  /// The RemoteValues operation, exactly as named ("Show_GamePlay_Banner_Ad").
  std::string_view operation;
  /// The record's key in the document, under the family's group ("GamePlay_Banner").
  std::string_view recordKey;
  /// The record in the tree.
  RecordT GroupT::*record;
  /// The placement name reported with the ads. For the direct-controlled rewarded placement, the suffix
  /// appended to the name its caller gives.
  std::string_view placementName;
};

/// What the caller of a placement hands over: the reward action (rewarded placements) and the name the
/// direct-controlled placements take. Other placements ignore both.
struct PlacementArguments {
  RemoteValues::Action reward;
  std::string_view placementName;
};

/// The record `entry` names in `document`.
template <class Family>
const typename Family::Record& RecordOf(const remote_config::RemoteValuesLoad& document,
                                        const typename Family::Entry& entry) {
  return Family::GroupOf(document).*(entry.record);
}

/// The row of `Family` whose operation is `operation`; a name not in the table does not compile.
template <class Family>
consteval const typename Family::Entry& FindPlacement(std::string_view operation) {
  for (const auto& entry : Family::kPlacements) {
    if (entry.operation == operation) return entry;
  }
  throw "no placement of this family has that operation name";
}

// ---- Banners ----

struct BannerFamily {
  using Group = remote_config::Banner;
  using Record = remote_config::BannerPlacement;
  using Entry = PlacementEntry<Group, Record>;
  static constexpr std::string_view kFormat = "banner";
  static constexpr std::array<Entry, 10> kPlacements{{
      {"Show_PrivacyPolicy_Banner_Ad", "PrivacyPolicy_Banner", &Group::PrivacyPolicy_Banner,
       "PrivacyPolicy_Banner"},
      {"Show_MainMenuScreen_Banner_Ad", "MainMenuScreen_Banner", &Group::MainMenuScreen_Banner,
       "MainMenuScreen_Banner"},
      {"Show_VehicleSelection_Banner_Ad", "VehicleSelection_Banner", &Group::VehicleSelection_Banner,
       "VehicleSelection_Banner"},
      {"Show_ModeSelection_Banner_Ad", "ModeSelection_Banner", &Group::ModeSelection_Banner,
       "ModeSelection_Banner"},
      {"Show_LevelSelection_Banner_Ad", "LevelSelection_Banner", &Group::LevelSelection_Banner,
       "LevelSelection_Banner"},
      {"Show_GamePlay_Banner_Ad", "GamePlay_Banner", &Group::GamePlay_Banner, "GamePlay_Banner"},
      {"Show_GameComplete_Banner_Ad", "GameComplete_Banner", &Group::GameComplete_Banner,
       "GameComplete_Banner"},
      {"Show_GameFail_Banner_Ad", "GameFail_Banner", &Group::GameFail_Banner, "GameFail_Banner"},
      {"Show_GameTimeUp_Banner_Ad", "GameTimeUp_Banner", &Group::GameTimeUp_Banner, "GameTimeUp_Banner"},
      {"Show_PauseMenu_Banner_Ad", "PauseMenu_Banner", &Group::PauseMenu_Banner, "PauseMenu_Banner"},
  }};
  static const Group& GroupOf(const remote_config::RemoteValuesLoad& document) { return document.Banner; }
  /// When the record is on: Call_Banner_Ad(AdType, AdSize, BannerPosition, placement name).
  static void Request(RemoteValues& hub, const Entry& entry, PlacementArguments arguments);
};

/// The ad break's banner, steered by three keys of the ad-break record.
struct AdBreakBannerFamily {
  using Group = remote_config::RemoteValuesLoad;
  using Record = remote_config::AdBreakInterstitial;
  using Entry = PlacementEntry<Group, Record>;
  static constexpr std::string_view kFormat = "banner";
  static constexpr std::array<Entry, 1> kPlacements{{
      {"Show_AdBreak_Banner_Ad", "AdBreak_Interstitial", &Group::AdBreak_Interstitial, "AdBreak_Banner"},
  }};
  static const Group& GroupOf(const remote_config::RemoteValuesLoad& document) { return document; }
  /// When "AdBreakBanner": Call_Banner_Ad(AdBreakBannerType, BannerAdSize, BannerPosition, name).
  static void Request(RemoteValues& hub, const Entry& entry, PlacementArguments arguments);
};

// ---- Square banners ----

struct SquareBannerFamily {
  using Group = remote_config::SquareBanner;
  using Record = remote_config::SquareBannerPlacement;
  using Entry = PlacementEntry<Group, Record>;
  static constexpr std::string_view kFormat = "square-banner";
  static constexpr std::array<Entry, 8> kPlacements{{
      {"Show_ExitPanel_SquareBanner_Ad", "ExitPanel_SquareBanner", &Group::ExitPanel_SquareBanner,
       "ExitPanel_SquareBanner"},
      {"Show_LoadingScreen_SquareBanner_Ad", "LoadingScreen_SquareBanner", &Group::LoadingScreen_SquareBanner,
       "LoadingScreen_SquareBanner"},
      {"Show_Gameplay_SquareBanner_Ad", "Gameplay_SquareBanner", &Group::Gameplay_SquareBanner,
       "Gameplay_SquareBanner"},
      {"Show_ModeSelection_SquareBanner_Ad", "ModeSelection_SquareBanner", &Group::ModeSelection_SquareBanner,
       "ModeSelection_SquareBanner"},
      {"Show_PauseMenu_SquareBanner_Ad", "PausePanel_SquareBanner", &Group::PausePanel_SquareBanner,
       "PausePanel_SquareBanner"},
      {"Show_GameOver_SquareBanner_Ad", "GameOver_SquareBanner", &Group::GameOver_SquareBanner,
       "GameOver_SquareBanner"},
      {"Show_SettingPanel_SquareBanner_Ad", "SettingPanel_SquareBanner", &Group::SettingPanel_SquareBanner,
       "SettingPanel_SquareBanner"},
      {"Show_DirectControlled_SquareBanner_Ad", "DirectControlled_SquareBanner",
       &Group::DirectControlled_SquareBanner, "DirectControlled_SquareBanner"},
  }};
  static const Group& GroupOf(const remote_config::RemoteValuesLoad& document) {
    return document.SquareBanner;
  }
  /// When the record is on: Call_Square_Banner_Ad(AdType, SqaureBannerPosition, placement name).
  static void Request(RemoteValues& hub, const Entry& entry, PlacementArguments arguments);
};

/// The ad-break panel's square banner, steered by three keys of the ad-break record.
struct AdBreakSquareBannerFamily {
  using Group = remote_config::RemoteValuesLoad;
  using Record = remote_config::AdBreakInterstitial;
  using Entry = PlacementEntry<Group, Record>;
  static constexpr std::string_view kFormat = "square-banner";
  static constexpr std::array<Entry, 1> kPlacements{{
      {"Show_AdBreakPanel_SquareBanner_Ad", "AdBreak_Interstitial", &Group::AdBreak_Interstitial,
       "AdBreakPanel_SquareBanner"},
  }};
  static const Group& GroupOf(const remote_config::RemoteValuesLoad& document) { return document; }
  /// When "AdBreakSquareBanner": Call_Square_Banner_Ad(AdBreakSqaureBannerType, SquareBannerPosition,
  /// name).
  static void Request(RemoteValues& hub, const Entry& entry, PlacementArguments arguments);
};

// ---- Interstitials ----

struct InterstitialFamily {
  using Group = remote_config::Interstitial;
  using Record = remote_config::InterstitialPlacement;
  using Entry = PlacementEntry<Group, Record>;
  static constexpr std::string_view kFormat = "interstitial";
  static constexpr std::array<Entry, 17> kPlacements{{
      {"MainMenuPlay_Interstitial_Ad", "MainMenuPlay_Interstitial", &Group::MainMenuPlay_Interstitial,
       "MainMenuPlay_Interstitial"},
      {"PauseButton_Interstitial_Ad", "PauseButton_Interstitial", &Group::PauseButton_Interstitial,
       "PauseButton_Interstitial"},
      {"PauseHome_Interstitial_Ad", "PauseHome_Interstitial", &Group::PauseHome_Interstitial,
       "PauseHome_Interstitial"},
      {"GameOverStart_Interstitial_Ad", "GameOverScreen_Interstitial", &Group::GameOverScreen_Interstitial,
       "GameOverScreen_Interstitial"},
      {"GameOverHome_Interstitial_Ad", "GameOverHome_Interstitial", &Group::GameOverHome_Interstitial,
       "GameOverHome_Interstitial"},
      {"GarageSelection_Interstitial_Ad", "GarageSelection_Interstitial",
       &Group::GarageSelection_Interstitial, "GarageSelection_Interstitial"},
      {"ModeSelection_Interstitial_Ad", "ModeSelection_Interstitial", &Group::ModeSelection_Interstitial,
       "ModeSelection_Interstitial"},
      {"LevelSelection_Interstitial_Ad", "LevelSelection_Interstitial", &Group::LevelSelection_Interstitial,
       "LevelSelection_Interstitial"},
      {"EnvironmentSelection_Interstitial_Ad", "EnvironmentSelection_Interstitial",
       &Group::EnvironmentSelection_Interstitial, "EnvironmentSelection_Interstitial"},
      {"CharacterSelection_Interstitial_Ad", "CharacterSelection_Interstitial",
       &Group::CharacterSelection_Interstitial, "CharacterSelection_Interstitial"},
      {"Back_LevelToMode_Interstitial_Ad", "Back_LevelToMode_Interstitial",
       &Group::Back_LevelToMode_Interstitial, "Back_LevelToMode_Interstitial"},
      {"Back_ModeToGarage_Interstitial_Ad", "Back_ModeToGarage_Interstitial",
       &Group::Back_ModeToGarage_Interstitial, "Back_ModeToGarage_Interstitial"},
      {"Back_GarageToMainMenu_Interstitial_Ad", "Back_GarageToMainMenu_Interstitial",
       &Group::Back_GarageToMainMenu_Interstitial, "Back_GarageToMainMenu_Interstitial"},
      {"ExitButton_Interstitial_Ad", "ExitButton_Interstitial", &Group::ExitButton_Interstitial,
       "ExitButton_Interstitial"},
      {"GameOverNext_Interstitial_Ad", "GameOverNext_Interstitial", &Group::GameOverNext_Interstitial,
       "GameOverNext_Interstitial"},
      {"GameOverNextToGarage_Interstitial_Ad", "GameOverNextToGarage_Interstitial",
       &Group::GameOverNextToGarage_Interstitial, "GameOverNextToGarage_Interstitial"},
      // Its caller's name argument is not used.
      {"DirectControlled_Interstitial_Ad", "DirectControlled_Interstitial",
       &Group::DirectControlled_Interstitial, "_DC_Interstitial"},
  }};
  static const Group& GroupOf(const remote_config::RemoteValuesLoad& document) {
    return document.Interstitial;
  }
  /// Call_Interstitial_Ad(AdStatus, AdType, placement name, AdByLevel, AdByLevelNumber).
  static void Request(RemoteValues& hub, const Entry& entry, PlacementArguments arguments);
};

/// Interstitials steered by "Rewarded" records; no level gate.
struct RestartInterstitialFamily {
  using Group = remote_config::Rewarded;
  using Record = remote_config::PlacementSwitch;
  struct Entry : PlacementEntry<Group, Record> {
    /// Not empty: after the gated request, a direct one, reported to AppMetrica under this name.
    std::string_view directRequestEvent;
  };
  static constexpr std::string_view kFormat = "interstitial";
  static constexpr std::array<Entry, 3> kPlacements{{
      {{"GameCompleteRestart_Interstitial_Ad", "GameCompleteRestart_Rewarded",
        &Group::GameCompleteRestart_Rewarded, "GameCompleteRestart_Inter"},
       "GameCompleteRestart_Interstitial"},
      {{"GameFailedRestart_Interstitial_Ad", "GameFailedRestart_Rewarded", &Group::GameFailedRestart_Rewarded,
        "GameFailRestart_Inter"},
       ""},
      {{"PauseRestart_Interstitial_Ad", "PauseRestart_Rewarded", &Group::PauseRestart_Rewarded,
        "PauseRestart_Inter"},
       ""},
  }};
  static const Group& GroupOf(const remote_config::RemoteValuesLoad& document) { return document.Rewarded; }
  /// Call_Interstitial_Ad(AdStatus, AdType, placement name, false, 0), then the direct request if any.
  static void Request(RemoteValues& hub, const Entry& entry, PlacementArguments arguments);
};

// ---- Rewarded ----

struct RewardedFamily {
  using Group = remote_config::Rewarded;
  using Record = remote_config::PlacementSwitch;
  using Entry = PlacementEntry<Group, Record>;
  static constexpr std::string_view kFormat = "rewarded";
  static constexpr std::array<Entry, 15> kPlacements{{
      {"ModeSelection3x_Rewarded_Ad", "ModeSelection3x_Rewarded", &Group::ModeSelection3x_Rewarded,
       "ModeSelection3x_Rewarded"},
      {"DailyReward2x_Rewarded_Ad", "DailyReward2x_Rewarded", &Group::DailyReward2x_Rewarded,
       "DailyReward2x_Rewarded"},
      {"ShopPanelFreeCoins_Rewarded_Ad", "ShopPanelFreeCoins_Rewarded", &Group::ShopPanelFreeCoins_Rewarded,
       "ShopPanelFreeCoins_Rewarded"},
      {"UnlockMission_Rewarded_Ad", "UnlockMission_Rewarded", &Group::UnlockMission_Rewarded,
       "UnlockMission_Rewarded"},
      {"FuelGameplay_Rewarded_Ad", "FuelGameplay_Rewarded", &Group::FuelGameplay_Rewarded,
       "FuelGameplay_Rewarded"},
      {"TimeGameplay_Rewarded_Ad", "TimeGameplay_Rewarded", &Group::TimeGameplay_Rewarded,
       "TimeGameplay_Rewarded"},
      {"HealthGameplay_Rewarded_Ad", "HealthGameplay_Rewarded", &Group::HealthGameplay_Rewarded,
       "HealthGameplay_Rewarded"},
      {"FreeCoinsVehicleSelection_Rewarded_Ad", "FreeCoinsVehicleSelection_Rewarded",
       &Group::FreeCoinsVehicleSelection_Rewarded, "FreeCoinsVehicleSelection_Rewarded"},
      {"TryCarVideo_Rewarded_Ad", "TryCarVideo_Rewarded", &Group::TryCarVideo_Rewarded,
       "TryCarVideo_Rewarded"},
      {"UnlockTrialCar_Rewarded_Ad", "UnlockTrialCar_Rewarded", &Group::UnlockTrialCar_Rewarded,
       "UnlockTrialCar_Rewarded"},
      {"SkipMissionGameFailed_Rewarded_Ad", "SkipMissionGameFailed_Rewarded",
       &Group::SkipMissionGameFailed_Rewarded, "SkipMissionGameFailed_Rewarded"},
      {"MissionComplete2xReward_Rewarded_Ad", "MissionComplete2xReward_Rewarded",
       &Group::MissionComplete2xReward_Rewarded, "MissionComplete2xReward_Rewarded"},
      {"SkipMissionGamePlay_Rewarded_Ad", "SkipMissionGamePlay_Rewarded",
       &Group::SkipMissionGamePlay_Rewarded, "SkipMissionGamePlay_Rewarded"},
      {"Revive_Rewarded_Ad", "Revive_Rewarded", &Group::Revive_Rewarded, "Revive_Rewarded"},
      {"UnlockVehicle_Rewarded_Ad", "UnlockVehicle_Rewarded", &Group::UnlockVehicle_Rewarded,
       "UnlockVehicle_Rewarded"},
  }};
  static const Group& GroupOf(const remote_config::RemoteValuesLoad& document) { return document.Rewarded; }
  /// When the record is on: Call_Rewarded_Ad(AdType, reward, placement name).
  static void Request(RemoteValues& hub, const Entry& entry, PlacementArguments arguments);
};

/// The rewarded placement whose name its caller gives; only the record's network tag is read.
struct DirectControlledRewardedFamily {
  using Group = remote_config::Rewarded;
  using Record = remote_config::PlacementSwitch;
  using Entry = PlacementEntry<Group, Record>;
  static constexpr std::string_view kFormat = "rewarded";
  static constexpr std::array<Entry, 1> kPlacements{{
      {"DirectControlled_Rewarded_Ad", "DirectControlled_Rewarded", &Group::DirectControlled_Rewarded,
       "_DC_Rewarded"},
  }};
  static const Group& GroupOf(const remote_config::RemoteValuesLoad& document) { return document.Rewarded; }
  /// When All_Rewarded_Status: Call_Rewarded_Ad(AdType, reward, caller's name + "_DC_Rewarded").
  static void Request(RemoteValues& hub, const Entry& entry, PlacementArguments arguments);
};

// ---- App open ----

struct AppOpenFamily {
  using Group = remote_config::AppOpen;
  using Record = remote_config::PlacementSwitch;
  using Entry = PlacementEntry<Group, Record>;
  static constexpr std::string_view kFormat = "app-open";
  static constexpr std::array<Entry, 5> kPlacements{{
      {"OnPause_AppOpen_Ad", "OnPause_AppOpen", &Group::OnPause_AppOpen, "OnPause_AppOpen_Ad"},
      {"RateUs_AppOpen_Ad", "RateUs_AppOpen", &Group::RateUs_AppOpen, "RateUs_AppOpen_Ad"},
      {"MoreGames_AppOpen_Ad", "MoreGames_AppOpen", &Group::MoreGames_AppOpen, "MoreGames_AppOpen_Ad"},
      {"CrossPromo_AppOpen_Ad", "CrossPromo_AppOpen", &Group::CrossPromo_AppOpen, "CrossPromo_AppOpen_Ad"},
      {"PrivacyPolicy_AppOpen_Ad", "PrivacyPolicy_AppOpen", &Group::PrivacyPolicy_AppOpen,
       "PrivacyPolicy_AppOpen_Ad"},
  }};
  static const Group& GroupOf(const remote_config::RemoteValuesLoad& document) { return document.AppOpen; }
  /// Call_AppOpen_Ad(AdStatus, AdType, placement name).
  static void Request(RemoteValues& hub, const Entry& entry, PlacementArguments arguments);
};

// ---- All families ----

using PlacementFamilies = std::tuple<BannerFamily, AdBreakBannerFamily, SquareBannerFamily,
                                     AdBreakSquareBannerFamily, InterstitialFamily, RestartInterstitialFamily,
                                     RewardedFamily, DirectControlledRewardedFamily, AppOpenFamily>;

/// Calls `visit(Family{})` for every family, in the order of PlacementFamilies.
template <class Visitor>
constexpr void ForEachPlacementFamily(Visitor&& visit) {
  std::apply([&](auto... family) { (visit(family), ...); }, PlacementFamilies{});
}

/// Requests the placement whose operation is `operation`, as that operation does. False when no table
/// holds the name. Main thread only.
inline bool RequestPlacement(RemoteValues& hub, std::string_view operation,
                             PlacementArguments arguments = {}) {
  bool found = false;
  ForEachPlacementFamily([&](auto family) {
    using Family = decltype(family);
    for (const auto& entry : Family::kPlacements) {
      if (found || entry.operation != operation) continue;
      found = true;
      Family::Request(hub, entry, std::move(arguments));
    }
  });
  return found;
}

}  // namespace lancer::ads
