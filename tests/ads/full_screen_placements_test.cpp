/*
 * Puts one table of full-screen placements through two tests: the first checks that a request
 * reads its own record and stores its own name, the second which network each tag leads to.
 * OnlyThisPlacement gives the case's record the tag under test and leaves the others off on MAX,
 * so reading a wrong record shows up as a missing or misdirected request. The remaining tests
 * cover the hub's rating prompt and its GameAnalytics start-up.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/framework_world.h"
#include "ads/full_screen_fixture.h"
#include "ads/networks/interstitial_ad_handler.h"
#include "ads/placements/placement_families.h"
#include "platform/engine/game_object.h"
#include "remote_config/remote_values_reader.h"
#include "services/rate_us_controller.h"

namespace lancer::ads {
namespace {

using namespace full_screen_testing;

// ---- Every placement: its record, its name, its network ----

enum class Kind { kInterstitial, kRestart, kRewarded, kDirectRewarded, kAppOpen };

// A row ties a hub operation to the record it must read and the name it must store. The
// operation's text is also the key for RequestPlacement and part of the generated test's name, so
// it has to be unique.
struct FullScreenCase {
  const char* operation;
  void (*call)(RemoteValues&);
  // Decides the document group, the hub field that holds the name and the formats expected at the
  // networks.
  Kind kind;
  const char* record;                   // under the kind's group
  // Given where the stored name is not the record's key, as with RateUs_AppOpen, stored as
  // RateUs_AppOpen_Ad. For the caller's name "Shop" the direct-controlled rewarded placement
  // stores Shop_DC_Rewarded, while the interstitial one stores _DC_Interstitial without it.
  const char* placementName = nullptr;  // none: the record's key
  std::string Name() const { return placementName ? placementName : record; }
  friend void PrintTo(const FullScreenCase& c, std::ostream* os) { *os << c.operation; }
};

// kRestart falls through to Rewarded together with the rewarded kinds: those placements show
// interstitials but are configured by rewarded records.
const char* GroupOf(Kind kind) {
  return kind == Kind::kInterstitial ? "Interstitial" : kind == Kind::kAppOpen ? "AppOpen" : "Rewarded";
}

// Expands to two initialisers, the operation's name as text and a lambda that calls it, so the two
// cannot drift apart within a row.
#define OP(name) #name, [](RemoteValues & hub) { hub.name(); }
// Rewarded operations also take a reward callback; an empty one is enough, because these tests do
// not check the reward.
#define REWARDED(name) #name, [](RemoteValues & hub) { hub.name([] {}); }

// clang-format off
const FullScreenCase kFullScreenCases[] = {
    {OP(MainMenuPlay_Interstitial_Ad), Kind::kInterstitial, "MainMenuPlay_Interstitial"},
    {OP(PauseButton_Interstitial_Ad), Kind::kInterstitial, "PauseButton_Interstitial"},
    {OP(PauseHome_Interstitial_Ad), Kind::kInterstitial, "PauseHome_Interstitial"},
    {OP(GameOverStart_Interstitial_Ad), Kind::kInterstitial, "GameOverScreen_Interstitial"},
    {OP(GameOverHome_Interstitial_Ad), Kind::kInterstitial, "GameOverHome_Interstitial"},
    {OP(GarageSelection_Interstitial_Ad), Kind::kInterstitial, "GarageSelection_Interstitial"},
    {OP(ModeSelection_Interstitial_Ad), Kind::kInterstitial, "ModeSelection_Interstitial"},
    {OP(LevelSelection_Interstitial_Ad), Kind::kInterstitial, "LevelSelection_Interstitial"},
    {OP(EnvironmentSelection_Interstitial_Ad), Kind::kInterstitial, "EnvironmentSelection_Interstitial"},
    {OP(CharacterSelection_Interstitial_Ad), Kind::kInterstitial, "CharacterSelection_Interstitial"},
    {OP(Back_LevelToMode_Interstitial_Ad), Kind::kInterstitial, "Back_LevelToMode_Interstitial"},
    {OP(Back_ModeToGarage_Interstitial_Ad), Kind::kInterstitial, "Back_ModeToGarage_Interstitial"},
    {OP(Back_GarageToMainMenu_Interstitial_Ad), Kind::kInterstitial, "Back_GarageToMainMenu_Interstitial"},
    {OP(ExitButton_Interstitial_Ad), Kind::kInterstitial, "ExitButton_Interstitial"},
    {OP(GameOverNext_Interstitial_Ad), Kind::kInterstitial, "GameOverNext_Interstitial"},
    {OP(GameOverNextToGarage_Interstitial_Ad), Kind::kInterstitial, "GameOverNextToGarage_Interstitial"},
    {"DirectControlled_Interstitial_Ad",
     [](RemoteValues& hub) { hub.DirectControlled_Interstitial_Ad("Shop"); },
     Kind::kInterstitial, "DirectControlled_Interstitial", "_DC_Interstitial"},
    {OP(GameCompleteRestart_Interstitial_Ad), Kind::kRestart, "GameCompleteRestart_Rewarded",
     "GameCompleteRestart_Inter"},
    {OP(GameFailedRestart_Interstitial_Ad), Kind::kRestart, "GameFailedRestart_Rewarded",
     "GameFailRestart_Inter"},
    {OP(PauseRestart_Interstitial_Ad), Kind::kRestart, "PauseRestart_Rewarded", "PauseRestart_Inter"},
    {REWARDED(ModeSelection3x_Rewarded_Ad), Kind::kRewarded, "ModeSelection3x_Rewarded"},
    {REWARDED(DailyReward2x_Rewarded_Ad), Kind::kRewarded, "DailyReward2x_Rewarded"},
    {REWARDED(ShopPanelFreeCoins_Rewarded_Ad), Kind::kRewarded, "ShopPanelFreeCoins_Rewarded"},
    {REWARDED(UnlockMission_Rewarded_Ad), Kind::kRewarded, "UnlockMission_Rewarded"},
    {REWARDED(FuelGameplay_Rewarded_Ad), Kind::kRewarded, "FuelGameplay_Rewarded"},
    {REWARDED(TimeGameplay_Rewarded_Ad), Kind::kRewarded, "TimeGameplay_Rewarded"},
    {REWARDED(HealthGameplay_Rewarded_Ad), Kind::kRewarded, "HealthGameplay_Rewarded"},
    {REWARDED(FreeCoinsVehicleSelection_Rewarded_Ad), Kind::kRewarded, "FreeCoinsVehicleSelection_Rewarded"},
    {REWARDED(TryCarVideo_Rewarded_Ad), Kind::kRewarded, "TryCarVideo_Rewarded"},
    {REWARDED(UnlockTrialCar_Rewarded_Ad), Kind::kRewarded, "UnlockTrialCar_Rewarded"},
    {REWARDED(SkipMissionGameFailed_Rewarded_Ad), Kind::kRewarded, "SkipMissionGameFailed_Rewarded"},
    {REWARDED(MissionComplete2xReward_Rewarded_Ad), Kind::kRewarded, "MissionComplete2xReward_Rewarded"},
    {REWARDED(SkipMissionGamePlay_Rewarded_Ad), Kind::kRewarded, "SkipMissionGamePlay_Rewarded"},
    {REWARDED(Revive_Rewarded_Ad), Kind::kRewarded, "Revive_Rewarded"},
    {REWARDED(UnlockVehicle_Rewarded_Ad), Kind::kRewarded, "UnlockVehicle_Rewarded"},
    {"DirectControlled_Rewarded_Ad",
     [](RemoteValues& hub) { hub.DirectControlled_Rewarded_Ad([] {}, "Shop"); },
     Kind::kDirectRewarded, "DirectControlled_Rewarded", "Shop_DC_Rewarded"},
    {OP(OnPause_AppOpen_Ad), Kind::kAppOpen, "OnPause_AppOpen", "OnPause_AppOpen_Ad"},
    {OP(RateUs_AppOpen_Ad), Kind::kAppOpen, "RateUs_AppOpen", "RateUs_AppOpen_Ad"},
    {OP(MoreGames_AppOpen_Ad), Kind::kAppOpen, "MoreGames_AppOpen", "MoreGames_AppOpen_Ad"},
    {OP(CrossPromo_AppOpen_Ad), Kind::kAppOpen, "CrossPromo_AppOpen", "CrossPromo_AppOpen_Ad"},
    {OP(PrivacyPolicy_AppOpen_Ad), Kind::kAppOpen, "PrivacyPolicy_AppOpen", "PrivacyPolicy_AppOpen_Ad"},
};
// clang-format on

#undef REWARDED
#undef OP

// Every full-screen record off on MAX, except the case's own, which is on with `network`.
json OnlyThisPlacement(const FullScreenCase& on, const std::string& network) {
  // Starting from kNoTimers keeps both interstitial timers from stopping a request before its
  // record matters.
  json document = kNoTimers;
  // The loop also writes the case's own record as off, so the assignment that switches it on has
  // to come after the loop.
  for (const FullScreenCase& c : kFullScreenCases)
    document[GroupOf(c.kind)][c.record] = {{"AdStatus", false}, {"AdType", "MAX"}, {"AdByLevel", false}};
  // The direct-controlled rewarded placement ignores its switch: leave it off.
  document[GroupOf(on.kind)][on.record] = {
      {"AdStatus", on.kind != Kind::kDirectRewarded}, {"AdType", network}, {"AdByLevel", false}};
  return document;
}

// Returns a reference because the test clears the name between its two requests. Restart
// placements store theirs in the interstitial field, although their records are in the Rewarded
// group. kAppOpen leaves the switch for the final return, which gives every path a value.
std::string& PlacementNameOf(RemoteValues& hub, Kind kind) {
  switch (kind) {
    case Kind::kInterstitial:
    case Kind::kRestart:
      return hub.Intersitital_PlacementName;
    case Kind::kRewarded:
    case Kind::kDirectRewarded:
      return hub.Rewarded_PlacementName;
    case Kind::kAppOpen:
      break;
  }
  return hub.AppOpen_PlacementName;
}

class EveryFullScreenPlacement : public ::testing::TestWithParam<FullScreenCase> {};

TEST_P(EveryFullScreenPlacement, ReadsItsRecordAndReportsItsName) {
  const FullScreenCase& c = GetParam();
  FrameworkWorld run(kProfile);
  StartUp(run);
  RemoteValues& hub = run.Hub();
  Read(hub, OnlyThisPlacement(c, "Admob"));
  c.call(hub);
  EXPECT_EQ(PlacementNameOf(hub, c.kind), c.Name());
  if (c.kind == Kind::kInterstitial || c.kind == Kind::kRestart) {
    // Only the case's own record is on and on AdMob: the show routine waits for an AdMob interstitial.
    EXPECT_EQ(hub.Intersitital_Adtype, "Admob");
    EXPECT_TRUE(hub.IsRoutineRunning(kShowRoutine));
  }

  // Requested by its operation's name, the same.
  PlacementNameOf(hub, c.kind).clear();
  // kInterstitial covers the direct-controlled operation, which takes a name, and the plain ones,
  // which must ignore "Shop" and still store their record's key.
  const bool takesName = c.kind == Kind::kDirectRewarded || c.kind == Kind::kInterstitial;
  ASSERT_TRUE(RequestPlacement(hub, c.operation, {[] {}, takesName ? "Shop" : ""}));
  EXPECT_EQ(PlacementNameOf(hub, c.kind), c.Name());
}

INSTANTIATE_TEST_SUITE_P(Placements, EveryFullScreenPlacement, ::testing::ValuesIn(kFullScreenCases),
                         [](const auto& test) { return std::string(test.param.operation); });

class EveryFullScreenPlacementsNetwork
    : public ::testing::TestWithParam<std::tuple<FullScreenCase, const char*>> {};

// "Admob" is AdMob and "MAX" is MAX everywhere; any other tag is MAX, except for app-open ads.
TEST_P(EveryFullScreenPlacementsNetwork, ReachesTheNetworkItsTagNames) {
  const auto& [c, tag] = GetParam();
  FrameworkWorld run(kReadyProfile);
  run.Run(4);
  RemoteValues& hub = run.Hub();
  json document = OnlyThisPlacement(c, tag);
  // The delay gate on and open, so that of the restart placement's two requests only one shows.
  document["DelayAds_Work"]["DelayTimer"] = true;
  Read(hub, document);
  // The first show restarts the delay and closes this gate. If it were closed already, a gated
  // request would never reach a network and the counts below would say nothing about the tag.
  ASSERT_TRUE(hub.ShowAdNow);

  c.call(hub);
  run.Run(1.0);
  const bool appOpen = c.kind == Kind::kAppOpen;
  // The empty tag is where the formats part: Revive_Rewarded with "" goes to MAX, while
  // RateUs_AppOpen with "" goes to AdMob.
  const bool admob = std::string(tag) == "Admob" || (appOpen && std::string(tag) != "MAX");
  const bool interstitial = c.kind == Kind::kInterstitial || c.kind == Kind::kRestart;
  // The two services record the same format under different names, so each needs its own string
  // for Requests to match.
  const char* admobFormat = interstitial ? "interstitial" : appOpen ? "app-open" : "rewarded";
  const char* maxFormat = interstitial ? "INTER" : appOpen ? "APPOPEN" : "REWARDED";
  // Both networks are counted, so a request sent to the wrong one, to both or twice to the right
  // one fails.
  EXPECT_EQ(Requests(run, "admob", admobFormat), admob ? 1 : 0) << run.Describe("admob");
  EXPECT_EQ(Requests(run, "max", maxFormat), admob ? 0 : 1) << run.Describe("max");
}

// Combine runs each row of the table with all three tags, so a new row is covered without further
// changes here.
INSTANTIATE_TEST_SUITE_P(Placements, EveryFullScreenPlacementsNetwork,
                         ::testing::Combine(::testing::ValuesIn(kFullScreenCases),
                                            ::testing::Values("Admob", "MAX", "")),
                         [](const auto& test) {
                           const char* tag = std::get<1>(test.param);
                           // The empty tag becomes "Other", so the generated name does not end in
                           // a bare underscore.
                           return std::string(std::get<0>(test.param).operation) + "_" +
                                  (*tag ? tag : "Other");
                         });

// ---- The rating-prompt gate ----

struct RateUsCase {
  const char* name;
  bool showPanel;
  int showAfterLevel;
  bool showPanelOnce;
  int level;
  bool offered;
  friend void PrintTo(const RateUsCase& c, std::ostream* os) { *os << c.name; }
};

class RateUsGate : public ::testing::TestWithParam<RateUsCase> {};

// The prompt pauses the game when it is offered.
TEST_P(RateUsGate, OffersThePromptAtItsLevelAndAtMultiplesUnlessOnlyOnce) {
  const RateUsCase& c = GetParam();
  FrameworkWorld run(kProfile);
  StartUp(run);
  RemoteValues& hub = run.Hub();
  // Without the controller no prompt could open, and the cases that expect none would pass for the
  // wrong reason.
  ASSERT_TRUE(player_services::RateUsController::Instance);
  // A scale of 0 is later taken as proof that the prompt was offered, so the game must be running
  // at normal speed beforehand.
  ASSERT_EQ(run.World().GetTime().TimeScale(), 1.0f);
  remote_config::RateUsPanel& panel = hub.LoadRemoteValues.RateUs_Panel;
  panel.ShowPanel = c.showPanel;
  panel.ShowAfterLevel = c.showAfterLevel;
  panel.ShowPanelOnce = c.showPanelOnce;
  hub.RateUs(c.level);
  EXPECT_EQ(run.World().GetTime().TimeScale() == 0.0f, c.offered);
}

// With ShowAfterLevel 3, levels 3 and 6 match and 7 does not; ShowPanelOnce leaves only the exact
// level 3. The zero rows cover the edge of the multiple rule: taking a level modulo 0 is undefined
// in C++, so 0 may match level 0 by equality but must not match level 5.
INSTANTIATE_TEST_SUITE_P(Hub, RateUsGate,
                         ::testing::Values(RateUsCase{"AtTheLevel", true, 3, false, 3, true},
                                           RateUsCase{"AtTheLevelOnlyOnce", true, 3, true, 3, true},
                                           RateUsCase{"AtAMultiple", true, 3, false, 6, true},
                                           RateUsCase{"AtAMultipleOnlyOnce", true, 3, true, 6, false},
                                           RateUsCase{"NotAMultiple", true, 3, false, 7, false},
                                           RateUsCase{"PanelOff", false, 3, false, 3, false},
                                           RateUsCase{"ZeroMatchesNoOtherLevel", true, 0, false, 5, false},
                                           RateUsCase{"ZeroMatchesLevelZero", true, 0, false, 0, true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(HubStart, InitialisesGameAnalyticsThenSubscribesItToMaxImpressions) {
  FrameworkWorld run(kProfile);
  run.Run(0.1);
  // An assertion, because the impressions check has no meaning unless GameAnalytics was
  // initialised. Both counts must be exactly 1, so a start-up step that ran twice would fail as
  // well.
  ASSERT_EQ(run.Services().Recorder().Find("gameanalytics", "initialize").size(), 1u);
  EXPECT_EQ(run.Services().Recorder().Find("gameanalytics", "max-impressions").size(), 1u);
}

}  // namespace
}  // namespace lancer::ads
