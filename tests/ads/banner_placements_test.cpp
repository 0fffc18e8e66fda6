/*
 * Runs banner and square-banner requests against a hub in a simulated framework world and checks
 * which network, position, size and placement name result. Placement tests follow one path: a JSON
 * document is read into the hub's LoadRemoteValues, an operation is called, and the outcome is
 * read from the hub's own fields and from the calls recorded for "admob" and "max". Mapping tests
 * skip the document and call the name-to-position and name-to-size methods directly. Tests that
 * make requests build their own world and must call StartUp before touching the hub, while the
 * mapping tables share a world and so set the state they depend on in each case.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "ads/framework_world.h"
#include "ads/placements/placement_families.h"
#include "remote_config/remote_values_reader.h"

namespace lancer::ads {
namespace {

using nlohmann::json;
using services::AdPosition;
using services::AdSize;
using testing::FrameworkWorld;

// Fast start-up and a consent answered in an earlier run: both networks have created their banner views
// 1.5 s in.
const std::string kProfile = R"({
  "android": {"totalMemoryBytes": 4294967296, "availableMemoryBytes": 1073741824},
  "consent": {"answeredBefore": true},
  "admob": {"initializeLatencySeconds": 0.05}, "max": {"initializeLatencySeconds": 0.05}})";

// Records of `service`/`kind` whose format is `format`.
int Count(FrameworkWorld& run, const std::string& service, const std::string& kind,
          const std::string& format) {
  int count = 0;
  // A record without a "format" field reads as "" and so does not match a named format; each match
  // adds the comparison's true as 1.
  for (const auto& record : run.Services().Recorder().Find(service, kind))
    count += record.fields.value("format", "") == format;
  return count;
}

// Gives the fields of the last matching record, or a null json when there is none. Calling value()
// on that null throws, so a missing record fails the test instead of passing on the default.
json Last(FrameworkWorld& run, const std::string& service, const std::string& kind) {
  const auto records = run.Services().Recorder().Find(service, kind);
  return records.empty() ? json() : records.back().fields;
}

// Steps past the start-up apply step, so that later changes to the tree are not read over.
void StartUp(FrameworkWorld& run) {
  run.Run(1.5);
  // A recorded time above zero shows that AdMob initialisation was reached within the 1.5 s, which
  // stands for the document having been applied. ASSERT returns from this helper only, not from
  // the calling test.
  ASSERT_GT(run.TimeOf("admob", "initialize"), 0) << "the document was not applied";
  run.Hub().ShowDebugLogs = true;
}

// Turns the document into text first, so tests go through the same parsing as a downloaded string
// would. It returns void because ASSERT_TRUE needs a function without a result.
void Read(RemoteValues& hub, const json& document) {
  ASSERT_TRUE(remote_config::ReadRemoteValues(document.dump(), hub.LoadRemoteValues).applied);
}

// ---- Every placement: its record, its name, its network ----

enum class Kind { kBanner, kAdBreakBanner, kSquare, kAdBreakSquare };

// One row per show operation. The kind decides which part of the document switches the placement
// on and whether the banner or the square-banner fields of the hub are checked.
struct BannerCase {
  // Serves both as the text given to RequestPlacement and as the generated test's name, so it must
  // be unique and a valid identifier.
  const char* operation;
  void (RemoteValues::*call)();
  Kind kind;
  // Left empty for the two ad-break kinds, whose settings are plain keys of "AdBreak_Interstitial"
  // and not a record of their own.
  const char* record;  // key under "Banner" / "SquareBanner"
  const char* placementName;
  friend void PrintTo(const BannerCase& c, std::ostream* os) { *os << c.operation; }
};

// Expands to two initialisers, the operation's text and its member pointer, so the two cannot name
// different methods.
#define OP(name) #name, &RemoteValues::name

// The table also feeds OnlyThisPlacement, so a row added here is switched off in the other rows'
// documents. Record names do not always follow the operation: Show_PauseMenu_SquareBanner_Ad reads
// "PausePanel_SquareBanner". Letter case counts too, as in "GamePlay_Banner" beside
// "Gameplay_SquareBanner".
const BannerCase kBannerCases[] = {
    {OP(Show_PrivacyPolicy_Banner_Ad), Kind::kBanner, "PrivacyPolicy_Banner", "PrivacyPolicy_Banner"},
    {OP(Show_MainMenuScreen_Banner_Ad), Kind::kBanner, "MainMenuScreen_Banner", "MainMenuScreen_Banner"},
    {OP(Show_VehicleSelection_Banner_Ad), Kind::kBanner, "VehicleSelection_Banner",
     "VehicleSelection_Banner"},
    {OP(Show_ModeSelection_Banner_Ad), Kind::kBanner, "ModeSelection_Banner", "ModeSelection_Banner"},
    {OP(Show_LevelSelection_Banner_Ad), Kind::kBanner, "LevelSelection_Banner", "LevelSelection_Banner"},
    {OP(Show_GamePlay_Banner_Ad), Kind::kBanner, "GamePlay_Banner", "GamePlay_Banner"},
    {OP(Show_GameComplete_Banner_Ad), Kind::kBanner, "GameComplete_Banner", "GameComplete_Banner"},
    {OP(Show_GameFail_Banner_Ad), Kind::kBanner, "GameFail_Banner", "GameFail_Banner"},
    {OP(Show_GameTimeUp_Banner_Ad), Kind::kBanner, "GameTimeUp_Banner", "GameTimeUp_Banner"},
    {OP(Show_PauseMenu_Banner_Ad), Kind::kBanner, "PauseMenu_Banner", "PauseMenu_Banner"},
    {OP(Show_AdBreak_Banner_Ad), Kind::kAdBreakBanner, "", "AdBreak_Banner"},
    {OP(Show_ExitPanel_SquareBanner_Ad), Kind::kSquare, "ExitPanel_SquareBanner", "ExitPanel_SquareBanner"},
    {OP(Show_LoadingScreen_SquareBanner_Ad), Kind::kSquare, "LoadingScreen_SquareBanner",
     "LoadingScreen_SquareBanner"},
    {OP(Show_Gameplay_SquareBanner_Ad), Kind::kSquare, "Gameplay_SquareBanner", "Gameplay_SquareBanner"},
    {OP(Show_ModeSelection_SquareBanner_Ad), Kind::kSquare, "ModeSelection_SquareBanner",
     "ModeSelection_SquareBanner"},
    {OP(Show_PauseMenu_SquareBanner_Ad), Kind::kSquare, "PausePanel_SquareBanner", "PausePanel_SquareBanner"},
    {OP(Show_GameOver_SquareBanner_Ad), Kind::kSquare, "GameOver_SquareBanner", "GameOver_SquareBanner"},
    {OP(Show_SettingPanel_SquareBanner_Ad), Kind::kSquare, "SettingPanel_SquareBanner",
     "SettingPanel_SquareBanner"},
    {OP(Show_DirectControlled_SquareBanner_Ad), Kind::kSquare, "DirectControlled_SquareBanner",
     "DirectControlled_SquareBanner"},
    {OP(Show_AdBreakPanel_SquareBanner_Ad), Kind::kAdBreakSquare, "", "AdBreakPanel_SquareBanner"},
};

#undef OP

// A document with every banner and square-banner record switched off except the case's own (when given),
// which is on with `network` at `position`.
json OnlyThisPlacement(const BannerCase* on, const std::string& network = "",
                       const std::string& position = "") {
  json document;
  for (const BannerCase& other : kBannerCases) {
    // Indexing a null json creates the missing objects, so "Banner" appears with its first record.
    if (other.kind == Kind::kBanner) document["Banner"][other.record] = {{"AdStatus", false}};
    if (other.kind == Kind::kSquare) document["SquareBanner"][other.record] = {{"AdStatus", false}};
  }
  // Switches off the two ad-break placements, which the loop passes over because they have no
  // record.
  document["AdBreak_Interstitial"] = {{"AdBreakBanner", false}, {"AdBreakSquareBanner", false}};
  if (!on) return document;
  const BannerCase& c = *on;
  switch (c.kind) {
    case Kind::kBanner:
      // Assignment replaces the whole record, including the AdStatus false written by the loop.
      document["Banner"][c.record] = {
          {"AdStatus", true}, {"AdType", network}, {"AdSize", "Banner"}, {"BannerPosition", position}};
      break;
    case Kind::kAdBreakBanner:
      // update() merges into the existing object, so the square ad-break flag stays false while
      // the banner one becomes true.
      document["AdBreak_Interstitial"].update({{"AdBreakBanner", true},
                                               {"AdBreakBannerType", network},
                                               {"BannerAdSize", "Banner"},
                                               {"BannerPosition", position}});
      break;
    case Kind::kSquare:
      // The position key is spelt "SqaureBannerPosition" in a record but "SquareBannerPosition" in
      // the ad-break block below. These are the keys being read, so changing a spelling here would
      // name a different setting.
      document["SquareBanner"][c.record] = {
          {"AdStatus", true}, {"AdType", network}, {"SqaureBannerPosition", position}};
      break;
    case Kind::kAdBreakSquare:
      document["AdBreak_Interstitial"].update({{"AdBreakSquareBanner", true},
                                               {"AdBreakSqaureBannerType", network},
                                               {"SquareBannerPosition", position}});
      break;
  }
  return document;
}

class EveryBannerPlacement : public ::testing::TestWithParam<BannerCase> {};

// Takes each row through three states in one world: off, on with AdMob by direct call, then on
// with MAX by operation name. Using both routes checks that the member function and the name
// lookup lead to the same placement.
TEST_P(EveryBannerPlacement, ReadsItsRecordReportsItsNameAndChoosesTheNetworkOfItsTag) {
  const BannerCase& c = GetParam();
  const bool square = c.kind == Kind::kSquare || c.kind == Kind::kAdBreakSquare;
  FrameworkWorld run(kProfile);
  StartUp(run);
  RemoteValues& hub = run.Hub();
  // A reference, not a copy, so each later check sees the name as the latest request left it.
  const std::string& name = square ? hub.SquareBanner_PlacementName : hub.Banner_PlacementName;

  // Its record off: nothing, not even the name.
  Read(hub, OnlyThisPlacement(nullptr));
  (hub.*c.call)();
  // The world is fresh, so a name here could only come from this request going ahead although its
  // setting is off.
  EXPECT_EQ(name, "");

  // On, AdMob at the bottom right.
  const char* admobFormat = square ? "square-banner" : "banner";
  const char* maxFormat = square ? "MREC" : "BANNER";
  // Baseline taken before the AdMob request: the count must stay the same after it and grow by
  // exactly one after the MAX request.
  const int maxShows = Count(run, "max", "ad-view-show", maxFormat);
  Read(hub, OnlyThisPlacement(&c, "Admob", "BottomRight"));
  (hub.*c.call)();
  EXPECT_EQ(name, c.placementName);
  EXPECT_EQ(square ? hub.Admob_SquareBanner_adPosition : hub.Admob_Banner_adPosition,
            AdPosition::kBottomRight);
  EXPECT_EQ(Last(run, "admob", "banner-create").value("format", ""), admobFormat);
  EXPECT_EQ(Last(run, "admob", "banner-create").value("position", ""), "bottom-right");
  EXPECT_EQ(Count(run, "max", "ad-view-show", maxFormat), maxShows);

  // On, MAX at the centre left (a position only MAX has); requested by its operation's name this time.
  hub.Banner_PlacementName.clear();
  // With both names emptied, the next name check cannot pass on what the AdMob request left
  // behind.
  hub.SquareBanner_PlacementName.clear();
  Read(hub, OnlyThisPlacement(&c, "MAX", "CenterLeft"));
  // Fatal on failure, since the checks below mean nothing if the name was not found.
  ASSERT_TRUE(RequestPlacement(hub, c.operation));
  EXPECT_EQ(name, c.placementName);
  EXPECT_EQ(square ? hub.Max_SquareBanner_Position : hub.Max_Banner_Position, MRECBannerPosition::CenterLeft);
  EXPECT_EQ(Count(run, "max", "ad-view-show", maxFormat), maxShows + 1) << run.Describe("max");
  // MAX moves are recorded with a numeric position, here 4 for CenterLeft. The default of -1 shows
  // up as a mismatch if the field is absent.
  EXPECT_EQ(Last(run, "max", "ad-view-move").value("position", -1), 4);
}

INSTANTIATE_TEST_SUITE_P(Placements, EveryBannerPlacement, ::testing::ValuesIn(kBannerCases),
                         [](const auto& test) { return std::string(test.param.operation); });

TEST(PlacementFamilies, RequestingAnUnknownOperationReportsItAndDoesNothing) {
  FrameworkWorld run(kProfile);
  StartUp(run);
  // The lookup is sensitive to letter case, so a near miss is refused and not matched to the
  // closest operation.
  EXPECT_FALSE(RequestPlacement(run.Hub(), "Show_Gameplay_Banner_Ad"));  // the banner is "GamePlay"
  EXPECT_EQ(run.Hub().Banner_PlacementName, "");
}

// ---- Size and position mappings ----

// One world for the mapping tables: they read only the hub and the document.
class BannerMappings : public ::testing::Test {
 protected:
  // Runs once for each suite derived from this fixture, so PositionNames and SizeNames each get a
  // new world through the same pointer. Within a suite, hub fields carry over from case to case.
  static void SetUpTestSuite() { run_ = std::make_unique<FrameworkWorld>(kProfile); }
  static void TearDownTestSuite() { run_.reset(); }
  static RemoteValues& Hub() { return run_->Hub(); }
  // Writes the loaded value directly, which changes this one setting without reading a document.
  static void SetCollapsibleAfterLevels(bool on) {
    Hub().LoadRemoteValues.Other_Varibles.Collapsible_Banner_AfterLevels = on;
  }
  static inline std::unique_ptr<FrameworkWorld> run_;
};

// Expected results for one position name. The two MAX columns are kept apart because they differ
// for unknown names: TopCenter for banners, TopLeft for square banners.
struct PositionCase {
  const char* name;
  AdPosition admob;             // collapsible after levels off
  AdPosition admobCollapsible;  // collapsible after levels on
  MRECBannerPosition max;
  AdPosition admobSquare;
  MRECBannerPosition maxSquare;
  friend void PrintTo(const PositionCase& c, std::ostream* os) { *os << c.name; }
};

class PositionNames : public BannerMappings, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(PositionNames, MapToEachNetworksPosition) {
  const PositionCase& c = GetParam();
  RemoteValues& hub = Hub();
  // Must be set explicitly, because the previous case ended with it on in the shared world.
  SetCollapsibleAfterLevels(false);
  hub.Admob_BannerPositon(c.name);
  hub.Max_BannerPositon(c.name);
  hub.Admob_Square_BannerPositon(c.name);
  hub.Max_Square_BannerPositon(c.name);
  EXPECT_EQ(hub.Admob_Banner_adPosition, c.admob);
  EXPECT_EQ(hub.Max_Banner_Position, c.max);
  EXPECT_EQ(hub.Admob_SquareBanner_adPosition, c.admobSquare);
  EXPECT_EQ(hub.Max_SquareBanner_Position, c.maxSquare);

  // The collapsible setting folds AdMob banner corners only.
  SetCollapsibleAfterLevels(true);
  hub.Admob_BannerPositon(c.name);
  hub.Admob_Square_BannerPositon(c.name);
  EXPECT_EQ(hub.Admob_Banner_adPosition, c.admobCollapsible);
  // The same expectation as with the setting off: square banners ignore it.
  EXPECT_EQ(hub.Admob_SquareBanner_adPosition, c.admobSquare);
}

using M = MRECBannerPosition;
// For example, "BottomRight" gives AdMob kBottomRight with the setting off and kBottom with it on,
// while "Center" stays kCenter either way. The side centres have no AdMob counterpart, so even
// "CenterRight" becomes kTopLeft, and kTop once folded.
INSTANTIATE_TEST_SUITE_P(
    Banners, PositionNames,
    ::testing::Values(PositionCase{"TopLeft", AdPosition::kTopLeft, AdPosition::kTop, M::TopLeft,
                                   AdPosition::kTopLeft, M::TopLeft},
                      PositionCase{"TopCenter", AdPosition::kTop, AdPosition::kTop, M::TopCenter,
                                   AdPosition::kTop, M::TopCenter},
                      PositionCase{"TopRight", AdPosition::kTopRight, AdPosition::kTop, M::TopRight,
                                   AdPosition::kTopRight, M::TopRight},
                      PositionCase{"CenterLeft", AdPosition::kTopLeft, AdPosition::kTop, M::CenterLeft,
                                   AdPosition::kTopLeft, M::CenterLeft},
                      PositionCase{"Center", AdPosition::kCenter, AdPosition::kCenter, M::Centered,
                                   AdPosition::kCenter, M::Centered},
                      PositionCase{"CenterRight", AdPosition::kTopLeft, AdPosition::kTop, M::CenterRight,
                                   AdPosition::kTopLeft, M::CenterRight},
                      PositionCase{"BottomLeft", AdPosition::kBottomLeft, AdPosition::kBottom, M::BottomLeft,
                                   AdPosition::kBottomLeft, M::BottomLeft},
                      PositionCase{"BottomCenter", AdPosition::kBottom, AdPosition::kBottom, M::BottomCenter,
                                   AdPosition::kBottom, M::BottomCenter},
                      PositionCase{"BottomRight", AdPosition::kBottomRight, AdPosition::kBottom,
                                   M::BottomRight, AdPosition::kBottomRight, M::BottomRight},
                      // Unknown names, a letter-case variant among them: the banner's MAX default differs.
                      PositionCase{"bottomright", AdPosition::kTopLeft, AdPosition::kTop, M::TopCenter,
                                   AdPosition::kTopLeft, M::TopLeft},
                      PositionCase{"", AdPosition::kTopLeft, AdPosition::kTop, M::TopCenter,
                                   AdPosition::kTopLeft, M::TopLeft}),
    [](const auto& test) {
      // Test names may not be empty, hence "Empty" for the last row. Index 9 is the "bottomright"
      // row, which becomes "bottomrightLower"; inserting a row before it shifts the index, and
      // this number must follow.
      return std::string(*test.param.name ? test.param.name : "Empty") + (test.index == 9 ? "Lower" : "");
    });

struct SizeCase {
  const char* name;
  AdSize size;
  bool collapsible;
  friend void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }
};

class SizeNames : public BannerMappings, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SizeNames, MapToAdMobSizesAndOnlyCollapsibleMakesACollapsibleBanner) {
  const SizeCase& c = GetParam();
  // Starts from the opposite of the expected value, so the check passes only if Admob_BannerSize
  // writes the flag. For "Banner" it must go from true to false, for "Collapsible" from false to
  // true.
  Hub().Collapsible_Banner = !c.collapsible;
  Hub().Admob_BannerSize(c.name);
  EXPECT_EQ(Hub().Banner_adSize, c.size);
  EXPECT_EQ(Hub().Collapsible_Banner, c.collapsible);
}

// Adaptive: the 800 dp width of the landscape screen, 15 % of its 360 dp height.
INSTANTIATE_TEST_SUITE_P(Banners, SizeNames,
                         ::testing::Values(SizeCase{"Banner", AdSize{320, 50}, false},
                                           SizeCase{"Adaptive", AdSize{800, 54}, false},
                                           SizeCase{"Smart", AdSize::SmartBanner(), false},
                                           SizeCase{"Collapsible", AdSize{320, 50}, true},
                                           SizeCase{"Large", AdSize{320, 50}, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(AdSizes, SmartFillsTheWidthAndAdaptiveHeightStaysBetween50And90) {
  EXPECT_EQ(AdSize::SmartBanner().width, AdSize::kFullWidth);
  EXPECT_EQ(AdSize::SmartBanner().height, AdSize::kAutoHeight);
  // 15 % of 300 is 45, raised to the lower limit of 50.
  EXPECT_EQ(AdSize::LandscapeAnchoredAdaptive(640, 300).height, 50);
  // 15 % of 800 is 120, cut to the upper limit of 90.
  EXPECT_EQ(AdSize::LandscapeAnchoredAdaptive(1280, 800).height, 90);
}

// ---- Banner requests ----

struct CollapsibleCase {
  const char* name;
  const char* network;
  // Compared with the document's Collapsible_Banner_Level of 5; the level itself counts as
  // reached.
  int level;
  AdSize size;
  bool collapsible;
  friend void PrintTo(const CollapsibleCase& c, std::ostream* os) { *os << c.name; }
};

class CollapsibleLevel : public ::testing::TestWithParam<CollapsibleCase> {};

// "Adaptive" at the bottom right, collapsible from level 5.
TEST_P(CollapsibleLevel, TurnsAdMobBannersCollapsibleFromItsLevelAndFoldsCornersAtEveryLevel) {
  const CollapsibleCase& c = GetParam();
  FrameworkWorld run(kProfile);
  StartUp(run);
  RemoteValues& hub = run.Hub();
  // AfterLevels and the level are separate settings: the first alone folds the corner, and both
  // together decide whether the banner is collapsible.
  Read(hub, {{"Other_Varibles", {{"Collapsible_Banner_AfterLevels", true}, {"Collapsible_Banner_Level", 5}}},
             {"Banner",
              {{"GamePlay_Banner",
                {{"AdStatus", true},
                 {"AdType", c.network},
                 {"AdSize", "Adaptive"},
                 {"BannerPosition", "BottomRight"}}}}}});
  // With fail-over on and no MAX banner loaded, the "MAX" case also ends in an AdMob request, so
  // the AdMob size and position can be checked in every case.
  hub.Show_Banner_FailOver_Ads = true;
  run.Max().BannerLoaded = false;
  // The level has to be set before the request, which works out size and collapsibility from it.
  hub.User_Current_Level(c.level);
  hub.Show_GamePlay_Banner_Ad();
  EXPECT_EQ(hub.Banner_adSize, c.size);
  EXPECT_EQ(hub.Collapsible_Banner, c.collapsible);
  // One expectation for all cases: "BottomRight" folds to kBottom even at level 1, where the
  // banner is not yet collapsible.
  EXPECT_EQ(hub.Admob_Banner_adPosition, AdPosition::kBottom);
}

// 15 % of 360 is 54, between the limits, so this is 800 by 54, as in the "Adaptive" row of the
// size table.
constexpr AdSize kAdaptive = AdSize::LandscapeAnchoredAdaptive(800, 360);
// At level 4 an AdMob request keeps the adaptive size; at 5 and 12 it becomes a collapsible banner
// of the standard size. The same level 5 reached through MAX fail-over changes neither size nor
// flag.
INSTANTIATE_TEST_SUITE_P(
    Banners, CollapsibleLevel,
    ::testing::Values(CollapsibleCase{"AdmobBelowTheLevel", "Admob", 4, kAdaptive, false},
                      CollapsibleCase{"AdmobAtTheLevel", "Admob", 5, AdSize::Banner(), true},
                      CollapsibleCase{"AdmobAboveTheLevel", "Admob", 12, AdSize::Banner(), true},
                      CollapsibleCase{"AdmobAtLevelOne", "Admob", 1, kAdaptive, false},
                      // The fail-over banner keeps the record's size.
                      CollapsibleCase{"MaxFailOverAtTheLevel", "MAX", 5, kAdaptive, false}),
    [](const auto& test) { return std::string(test.param.name); });

// The two inputs are the fail-over switch and whether MAX has a banner. The message and the AdMob
// position show which branch was taken.
struct FailOverCase {
  const char* name;
  bool failOver;
  bool maxLoaded;
  const char* message;  // nullptr: no fail-over message
  // Also decides whether one AdMob banner creation is expected, or none.
  bool admobPositioned;
  friend void PrintTo(const FailOverCase& c, std::ostream* os) { *os << c.name; }
};

class BannerFailOver : public ::testing::TestWithParam<FailOverCase> {};

TEST_P(BannerFailOver, AsksAdMobOnlyWhileMaxHasNoBannerAndTheSwitchIsOn) {
  const FailOverCase& c = GetParam();
  FrameworkWorld run(kProfile);
  StartUp(run);
  RemoteValues& hub = run.Hub();
  hub.Show_Banner_FailOver_Ads = c.failOver;
  run.Max().BannerLoaded = c.maxLoaded;
  // A position the hub's default does not already hold, so that working it out shows.
  hub.Admob_Banner_adPosition = AdPosition::kCenter;
  // Drops the start-up messages, so the log checks see only what this request writes.
  run.Log().Clear();
  // Calls the common request directly with network, size, position and placement name, so no
  // record has to be switched on.
  hub.Call_Banner_Ad("MAX", "Banner", "BottomLeft", "Test_Banner");
  EXPECT_EQ(hub.Banner_PlacementName, "Test_Banner");
  EXPECT_EQ(hub.Max_Banner_Position, MRECBannerPosition::BottomLeft);
  // Works in both directions: without fail-over, the AdMob position must not have become
  // kBottomLeft.
  EXPECT_EQ(hub.Admob_Banner_adPosition == AdPosition::kBottomLeft, c.admobPositioned);
  // MAX is always asked; AdMob only as the fail-over.
  EXPECT_EQ(Count(run, "max", "ad-view-show", "BANNER"), 1);
  EXPECT_EQ(Count(run, "admob", "banner-create", "banner"), c.admobPositioned ? 1 : 0);
  for (const char* line :
       {"Max Banner Not Loaded Till Now. Showing Admob Banner as failOver.", "Banner FailOver Is Off."}) {
    // Each message must be present exactly when it is the case's own, so a wrong or additional one
    // fails as well. The null test comes first because a std::string cannot be built from nullptr;
    // with MAX loaded, both messages must be absent.
    EXPECT_EQ(run.Log().Contains(log::Level::kInfo, line), c.message && std::string(c.message) == line)
        << line;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Banners, BannerFailOver,
    ::testing::Values(FailOverCase{"MaxNotLoadedFailOverOn", true, false,
                                   "Max Banner Not Loaded Till Now. Showing Admob Banner as failOver.", true},
                      FailOverCase{"MaxNotLoadedFailOverOff", false, false, "Banner FailOver Is Off.", false},
                      FailOverCase{"MaxLoaded", true, true, nullptr, false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(BannerSwitch, OffLogsItAndKeepsTheLastPlacementName) {
  FrameworkWorld run(kProfile);
  StartUp(run);
  RemoteValues& hub = run.Hub();
  // Leaves a known, non-empty name behind, so that a blocked request can be told apart from one
  // that clears the name.
  hub.Show_Admob_Banner_Top();
  EXPECT_EQ(hub.Banner_PlacementName, "Direct_Banner");
  EXPECT_EQ(hub.Admob_Banner_adPosition, AdPosition::kTop);
  hub.All_Banners_Status = false;
  // The placement's own record is on, which leaves All_Banners_Status as the only one of the two
  // switches that stops the request.
  hub.LoadRemoteValues.Banner.GamePlay_Banner.AdStatus = true;
  hub.Show_GamePlay_Banner_Ad();
  EXPECT_EQ(hub.Banner_PlacementName, "Direct_Banner");
  EXPECT_TRUE(run.Log().Contains(log::Level::kInfo, "Banner's Are off From RemoteValue"));
  // Square banners have no message.
  hub.All_SquareBanners_Status = false;
  // Removes the banner message just checked, as the last check expects a completely empty log.
  run.Log().Clear();
  hub.Call_Square_Banner_Ad("Admob", "Center", "Test_Square");
  EXPECT_EQ(hub.SquareBanner_PlacementName, "");
  EXPECT_TRUE(run.Log().Entries().empty());
}

// The tag "max" differs from "MAX" only in letter case, yet counts as unknown. The request still
// goes to MAX and records its name, but "BottomRight" is not used.
TEST(SquareBanners, AnUnknownTagShowsMaxAtTheTopLeftWhateverThePosition) {
  FrameworkWorld run(kProfile);
  StartUp(run);
  RemoteValues& hub = run.Hub();
  hub.Call_Square_Banner_Ad("max", "BottomRight", "Test_Square");
  EXPECT_EQ(hub.SquareBanner_PlacementName, "Test_Square");
  // 0 is the top left in MAX's numbering, so the default is -1 to keep a missing position from
  // looking like a match.
  EXPECT_EQ(Last(run, "max", "ad-view-move").value("position", -1), 0);
  EXPECT_EQ(Count(run, "max", "ad-view-show", "MREC"), 1);
  EXPECT_EQ(Count(run, "admob", "banner-create", "square-banner"), 0);
}

// Alternates the two networks, so each request has the other network's square banner to remove,
// then ends with a hide-all that must reach both.
TEST(SquareBanners, EveryRequestAndHideAllRemoveBothNetworksSquareBanners) {
  FrameworkWorld run(kProfile);
  StartUp(run);
  RemoteValues& hub = run.Hub();
  Read(hub, {{"SquareBanner", {{"LoadingScreen_SquareBanner", {{"AdStatus", true}, {"AdType", "Admob"}}}}}});
  hub.Show_LoadingScreen_SquareBanner_Ad();
  // The MAX request destroys the AdMob square banner shown just before, which gives the first
  // destroy record.
  hub.Call_Square_Banner_Ad("MAX", "Center", "Test_Square");
  EXPECT_EQ(Count(run, "admob", "banner-destroy", "square-banner"), 1);
  // Counted from here because hides may already be recorded from the steps above; the checks below
  // look only at the increase.
  const int maxHides = Count(run, "max", "ad-view-hide", "MREC");
  hub.Show_LoadingScreen_SquareBanner_Ad();
  EXPECT_EQ(Count(run, "max", "ad-view-hide", "MREC"), maxHides + 1);
  hub.Hide_All_SquareBanner_Ad();
  // The second AdMob square banner is gone, taking the count from 1 to 2. MAX records another hide
  // as well, though its view was already hidden by the request before.
  EXPECT_EQ(Count(run, "admob", "banner-destroy", "square-banner"), 2);
  EXPECT_EQ(Count(run, "max", "ad-view-hide", "MREC"), maxHides + 2);
}

}  // namespace
}  // namespace lancer::ads
