/*
 * Sends full-screen ad requests through the hub and checks which gate stops each one, or when and
 * on which network it shows. Gate and timer tests call StartUp and then edit the hub's records and
 * flags; tests that need a real show use the ready profile or a delivered document and run 4 s
 * first. Results are read from the hub's fields, the loading panel, the show routine and the
 * recorder. Waits are checked shortly before and after they should end.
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

namespace lancer::ads {
namespace {

using namespace full_screen_testing;

// ---- The game-over interstitial from the delivered document to the network ----

std::string DeliveredDocumentProfile(const json& document) {
  json profile = json::parse(kReadyProfile);
  // The inner braces form a pair that begins with a string, so json{{...}} is an object. It is
  // dumped on its own first, so the profile carries the payload as an escaped string and not as a
  // nested object.
  profile["configService"] = {{"payloadSource", "inline"},
                              {"payload", json{{"RemoteJsonValues", document}}.dump()}};
  return profile.dump();
}

// Sets no timers: each test adds its own to a copy.
const json kGameOverOnMax = {
    {"Interstitial",
     {{"GameOverScreen_Interstitial", {{"AdStatus", true}, {"AdType", "MAX"}, {"AdByLevel", false}}}}},
    {"Interstitial_LoadingPanel", {{"ShowPanel", true}, {"Interstitial_AdTimer", 1.0}}}};

TEST(GameOverInterstitial, ShowsAtOnceThenWaitsOutTheDelayInGameTime) {
  json document = kGameOverOnMax;
  document["DelayAds_Work"] = {{"DelayTimer", true}, {"AdsDelay_Timer", 30}};
  document["Initial_GearUpTimerWork"] = {{"InitialTimer", false}};
  FrameworkWorld run(DeliveredDocumentProfile(document));
  run.Run(4);
  RemoteValues& hub = run.Hub();
  ASSERT_TRUE(hub.timerStartedDelayAdTimer);

  // First level end: panel, then MAX 0.7 s later; the controller restarts the delay.
  hub.GameOverStart_Interstitial_Ad();
  EXPECT_TRUE(PanelShown());
  run.Run(0.75);
  EXPECT_EQ(Requests(run, "max", "INTER"), 1);
  EXPECT_FALSE(hub.ShowAdNow);
  EXPECT_EQ(PlacementEvents(run, {{"Max_Interstitial", "GameOverScreen_Interstitial"}}), 1);

  // Ten seconds later: stopped at the delay gate, no panel.
  run.Run(10);
  // Hidden by hand, so that a panel still up from the first request is not taken for one raised by
  // the second.
  InterstitialAdHandler::Instance->InterBreakPanel->SetActive(false);
  hub.GameOverStart_Interstitial_Ad();
  EXPECT_EQ(hub.Intersitital_PlacementName, "GameOverScreen_Interstitial");
  EXPECT_FALSE(PanelShown());
  EXPECT_FALSE(hub.IsRoutineRunning(kShowRoutine));

  // Slowed down, the 30 s of game time take longer.
  run.World().GetTime().SetTimeScale(0.5f);
  // At half speed 35 s add 17.5 s of game time to the 10 s already counted, about 27.5 of the 30;
  // the next 5 s add 2.5 s and just reach the end.
  run.Run(35);
  EXPECT_FALSE(hub.ShowAdNow);
  run.Run(5);
  EXPECT_TRUE(hub.ShowAdNow);
  run.World().GetTime().SetTimeScale(1);
  hub.GameOverStart_Interstitial_Ad();
  run.Run(0.75);
  EXPECT_EQ(Requests(run, "max", "INTER"), 2) << run.Describe("max");
}

TEST(GameOverInterstitial, NothingUntilTheInitialTimeHasPassedAfterTheDocumentWasApplied) {
  json document = kGameOverOnMax;
  document["DelayAds_Work"] = {{"DelayTimer", true}, {"AdsDelay_Timer", 30}};
  document["Initial_GearUpTimerWork"] = {{"InitialTimer", true}, {"InitialDelay_Timer", 60}};
  FrameworkWorld run(DeliveredDocumentProfile(document));
  run.Run(4);
  RemoteValues& hub = run.Hub();
  // AdMob is initialised when the document is applied, so this record marks the moment from which
  // the 60 s count.
  const double applied = run.TimeOf("admob", "initialize");
  ASSERT_GT(applied, 0);
  // With the delay gate open, a refused request points to the initial timer.
  ASSERT_TRUE(hub.ShowAdNow);
  // Run takes a duration, so the current time is subtracted from the target of 59.5 s after the
  // apply. The first request comes half a second too early; the 1 s step after it ends at 60.5 s,
  // past the 60 s limit, and also gives a wrongly admitted show time to reach MAX.
  run.Run(applied + 59.5 - run.World().GetTime().RealTime());
  hub.GameOverStart_Interstitial_Ad();
  run.Run(1);
  EXPECT_EQ(Requests(run, "max", "INTER"), 0);
  EXPECT_TRUE(hub.Initial_GearUp_Complete);
  hub.GameOverStart_Interstitial_Ad();
  run.Run(1);
  EXPECT_EQ(Requests(run, "max", "INTER"), 1);
}

// Closes the record's own switch first, then the global one with the record on again. A rewarded
// request stores its name after both, unlike the gated interstitial, which stores its name even
// when its record is off.
TEST(RewardedPlacements, RecordOffOrSwitchOffRecordsNoName) {
  FrameworkWorld run(kProfile);
  StartUp(run);
  RemoteValues& hub = run.Hub();
  Read(hub, {{"Rewarded", {{"Revive_Rewarded", {{"AdStatus", false}}}}}});
  hub.Revive_Rewarded_Ad([] {});
  EXPECT_EQ(hub.Rewarded_PlacementName, "");
  Read(hub, {{"Rewarded", {{"Revive_Rewarded", {{"AdStatus", true}}}}}});
  hub.All_Rewarded_Status = false;
  hub.Revive_Rewarded_Ad([] {});
  hub.DirectControlled_Rewarded_Ad([] {}, "Shop");
  EXPECT_EQ(hub.Rewarded_PlacementName, "");
}

// ---- The gated interstitial's gates, in order ----

struct GateCase {
  const char* name;
  // Null keeps the shared set-up, in which the level gate is closed.
  void (*setup)(RemoteValues&);
  bool nameRecorded;
  bool internetCopied;  // after the record's switch
  bool started;
  // GoogleTest finds this through argument-dependent lookup and prints the case's name in a
  // failure instead of its raw bytes.
  friend void PrintTo(const GateCase& c, std::ostream* os) { *os << c.name; }
};

class InterstitialGates : public ::testing::TestWithParam<GateCase> {};

// Returns a reference, so a case's set-up edits the record that the hub reads at the next request.
remote_config::InterstitialPlacement& GameOverRecord(RemoteValues& hub) {
  return hub.LoadRemoteValues.Interstitial.GameOverScreen_Interstitial;
}

// The record: on, AdMob, waiting for level 3; the player is at level 2; no timers. Each case changes one
// thing.
TEST_P(InterstitialGates, RecordTheNameBeforeTheLevelGateAndStopAtTheFirstClosedGate) {
  const GateCase& c = GetParam();
  FrameworkWorld run(kProfile);
  StartUp(run);
  RemoteValues& hub = run.Hub();
  Read(hub, kNoTimers);
  Read(hub, {{"Interstitial",
              {{"GameOverScreen_Interstitial",
                {{"AdStatus", true}, {"AdType", "Admob"}, {"AdByLevel", true}, {"AdByLevelNumber", 3}}}}},
             {"Other_Varibles", {{"Check_Device_Internet", true}}}});
  hub.User_Current_Level(2);
  // Starts opposite to the document's Check_Device_Internet: if it is true afterwards, the request
  // got past the record's switch and copied the flag.
  hub.CheckInternet = false;
  if (c.setup) c.setup(hub);
  hub.GameOverStart_Interstitial_Ad();
  EXPECT_EQ(hub.Intersitital_PlacementName, c.nameRecorded ? "GameOverScreen_Interstitial" : "");
  EXPECT_EQ(hub.IsRoutineRunning(kShowRoutine), c.started);
  // The network tag is set only when a show starts, so a closed gate leaves it empty.
  EXPECT_EQ(hub.Intersitital_Adtype, c.started ? "Admob" : "");
  EXPECT_EQ(PanelShown(), c.started);
  EXPECT_EQ(hub.CheckInternet, c.internetCopied);
}

// Past the level gate, each later case opens the level gate first.
void NoLevelGate(RemoteValues& hub) {
  GameOverRecord(hub).AdByLevel = false;
}

// The three flags are nameRecorded, internetCopied and started, and together they show where a
// request stopped. All false means the global switch; true, false, false means the level gate or
// the record's switch; true, true, false means one of the timers.
INSTANTIATE_TEST_SUITE_P(
    Interstitials, InterstitialGates,
    ::testing::Values(GateCase{"SwitchOff", [](RemoteValues& hub) { hub.All_Intersitial_Status = false; },
                               false, false, false},
                      GateCase{"BelowTheLevel", nullptr, true, false, false},
                      GateCase{"AtTheLevel", [](RemoteValues& hub) { hub.User_Current_Level(3); }, true, true,
                               true},
                      GateCase{"FreeModeIgnoresTheLevel", [](RemoteValues& hub) { hub.Is_FreeMode = true; },
                               true, true, true},
                      GateCase{"NoLevelGate", NoLevelGate, true, true, true},
                      GateCase{"RecordOff",
                               [](RemoteValues& hub) {
                                 NoLevelGate(hub);
                                 GameOverRecord(hub).AdStatus = false;
                               },
                               true, false, false},
                      GateCase{"InitialTimeNotOver",
                               [](RemoteValues& hub) {
                                 NoLevelGate(hub);
                                 // Record and flag are written directly and no frame runs before
                                 // the request, so no timer can change them in between.
                                 hub.LoadRemoteValues.Initial_GearUpTimerWork.InitialTimer = true;
                                 hub.Initial_GearUp_Complete = false;
                               },
                               true, true, false},
                      GateCase{"InitialTimeOver",
                               [](RemoteValues& hub) {
                                 NoLevelGate(hub);
                                 hub.LoadRemoteValues.Initial_GearUpTimerWork.InitialTimer = true;
                                 hub.Initial_GearUp_Complete = true;
                               },
                               true, true, true},
                      GateCase{"DelayNotOver",
                               [](RemoteValues& hub) {
                                 NoLevelGate(hub);
                                 hub.LoadRemoteValues.DelayAds_Work.DelayTimer = true;
                                 hub.ShowAdNow = false;
                               },
                               true, true, false},
                      GateCase{"DelayOffIgnoresShowAdNow",
                               [](RemoteValues& hub) {
                                 NoLevelGate(hub);
                                 // ShowAdNow counts only while DelayTimer is on, and kNoTimers has
                                 // left that off.
                                 hub.ShowAdNow = false;
                               },
                               true, true, true}),
    [](const auto& test) { return std::string(test.param.name); });

// A plain TEST can share the name of the parameterised fixture because the generated cases run
// under the prefix Interstitials/. The memory check comes after the name is stored and before the
// record's switch.
TEST(InterstitialGates, ClosedMemoryGateStopsEveryFullScreenFormatAfterItsNameIsRecorded) {
  FrameworkWorld run(kSmallDeviceProfile);
  StartUp(run);
  RemoteValues& hub = run.Hub();
  ASSERT_FALSE(run.Memory().Ram_Ok);
  Read(hub, kNoTimers);
  Read(hub, {{"Interstitial", {{"GameOverScreen_Interstitial", {{"AdStatus", true}, {"AdByLevel", false}}}}},
             {"Other_Varibles", {{"Check_Device_Internet", true}}}});
  hub.CheckInternet = false;
  hub.GameOverStart_Interstitial_Ad();
  hub.Revive_Rewarded_Ad([] {});
  hub.PrivacyPolicy_AppOpen_Ad();
  EXPECT_EQ(hub.Intersitital_PlacementName, "GameOverScreen_Interstitial");
  EXPECT_EQ(hub.Rewarded_PlacementName, "Revive_Rewarded");
  EXPECT_EQ(hub.AppOpen_PlacementName, "PrivacyPolicy_AppOpen_Ad");
  // Stopped before the record's switch: the connectivity flag is not copied.
  EXPECT_FALSE(hub.CheckInternet);
  EXPECT_FALSE(hub.IsRoutineRunning(kShowRoutine));
  EXPECT_FALSE(PanelShown());
  // The direct ones measure too.
  hub.Show_Max_Direct_Interstitial_Without_Loading("Gameplay_Restart_Ad");
  EXPECT_FALSE(hub.Direct_Interstitial_Call);
}

// ---- The show routine and the loading panel ----

TEST(ShowRoutine, OfTwoOverlappingRequestsTheFirstWaitToFinishCancelsTheOther) {
  FrameworkWorld run(kProfile);
  StartUp(run);
  RemoteValues& hub = run.Hub();
  Read(hub, kNoTimers);
  // The first wait would end at 2.0 s. The second starts at 0.2 s and ends at 0.7 s, between the
  // checks at 0.65 s and 0.75 s. Both waits share one routine name, so finding none running at
  // 0.75 s means that the longer one was cancelled as well.
  hub.TimeAfterShowAd = 2.0f;
  hub.Call_Interstitial_Ad(true, "MAX", "First", false, 0);
  run.Run(0.2);
  hub.TimeAfterShowAd = 0.5f;
  hub.Call_Interstitial_Ad(true, "Admob", "Second", false, 0);
  run.Run(0.45);
  EXPECT_TRUE(hub.IsRoutineRunning(kShowRoutine));
  run.Run(0.1);
  // The second wait ended first, 0.5 s in, and took the first routine with it.
  EXPECT_FALSE(hub.IsRoutineRunning(kShowRoutine));
  EXPECT_EQ(hub.Intersitital_Adtype, "Admob");
}

TEST(ShowRoutine, WaitsInRealTimeWhileTheGameIsSlowedDown) {
  FrameworkWorld run(kProfile);
  StartUp(run);
  RemoteValues& hub = run.Hub();
  Read(hub, kNoTimers);
  hub.TimeAfterShowAd = 1.0f;
  run.World().GetTime().SetTimeScale(0.2f);
  hub.Call_Interstitial_Ad(true, "MAX", "Slow", false, 0);
  // At a fifth of normal speed this is only 0.21 s of game time, so a 1 s wait counted in game
  // time would still be running.
  run.Run(1.05);
  EXPECT_FALSE(hub.IsRoutineRunning(kShowRoutine));
}

TEST(LoadingPanel, WhenNotUsedIsHiddenAndEveryInterstitialWaitsNoTime) {
  FrameworkWorld run(kProfile);
  StartUp(run);
  RemoteValues& hub = run.Hub();
  Read(hub, kNoTimers);
  Read(hub,
       {{"Interstitial", {{"GameOverScreen_Interstitial", {{"AdStatus", true}, {"AdByLevel", false}}}}}});
  hub.ShowIntersititalPanel = false;
  // A nonzero wait and a raised panel give the request something to undo; with 0 and a hidden
  // panel the checks would pass even if it did nothing.
  hub.TimeAfterShowAd = 1.7f;
  InterstitialAdHandler::Instance->InterBreakPanel->SetActive(true);
  hub.GameOverStart_Interstitial_Ad();
  EXPECT_FLOAT_EQ(hub.TimeAfterShowAd, 0.0f);
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(hub.IsRoutineRunning(kShowRoutine));
  run.Run(1.0 / 60);
  EXPECT_FALSE(hub.IsRoutineRunning(kShowRoutine)) << "the wait of 0 s ends at the next frame";

  // A direct request waits as a named invocation instead of the show routine, but takes its wait
  // from the same field, now 0.
  hub.Show_Max_Direct_Interstitial("Shop");
  run.Run(1.0 / 60);
  EXPECT_FALSE(hub.IsInvoking("ShowDirectMax_AdNow"));
  EXPECT_EQ(PlacementEvents(run, {{"Max_Interstitial", "_Max_Direct_Interstitial"}}), 1);
}

// ---- Direct interstitials ----

struct DirectCase {
  const char* name;
  // The direct entry points share this signature, so one test body can call them all through a
  // member pointer.
  void (RemoteValues::*call)(std::string_view);
  bool panel;
  double showsAfter;  // game seconds; TimeAfterShowAd is 0.7
  json event;
  const char* service;  // the network that shows it
  const char* format;
  friend void PrintTo(const DirectCase& c, std::ostream* os) { *os << c.name; }
};

class DirectInterstitials : public ::testing::TestWithParam<DirectCase> {};

TEST_P(DirectInterstitials, SkipRecordsLevelsAndTimersAndPassTheDelayGate) {
  const DirectCase& c = GetParam();
  FrameworkWorld run(kReadyProfile);
  run.Run(4);
  RemoteValues& hub = run.Hub();
  // Both timers waiting: a gated interstitial could not show now, nor pass the controllers' delay gate.
  Read(hub,
       {{"DelayAds_Work", {{"DelayTimer", true}}}, {"Initial_GearUpTimerWork", {{"InitialTimer", true}}}});
  hub.ShowAdNow = false;
  hub.Initial_GearUp_Complete = false;
  hub.TimeAfterShowAd = 0.7f;
  (hub.*c.call)("Gameplay_Restart_Ad");
  // The flag serves this one request: set while its show waits, cleared once it was attempted.
  EXPECT_EQ(hub.Direct_Interstitial_Call, c.showsAfter > 0);
  EXPECT_EQ(PanelShown(), c.panel);
  // Direct requests do not touch the gated placement's name, and their event carries a fixed name,
  // not the argument passed in.
  EXPECT_EQ(hub.Intersitital_PlacementName, "");
  if (c.showsAfter > 0) {
    // For a wait of 0.7 s the checks fall at 0.65 s and 0.75 s, and the show must come between
    // them. A case with 0 skips this step, since its event must be there as soon as the call
    // returns.
    run.Run(c.showsAfter - 0.05);
    EXPECT_EQ(PlacementEvents(run, c.event), 0);
    run.Run(0.1);
  }
  EXPECT_EQ(PlacementEvents(run, c.event), 1);
  EXPECT_EQ(Requests(run, c.service, c.format), 1) << run.Describe(c.service);
  EXPECT_FALSE(hub.Direct_Interstitial_Call);
}

INSTANTIATE_TEST_SUITE_P(Interstitials, DirectInterstitials,
                         ::testing::Values(DirectCase{"Admob",
                                                      &RemoteValues::Show_Admob_Direct_Interstitial,
                                                      true,
                                                      0.7,
                                                      {{"Admob_Interstitial", "_Admob_Direct_Interstitial"}},
                                                      "admob",
                                                      "interstitial"},
                                           DirectCase{"Max",
                                                      &RemoteValues::Show_Max_Direct_Interstitial,
                                                      true,
                                                      0.7,
                                                      {{"Max_Interstitial", "_Max_Direct_Interstitial"}},
                                                      "max",
                                                      "INTER"},
                                           DirectCase{
                                               "MaxWithoutLoading",
                                               &RemoteValues::Show_Max_Direct_Interstitial_Without_Loading,
                                               false,
                                               0,
                                               {{"Max_Interstitial", "_Max_Direct_Interstitial"}},
                                               "max",
                                               "INTER"}),
                         [](const auto& test) { return std::string(test.param.name); });

// At half speed the 0.5 s wait lasts 1 s of real time: after 0.9 s only 0.45 s of game time has
// passed, after 1.1 s it is 0.55 s. The gated show routine differs, as it waits in real time.
TEST(DirectInterstitials, DelayedShowRunsInGameTime) {
  FrameworkWorld run(kProfile);
  StartUp(run);
  RemoteValues& hub = run.Hub();
  hub.TimeAfterShowAd = 0.5f;
  run.World().GetTime().SetTimeScale(0.5f);
  hub.Show_Admob_Direct_Interstitial("Shop");
  run.Run(0.9);
  EXPECT_TRUE(hub.IsInvoking("ShowDirectAdmob_AdNow"));
  run.Run(0.2);
  EXPECT_FALSE(hub.IsInvoking("ShowDirectAdmob_AdNow"));
}

// ---- Restart interstitials ----

TEST(RestartInterstitials, GameCompleteRestartMakesASecondDirectRequestOutsideTheGlobalSwitch) {
  FrameworkWorld run(kProfile);
  StartUp(run);
  RemoteValues& hub = run.Hub();
  Read(hub, kNoTimers);
  // Restart interstitials take their switch and network from records in the Rewarded group.
  Read(hub, {{"Rewarded",
              {{"GameCompleteRestart_Rewarded", {{"AdStatus", true}, {"AdType", "MAX"}}},
               {"GameFailedRestart_Rewarded", {{"AdStatus", true}, {"AdType", "MAX"}}}}}});
  // With the global switch off the gated request stops before it stores a name, so the event
  // counted below must come from the second, direct request, which does not look at that switch.
  hub.All_Intersitial_Status = false;
  hub.GameFailedRestart_Interstitial_Ad();
  hub.GameCompleteRestart_Interstitial_Ad();
  EXPECT_EQ(hub.Intersitital_PlacementName, "") << "the gated request stopped at the switch";
  EXPECT_EQ(PlacementEvents(run, {{"Max_Interstitial", "GameCompleteRestart_Interstitial"}}), 1);

  // Record off: neither request.
  Read(hub, {{"Rewarded", {{"GameCompleteRestart_Rewarded", {{"AdStatus", false}, {"AdType", "Admob"}}}}}});
  // The global switch is on again, so the record's AdStatus is what stops both requests. The
  // record now names AdMob because the recorder still holds the MAX event from the first half.
  hub.All_Intersitial_Status = true;
  hub.GameCompleteRestart_Interstitial_Ad();
  EXPECT_EQ(PlacementEvents(run, {{"Admob_Interstitial", "GameCompleteRestart_Interstitial"}}), 0);
  EXPECT_FALSE(hub.IsRoutineRunning(kShowRoutine));
}

// ---- App open ----

TEST(AppOpen, FromBackgroundFollowsTheOnPauseSwitchAndReportsOnlyWhenOn) {
  FrameworkWorld run(kProfile);
  StartUp(run);
  RemoteValues& hub = run.Hub();
  const json event = {{"AppOpen", "AppOpen_FromBackGround"}};
  // Off comes first because PlacementEvents counts over the whole run: 0 after this query, then
  // exactly 1 after the query that answers true. Asking for the status is itself what sends the
  // event.
  Read(hub, {{"AppOpen", {{"OnPause_AppOpen", {{"AdStatus", false}}}}}});
  EXPECT_FALSE(hub.AppOpenFromBackGroundStatus());
  EXPECT_EQ(PlacementEvents(run, event), 0);
  Read(hub, {{"AppOpen", {{"OnPause_AppOpen", {{"AdStatus", true}}}}}});
  EXPECT_TRUE(hub.AppOpenFromBackGroundStatus());
  EXPECT_EQ(PlacementEvents(run, event), 1);
}

// The global switch is tested before the name is stored, whereas a closed memory gate leaves the
// name behind.
TEST(AppOpen, SwitchOffRecordsNoName) {
  FrameworkWorld run(kProfile);
  StartUp(run);
  RemoteValues& hub = run.Hub();
  hub.All_AppOpen_Status = false;
  hub.PrivacyPolicy_AppOpen_Ad();
  EXPECT_EQ(hub.AppOpen_PlacementName, "");
}

// ---- Ad timers ----

struct TimerCase {
  const char* name;
  float timeScale;
  double notYet;  // real seconds after which the timer has not run out
  double done;    // real seconds after which it has
  friend void PrintTo(const TimerCase& c, std::ostream* os) { *os << c.name; }
};

class AdTimers : public ::testing::TestWithParam<TimerCase> {};

// Both timers 2 s of game time.
TEST_P(AdTimers, RunOutInGameTime) {
  const TimerCase& c = GetParam();
  FrameworkWorld run(kProfile);
  StartUp(run);
  RemoteValues& hub = run.Hub();
  hub.timerStartedDelayAdTimer = true;
  hub.timeToCompleteDelayAdTimer = 2;
  // The resets leave both ready flags false, which the first checks need, and both timers then
  // count over the same frames.
  hub.ResetDelayAdTimer();
  hub.timerStartedInitialAdTimer = true;
  hub.timeToComplete_InitialAdTimer = 2;
  hub.ResetInitialAdAdTimer();
  run.World().GetTime().SetTimeScale(c.timeScale);
  run.Run(c.notYet);
  EXPECT_FALSE(hub.ShowAdNow);
  EXPECT_FALSE(hub.Initial_GearUp_Complete);
  // This field is above 0 while the timer counts, but 0 both before it starts and after it has run
  // out; the ready flag tells those two states apart.
  EXPECT_GT(hub.currentTimeDelayAdTimer, 0.0f);
  run.Run(c.done - c.notYet);
  EXPECT_TRUE(hub.ShowAdNow);
  EXPECT_TRUE(hub.Initial_GearUp_Complete);
  EXPECT_FLOAT_EQ(hub.currentTimeDelayAdTimer, 0.0f);
  EXPECT_FLOAT_EQ(hub.currentTimeInitialAdTimer, 0.0f);
  // Ready timers do not count on.
  run.Run(0.5);
  EXPECT_FLOAT_EQ(hub.currentTimeDelayAdTimer, 0.0f);
  EXPECT_FLOAT_EQ(hub.currentTimeInitialAdTimer, 0.0f);
}

// Two seconds of game time take 2 s at normal speed and 4 s at half speed. Each case checks 0.1 s
// before that point and 0.05 s after it.
INSTANTIATE_TEST_SUITE_P(Timers, AdTimers,
                         ::testing::Values(TimerCase{"NormalSpeed", 1.0f, 1.9, 2.05},
                                           TimerCase{"SlowMotion", 0.5f, 3.9, 4.05}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(AdTimers, DoNotCountBeforeTheyAreStarted) {
  FrameworkWorld run(kProfile);
  StartUp(run);
  RemoteValues& hub = run.Hub();
  // Cleared by hand, so the result does not depend on what applying the document did to these
  // flags. A delay timer that is reset but not started keeps ShowAdNow false, since no count can
  // open the gate again.
  hub.timerStartedDelayAdTimer = false;
  hub.timerStartedInitialAdTimer = false;
  hub.ResetDelayAdTimer();
  hub.ResetInitialAdAdTimer();
  run.Run(1);
  EXPECT_FALSE(hub.ShowAdNow);
  EXPECT_FLOAT_EQ(hub.currentTimeDelayAdTimer, 0.0f);
  EXPECT_FLOAT_EQ(hub.currentTimeInitialAdTimer, 0.0f);
}

}  // namespace
}  // namespace lancer::ads
