// The hub's banner and square-banner placements: network choice, size and position mappings, fail-over.

#include <array>
#include <utility>

#include "ads/networks/google_admob_controller.h"
#include "ads/networks/max_mediation_controller.h"
#include "ads/placements/placement_families.h"
#include "ads/placements/remote_values.h"

namespace lancer::ads {
namespace {

using services::AdPosition;
using services::AdSize;

// No profile gives the screen, so banners are sized for a 20:9 phone held in landscape.
constexpr int kLandscapeScreenWidthDp = 800;
constexpr int kLandscapeScreenHeightDp = 360;

// One row of a mapping table. It is a plain aggregate, so whole tables can be constexpr.
template <class Value>
struct NamedValue {
  std::string_view name;
  Value value;
};

// Scans the table in order and compares names exactly, case included. An empty, misspelled or
// missing name gives the caller's default, and of two rows with the same name the first would win.
template <class Value, std::size_t N>
Value Lookup(const std::array<NamedValue<Value>, N>& table, std::string_view name, Value otherwise) {
  for (const auto& row : table) {
    if (row.name == name) return row.value;
  }
  return otherwise;
}

// CenterLeft and CenterRight have no AdMob position and fall to the default.
constexpr std::array<NamedValue<AdPosition>, 7> kAdmobPositions{{
    {"TopCenter", AdPosition::kTop},
    {"TopLeft", AdPosition::kTopLeft},
    {"TopRight", AdPosition::kTopRight},
    {"Center", AdPosition::kCenter},
    {"BottomCenter", AdPosition::kBottom},
    {"BottomLeft", AdPosition::kBottomLeft},
    {"BottomRight", AdPosition::kBottomRight},
}};

// Unlike the AdMob table, this one has CenterLeft and CenterRight, so the same remote name can
// land mid-screen on MAX and at the top left on AdMob.
constexpr std::array<NamedValue<MRECBannerPosition>, 9> kMaxPositions{{
    {"TopLeft", MRECBannerPosition::TopLeft},
    {"TopCenter", MRECBannerPosition::TopCenter},
    {"TopRight", MRECBannerPosition::TopRight},
    {"Center", MRECBannerPosition::Centered},
    {"CenterLeft", MRECBannerPosition::CenterLeft},
    {"CenterRight", MRECBannerPosition::CenterRight},
    {"BottomLeft", MRECBannerPosition::BottomLeft},
    {"BottomCenter", MRECBannerPosition::BottomCenter},
    {"BottomRight", MRECBannerPosition::BottomRight},
}};

// A collapsible banner spans the screen's width, so corners fold to the centre of their edge.
AdPosition FoldCorner(AdPosition position) {
  // kBottomRight becomes kBottom, for example, while kCenter and the positions already centred on
  // an edge pass through unchanged.
  switch (position) {
    case AdPosition::kTopLeft:
    case AdPosition::kTopRight:
      return AdPosition::kTop;
    case AdPosition::kBottomLeft:
    case AdPosition::kBottomRight:
      return AdPosition::kBottom;
    default:
      return position;
  }
}

}  // namespace

// ---- Mappings ----

void RemoteValues::Admob_BannerSize(std::string_view name) {
  // Assigned on each call, so an earlier collapsible request cannot leave the flag set for a later
  // ordinary banner.
  Collapsible_Banner = name == "Collapsible";
  if (name == "Adaptive") {
    Banner_adSize = AdSize::LandscapeAnchoredAdaptive(kLandscapeScreenWidthDp, kLandscapeScreenHeightDp);
  } else if (name == "Smart") {
    Banner_adSize = AdSize::SmartBanner();
  } else {
    // "Collapsible" ends here too: it uses the standard banner size and differs only by the flag
    // set above. Unknown names get the same size with the flag off.
    Banner_adSize = AdSize::Banner();
  }
}

// With Collapsible_Banner_AfterLevels on, "BottomLeft" is stored as kBottom; with it off, as
// kBottomLeft. An unknown name starts as kTopLeft and so folds to kTop when the switch is on.
void RemoteValues::Admob_BannerPositon(std::string_view name) {
  const AdPosition position = Lookup(kAdmobPositions, name, AdPosition::kTopLeft);
  Admob_Banner_adPosition =
      LoadRemoteValues.Other_Varibles.Collapsible_Banner_AfterLevels ? FoldCorner(position) : position;
}

// An unknown name gives the top centre here, not the top left as in the AdMob mapping.
void RemoteValues::Max_BannerPositon(std::string_view name) {
  Max_Banner_Position = Lookup(kMaxPositions, name, MRECBannerPosition::TopCenter);
}

// Shares the AdMob table with ordinary banners but never folds corners, so "TopRight" stays in its
// corner whatever the collapsible switch says.
void RemoteValues::Admob_Square_BannerPositon(std::string_view name) {
  Admob_SquareBanner_adPosition = Lookup(kAdmobPositions, name, AdPosition::kTopLeft);
}

void RemoteValues::Max_Square_BannerPositon(std::string_view name) {
  Max_SquareBanner_Position = Lookup(kMaxPositions, name, MRECBannerPosition::TopLeft);
}

// ---- Banner requests ----

void RemoteValues::Call_Banner_Ad(std::string_view AdType, std::string_view AdSize,
                                  std::string_view BannerPosition, std::string_view PlacementName) {
  // Returning before anything is hidden means that a request made with the switch off leaves a
  // banner already on screen where it is.
  if (!All_Banners_Status) {
    DebugLog("Banner's Are off From RemoteValue");
    return;
  }
  Banner_PlacementName = PlacementName;
  // Either controller may be absent. Each use below checks its own pointer, so a missing network
  // loses its own request and nothing else.
  GoogleAdMobController* admob = AdmobManager.Get();
  MaxMediationController* max = MAXManager.Get();

  if (AdType == "Admob") {
    // Both networks are cleared before the new request, so a MAX banner does not stay up beside
    // the AdMob one.
    Hide_All_Banner_Ad();
    const remote_config::OtherVaribles& other = LoadRemoteValues.Other_Varibles;
    // The threshold is inclusive: with the switch on and Collapsible_Banner_Level at 5, level 4
    // keeps the requested size and level 5 gets the collapsible banner.
    const bool collapsibleLevel =
        other.Collapsible_Banner_AfterLevels && userCurrentLevel >= other.Collapsible_Banner_Level;
    // The two mapping calls fill Banner_adSize and Admob_Banner_adPosition, which the request
    // reads, so they must come first.
    Admob_BannerSize(collapsibleLevel ? "Collapsible" : AdSize);
    Admob_BannerPositon(BannerPosition);
    if (admob) admob->RequestBannerAd(Banner_adSize, Admob_Banner_adPosition);
    return;
  }

  // Any tag other than "Admob" reaches this point and is treated as MAX. A banner that is already
  // loaded needs no fail-over.
  if (max && max->BannerLoaded) {
    Hide_All_Banner_Ad();
    Max_BannerPositon(BannerPosition);
    max->Show_MAX_Banner(Max_Banner_Position);
    return;
  }
  // Reached when the MAX controller is absent or its banner has not loaded.
  Hide_All_Banner_Ad();
  // The fail-over takes the caller's AdSize as it is; the level rule that forces "Collapsible"
  // belongs to the direct AdMob branch above.
  if (Show_Banner_FailOver_Ads) {
    // AdMob now, and MAX for when its banner loads; the MAX controller then removes AdMob's.
    Admob_BannerSize(AdSize);
    Admob_BannerPositon(BannerPosition);
    if (admob) admob->RequestBannerAd(Banner_adSize, Admob_Banner_adPosition);
    Max_BannerPositon(BannerPosition);
    if (max) max->Show_MAX_Banner(Max_Banner_Position);
    DebugLog("Max Banner Not Loaded Till Now. Showing Admob Banner as failOver.");
  } else {
    // MAX is still asked to show its banner although it is not loaded, but AdMob is not asked to
    // fill the gap.
    Max_BannerPositon(BannerPosition);
    if (max) max->Show_MAX_Banner(Max_Banner_Position);
    DebugLog("Banner FailOver Is Off.");
  }
}

// Covers ordinary banners only; square banners are taken down by Hide_All_SquareBanner_Ad.
void RemoteValues::Hide_All_Banner_Ad() {
  Hide_Admob_Banner();
  Hide_MAX_Banner();
}

void RemoteValues::Hide_Admob_Banner() {
  // AdMob's banner is destroyed rather than hidden, so bringing it back takes a new request with
  // size and position.
  if (GoogleAdMobController* admob = AdmobManager.Get()) admob->DestroyBannerAd();
}

void RemoteValues::Hide_MAX_Banner() {
  if (MaxMediationController* max = MAXManager.Get()) max->Hide_MAX_Banner();
}

// Bypasses the placement table and its per-placement status, but the global switch and the
// collapsible level rule in Call_Banner_Ad still apply.
void RemoteValues::Show_Admob_Banner_Top() {
  Call_Banner_Ad("Admob", "Banner", "TopCenter", "Direct_Banner");
}

void RemoteValues::Show_MAX_Banner_Top() {
  // The "Banner" size has an effect only if AdMob steps in as fail-over, since the MAX call takes
  // a position alone.
  Call_Banner_Ad("MAX", "Banner", "TopCenter", "Direct_Banner");
}

// ---- Square-banner requests ----

void RemoteValues::Call_Square_Banner_Ad(std::string_view AdType, std::string_view SquareBannerPosition,
                                         std::string_view PlacementName) {
  if (!All_SquareBanners_Status) return;
  SquareBanner_PlacementName = PlacementName;
  // Runs before the network is chosen, so switching from one network to the other leaves no old
  // square banner behind.
  Hide_All_SquareBanner_Ad();
  if (AdType == "Admob") {
    Admob_Square_BannerPositon(SquareBannerPosition);
    if (GoogleAdMobController* admob = AdmobManager.Get())
      admob->RequestSquareBannerAd(Admob_SquareBanner_adPosition);
    return;
  }
  // Any tag but the two known ones (other letter cases included) is MAX at the top left.
  MRECBannerPosition position = MRECBannerPosition::TopLeft;
  // Max_SquareBanner_Position changes only for an exact "MAX"; for other tags the remote position
  // is ignored and the member keeps its last value.
  if (AdType == "MAX") {
    Max_Square_BannerPositon(SquareBannerPosition);
    position = Max_SquareBanner_Position;
  }
  if (MaxMediationController* max = MAXManager.Get()) max->ShowMaxSqaureBanner(position);
}

void RemoteValues::Hide_All_SquareBanner_Ad() {
  if (GoogleAdMobController* admob = AdmobManager.Get()) admob->DestroySquareBannerAd();
  if (MaxMediationController* max = MAXManager.Get()) max->HideMaxSqaureBanner();
}

// ---- The families' generic calls ----

void BannerFamily::Request(RemoteValues& hub, const Entry& entry, PlacementArguments) {
  const Record& record = RecordOf<BannerFamily>(hub.LoadRemoteValues, entry);
  // Tested before the hub is called, so a placement that is switched off neither hides the current
  // banner nor changes Banner_PlacementName.
  if (!record.AdStatus) return;
  hub.Call_Banner_Ad(record.AdType, record.AdSize, record.BannerPosition, entry.placementName);
}

void AdBreakBannerFamily::Request(RemoteValues& hub, const Entry& entry, PlacementArguments) {
  const Record& record = RecordOf<AdBreakBannerFamily>(hub.LoadRemoteValues, entry);
  // The same early exit as for ordinary banners, but the ad-break record keeps its switch and
  // network tag under its own field names.
  if (!record.AdBreakBanner) return;
  hub.Call_Banner_Ad(record.AdBreakBannerType, record.BannerAdSize, record.BannerPosition,
                     entry.placementName);
}

void SquareBannerFamily::Request(RemoteValues& hub, const Entry& entry, PlacementArguments) {
  const Record& record = RecordOf<SquareBannerFamily>(hub.LoadRemoteValues, entry);
  // A placement that is off stops here, before Call_Square_Banner_Ad can take down the square
  // banner now showing.
  if (!record.AdStatus) return;
  hub.Call_Square_Banner_Ad(record.AdType, record.SqaureBannerPosition, entry.placementName);
}

void AdBreakSquareBannerFamily::Request(RemoteValues& hub, const Entry& entry, PlacementArguments) {
  const Record& record = RecordOf<AdBreakSquareBannerFamily>(hub.LoadRemoteValues, entry);
  if (!record.AdBreakSquareBanner) return;
  hub.Call_Square_Banner_Ad(record.AdBreakSqaureBannerType, record.SquareBannerPosition, entry.placementName);
}

// ---- The named placements ----
// Each is its family's row of the same name; a name missing from the table does not compile.

#define LANCER_PLACEMENT(Family, Operation)                        \
  void RemoteValues::Operation() {                                 \
    Family::Request(*this, FindPlacement<Family>(#Operation), {}); \
  }

// Each operation name is both the method and, turned into a string, the lookup key, so renaming a
// method means renaming its table row too. The family picks the record type and the switch that is
// tested.
LANCER_PLACEMENT(BannerFamily, Show_PrivacyPolicy_Banner_Ad)
LANCER_PLACEMENT(BannerFamily, Show_MainMenuScreen_Banner_Ad)
LANCER_PLACEMENT(BannerFamily, Show_VehicleSelection_Banner_Ad)
LANCER_PLACEMENT(BannerFamily, Show_ModeSelection_Banner_Ad)
LANCER_PLACEMENT(BannerFamily, Show_LevelSelection_Banner_Ad)
LANCER_PLACEMENT(BannerFamily, Show_GamePlay_Banner_Ad)
LANCER_PLACEMENT(BannerFamily, Show_GameComplete_Banner_Ad)
LANCER_PLACEMENT(BannerFamily, Show_GameFail_Banner_Ad)
LANCER_PLACEMENT(BannerFamily, Show_GameTimeUp_Banner_Ad)
LANCER_PLACEMENT(BannerFamily, Show_PauseMenu_Banner_Ad)
LANCER_PLACEMENT(AdBreakBannerFamily, Show_AdBreak_Banner_Ad)

LANCER_PLACEMENT(SquareBannerFamily, Show_ExitPanel_SquareBanner_Ad)
LANCER_PLACEMENT(SquareBannerFamily, Show_LoadingScreen_SquareBanner_Ad)
LANCER_PLACEMENT(SquareBannerFamily, Show_Gameplay_SquareBanner_Ad)
LANCER_PLACEMENT(SquareBannerFamily, Show_ModeSelection_SquareBanner_Ad)
LANCER_PLACEMENT(SquareBannerFamily, Show_PauseMenu_SquareBanner_Ad)
LANCER_PLACEMENT(SquareBannerFamily, Show_GameOver_SquareBanner_Ad)
LANCER_PLACEMENT(SquareBannerFamily, Show_SettingPanel_SquareBanner_Ad)
LANCER_PLACEMENT(SquareBannerFamily, Show_DirectControlled_SquareBanner_Ad)
LANCER_PLACEMENT(AdBreakSquareBannerFamily, Show_AdBreakPanel_SquareBanner_Ad)

#undef LANCER_PLACEMENT

}  // namespace lancer::ads
