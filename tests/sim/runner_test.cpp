// The runner end to end over the example scenarios, asserting on what the trace says happened.

#include "sim/runner.h"

#include "platform/engine/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace lancer::sim {
namespace {

using Match = std::function<bool(const TraceEvent&)>;

Scenario Load(const std::string& file) {
  const ScenarioRead read = ReadScenarioFile(std::filesystem::path(LANCER_SCENARIOS_DIR) / file);
  EXPECT_TRUE(read.scenario.has_value())
      << file << ": " << (read.issues.empty() ? "" : read.issues.front().ToString());
  return read.scenario.value_or(Scenario{});
}

RunResult RunFile(const std::string& file, std::optional<std::uint64_t> seed = {}) {
  RunOptions options;
  options.keepEvents = true;
  options.muteConsole = true;
  options.seed = seed;
  return RunScenario(Load(file), options);
}

std::vector<const TraceEvent*> Find(const RunResult& run, const std::string& source, const std::string& kind,
                                    const Match& match = {}) {
  std::vector<const TraceEvent*> found;
  for (const TraceEvent& event : run.events) {
    if (event.source == source && event.kind == kind && (!match || match(event))) found.push_back(&event);
  }
  return found;
}

Match Field(const std::string& key, const nlohmann::json& value) {
  return [key, value](const TraceEvent& event) {
    return event.fields.contains(key) && event.fields[key] == value;
  };
}

Match And(Match a, Match b) {
  return [a, b](const TraceEvent& event) { return a(event) && b(event); };
}

Match After(double real) {
  return [real](const TraceEvent& event) { return event.real >= real - 1e-9; };
}

std::vector<double> Times(const std::vector<const TraceEvent*>& events) {
  std::vector<double> times;
  for (const TraceEvent* event : events) times.push_back(event->real);
  return times;
}

TEST(AdsSimFirstLaunch, StartsTheFrameworkAndGatesTheGameOverInterstitialByLevel) {
  const RunResult run = RunFile("first_launch.json");
  ASSERT_FALSE(run.events.empty());
  EXPECT_EQ(run.events.front().source, "scenario");
  EXPECT_EQ(run.events.front().kind, "start");
  EXPECT_TRUE(std::is_sorted(run.events.begin(), run.events.end(),
                             [](const TraceEvent& a, const TraceEvent& b) { return a.frame < b.frame; }));

  // Start-up as the app does it: the splash scene, the configuration fetch, then both SDKs.
  const auto scene = Find(run, "scene", "loaded", Field("name", "Splash"));
  ASSERT_EQ(scene.size(), 1u);
  EXPECT_EQ(scene.front()->frame, 1);
  const auto fetched = Find(run, "config", "fetch-completed");
  const auto admobInit = Find(run, "admob", "initialize");
  const auto maxInit = Find(run, "max", "initialize");
  ASSERT_FALSE(fetched.empty());
  ASSERT_EQ(admobInit.size(), 1u);
  ASSERT_EQ(maxInit.size(), 1u);
  EXPECT_GE(admobInit.front()->real, fetched.front()->real);
  EXPECT_GE(maxInit.front()->real, fetched.front()->real);

  // Levels 1 and 2 are below the record's AdByLevelNumber (3): the first interstitial follows level 3's end.
  const auto interstitials = Find(run, "max", "revenue", Field("format", "INTER"));
  ASSERT_FALSE(interstitials.empty());
  EXPECT_GT(interstitials.front()->real, 150.5);
  EXPECT_LT(interstitials.front()->real, 152.0);
  // The loading panel counts down before it and is gone once it shows.
  const auto shown = Find(run, "panel", "show", Field("name", "Monetization/InterstitialLoadingPanel"));
  const auto hidden = Find(run, "panel", "hide", Field("name", "Monetization/InterstitialLoadingPanel"));
  ASSERT_FALSE(shown.empty());
  ASSERT_FALSE(hidden.empty());
  EXPECT_LT(shown.front()->real, interstitials.front()->real);
  EXPECT_GE(hidden.front()->real, interstitials.front()->real);

  // The game's moments reach the analytics services.
  EXPECT_EQ(Find(run, "gameanalytics", "progression-event", Field("progression01", "Start_Level_1")).size(),
            1u);
  EXPECT_EQ(Find(run, "firebase", "log-event", Field("name", "Complete_Level_5")).size(), 1u);
  // RateUs(5) with "ShowAfterLevel" 5 offers the prompt.
  EXPECT_FALSE(Find(run, "panel", "show", Field("name", "Monetization/RateUs/RateUsPanel")).empty());
  // Nothing was asked of a full-screen ad that was not there.
  EXPECT_TRUE(Find(run, "scenario", "step-skipped").empty());

  // A player closes an interstitial before pressing restart: no two full-screen ads back to back.
  for (const auto& gap : run.final["summary"]["interstitialGapsSeconds"]) EXPECT_GT(gap.get<double>(), 2.0);
  EXPECT_EQ(run.final["counts"]["scenario.step"], 42);
  EXPECT_EQ(run.final["state"]["hub"]["User_Current_Level"], 5);
  EXPECT_EQ(run.final["state"]["gates"]["memory"]["Ram_Ok"], true);
}

TEST(AdsSimDeterminism, TheSameScenarioAndSeedGiveTheSameTrace) {
  const auto lines = [](const RunResult& run) {
    std::vector<std::string> out;
    for (const TraceEvent& event : run.events) out.push_back(event.ToLine());
    return out;
  };
  const std::vector<std::string> first = lines(RunFile("first_launch.json", 7));
  const std::vector<std::string> second = lines(RunFile("first_launch.json", 7));
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "line " << i + 1;
}

TEST(AdsSimSecondLaunch, RestartsOverTheSameStoreAndShowsTheAppOpenAd) {
  const RunResult run = RunFile("second_launch_app_open.json");
  ASSERT_EQ(Find(run, "scenario", "restart").size(), 1u);
  EXPECT_EQ(run.final["launches"], 2);
  // Clocks run on across the restart.
  const auto secondLaunch = std::find_if(run.events.begin(), run.events.end(),
                                         [](const TraceEvent& event) { return event.launch == 2; });
  ASSERT_NE(secondLaunch, run.events.end());
  EXPECT_GE(secondLaunch->real, 60.0);
  EXPECT_GT(secondLaunch->frame, 3600);
  // The second launch sets up both SDKs again.
  EXPECT_EQ(Find(run, "max", "initialize").size(), 2u);

  // The rewarded test call's ten coins, added to the stored 40 and kept through the restart.
  EXPECT_FALSE(
      Find(run, "store", "set-int", And(Field("key", "TotalEarning"), Field("value", "50"))).empty());
  EXPECT_EQ(run.final["state"]["store"]["TotalEarning"], 50);

  // The splash's app-open ad, and again on coming back to the foreground.
  const auto appOpen = Find(run, "admob", "paid", And(Field("format", "app-open"), After(60)));
  ASSERT_EQ(appOpen.size(), 2u) << ::testing::PrintToString(Times(appOpen));
  EXPECT_NEAR(appOpen[0]->real, 64, 0.5);
  EXPECT_NEAR(appOpen[1]->real, 100, 0.5);
  // The close steps found the ad on screen and closed it.
  EXPECT_TRUE(Find(run, "scenario", "step-skipped").empty());
  EXPECT_FALSE(Find(run, "admob", "closed",
                    And(Field("format", "app-open"),
                        [](const TraceEvent& event) { return std::abs(event.real - 66) < 0.1; }))
                   .empty());
}

TEST(AdsSimFirebaseMode, AppliesFirebasesCopyOnceWithFirebasesDelayTime) {
  const RunResult run = RunFile("firebase_mode.json");
  const nlohmann::json& hub = run.final["state"]["hub"];
  EXPECT_EQ(hub["LoadFireBaseJson"], true);
  EXPECT_EQ(hub["FireBase_Pelto_Ad_Timer"], true);
  EXPECT_EQ(hub["timeToCompleteDelayAdTimer"], 20);
  EXPECT_EQ(hub["ThemeChangeValue"], "Green");
  // Both SDKs start once, after Firebase's copy was read (1 s after the service's).
  ASSERT_EQ(Find(run, "admob", "initialize").size(), 1u);
  EXPECT_GE(Find(run, "admob", "initialize").front()->real,
            Find(run, "config", "fetch-completed").front()->real + 1 - 1e-6);
  // Firebase's copy moved the game-over interstitial to AdMob; 20 s apart at least: 10, 35, 60.
  const auto interstitials = Find(run, "admob", "paid", Field("format", "interstitial"));
  const std::vector<double> times = Times(interstitials);
  ASSERT_EQ(times.size(), 3u) << ::testing::PrintToString(times);
  EXPECT_NEAR(times[0], 10, 1.5);
  EXPECT_NEAR(times[1], 35, 1.5);
  EXPECT_NEAR(times[2], 60, 1.5);
  EXPECT_TRUE(Find(run, "max", "revenue", Field("format", "INTER")).empty());
}

TEST(AdsSimMaxWithoutFill, FailsOverToAdmob) {
  const RunResult run = RunFile("max_no_fill_failover.json");
  EXPECT_GE(Find(run, "max", "load-failed", Field("format", "INTER")).size(), 3u);
  EXPECT_TRUE(Find(run, "max", "revenue", Field("format", "INTER")).empty());
  EXPECT_TRUE(Find(run, "max", "revenue", Field("format", "REWARDED")).empty());
  // The game-play banner on AdMob, the three game-over interstitials and the rewarded ad too.
  EXPECT_FALSE(Find(run, "admob", "paid", Field("format", "banner")).empty());
  EXPECT_EQ(Find(run, "admob", "paid", Field("format", "interstitial")).size(), 3u);
  EXPECT_EQ(Find(run, "admob", "paid", Field("format", "rewarded")).size(), 1u);
  // The game's reward action ran once, for the rewarded ad AdMob showed.
  const auto rewards = Find(run, "scenario", "reward", Field("label", "revive"));
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_EQ(rewards.front()->fields["operation"], "Revive_Rewarded_Ad");
}

RunResult RunText(const std::string& text) {
  const ScenarioRead read = ReadScenario(text, ".");
  EXPECT_TRUE(read.scenario.has_value()) << (read.issues.empty() ? "" : read.issues.front().ToString());
  RunOptions options;
  options.keepEvents = true;
  options.muteConsole = true;
  return RunScenario(read.scenario.value_or(Scenario{}), options);
}

TEST(AdsSimGdpr, ADeclinedConsentIsReportedAsDenied) {
  const RunResult run = RunFile("gdpr_declines.json");
  const auto answered = Find(run, "consent", "form-dismissed", Field("answer", "reject-all"));
  ASSERT_EQ(answered.size(), 1u);
  // The form waited on screen for the scenario's step at 4 s.
  const auto shown = Find(run, "consent", "show-form");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_LT(shown.front()->real, 3.0);
  EXPECT_NEAR(answered.front()->real, 4.0, 0.1);
  EXPECT_TRUE(Find(run, "scenario", "step-skipped").empty());
  const auto firebase = Find(run, "firebase", "set-consent", After(answered.front()->real));
  ASSERT_FALSE(firebase.empty());
  for (const char* purpose : {"ad_storage", "ad_user_data", "ad_personalization"})
    EXPECT_EQ(firebase.back()->fields[purpose], "denied") << purpose;
  const auto maxConsent = Find(run, "max", "has-user-consent");
  ASSERT_FALSE(maxConsent.empty());
  EXPECT_EQ(maxConsent.back()->fields["value"], false);
  EXPECT_EQ(run.final["state"]["store"]["Consent_isPersonalized"], 0);
  // Ads are requested all the same.
  EXPECT_FALSE(Find(run, "max", "load").empty());
}

TEST(AdsSimConsentStep, AnswersOnlyAFormOnScreen) {
  const RunResult run = RunText(R"({
    "profile": {"consent": {"gdprRegion": true, "answerMode": "scripted"}},
    "steps": [
      {"at": 0, "consentForm": {"answer": "accept-all"}},
      {"at": 6, "consentForm": {"answer": "custom", "consentedPurposes": [1]}}
    ],
    "end": 8})");
  const auto skipped = Find(run, "scenario", "step-skipped");
  ASSERT_EQ(skipped.size(), 1u);
  EXPECT_EQ(skipped.front()->fields["step"], "steps[0]");
  EXPECT_NE(skipped.front()->fields["reason"].get<std::string>().find("No consent form"), std::string::npos);
  const auto answered = Find(run, "consent", "form-dismissed");
  ASSERT_EQ(answered.size(), 1u);
  EXPECT_EQ(answered.front()->fields["answer"], "custom");
  EXPECT_EQ(answered.front()->fields["purposes"], "10000000000");
  EXPECT_NEAR(answered.front()->real, 6.0, 0.1);
}

// The memory gate measures at each gated request until the device qualifies, then stays open.
TEST(AdsSimMemoryStep, ADeviceThatGainsMemoryQualifiesAndOneThatLosesItStaysQualified) {
  const RunResult run = RunText(R"({
    "profile": {"android": {"totalMemoryBytes": 4294967296, "availableMemoryBytes": 104857600}},
    "sources": {"configService": {"RemoteJsonValues": {
      "Initial_GearUpTimerWork": {"InitialTimer": false},
      "DelayAds_Work": {"DelayTimer": false}}}},
    "steps": [
      {"at": 4, "call": "User_Current_Level", "args": [5]},
      {"at": 5, "call": "GameOverStart_Interstitial_Ad"},
      {"at": 10, "memory": {"totalBytes": 4294967296, "availableBytes": 1073741824}},
      {"at": 15, "call": "GameOverStart_Interstitial_Ad"},
      {"at": 25, "memory": {"totalBytes": 4294967296, "availableBytes": 52428800}},
      {"at": 30, "call": "GameOverStart_Interstitial_Ad"}
    ],
    "end": 40})");
  ASSERT_EQ(Find(run, "android", "set-memory").size(), 2u);
  // 100 MiB available is below the document's 256: the first request shows nothing.
  const auto measured = Find(run, "android", "memory-info", After(5));
  ASSERT_FALSE(measured.empty());
  EXPECT_EQ(measured.front()->fields["availMem"], 104857600);
  const auto interstitials = Find(run, "max", "revenue", Field("format", "INTER"));
  const std::vector<double> times = Times(interstitials);
  ASSERT_EQ(times.size(), 2u) << ::testing::PrintToString(times);
  EXPECT_GT(times[0], 15);
  EXPECT_LT(times[0], 25);
  EXPECT_GT(times[1], 30);
  // Once qualified the gate does not measure again, so the drop at 25 s is never seen.
  EXPECT_TRUE(Find(run, "android", "memory-info", After(25)).empty());
  EXPECT_EQ(run.final["state"]["gates"]["memory"]["Ram_Ok"], true);
}

TEST(AdsSimClocks, StepsRunOnTheirClockAndTheClocksRunOnAcrossARestart) {
  const ScenarioRead read = ReadScenario(R"({
    "end": 4,
    "steps": [
      {"at": 1, "timeScale": 0.5},
      {"at": 1.5, "clock": "game", "call": "LogCustomEvent", "args": ["at_game_1_5"]},
      {"at": 2.5, "restart": true},
      {"at": 2.5, "call": "LogCustomEvent", "args": ["first_after_restart"]},
      {"at": 3, "call": "LogCustomEvent", "args": ["at_real_3"]}
    ]})",
                                         ".");
  ASSERT_TRUE(read.scenario.has_value());
  RunOptions options;
  options.keepEvents = true;
  options.muteConsole = true;
  const RunResult run = RunScenario(*read.scenario, options);
  const auto design = [&](const char* id) {
    return Find(run, "gameanalytics", "design-event", Field("eventId", id));
  };
  // Game time runs at half speed from 1 s: game 1.5 is real 2.
  ASSERT_EQ(design("at_game_1_5").size(), 1u);
  EXPECT_NEAR(design("at_game_1_5").front()->real, 2.0, 1.0 / 60 + 1e-9);
  // A step due at the restart waits for the new launch's first frame; the new world starts at time scale 1.
  ASSERT_EQ(design("first_after_restart").size(), 1u);
  EXPECT_EQ(design("first_after_restart").front()->launch, 2);
  ASSERT_EQ(design("at_real_3").size(), 1u);
  EXPECT_NEAR(design("at_real_3").front()->real, 3.0, 1e-6);
  EXPECT_NEAR(run.final["end"]["real"].get<double>(), 4.0, 1e-6);
  EXPECT_NEAR(run.final["end"]["game"].get<double>(), 1 + 0.75 + 1.5, 0.05);
  EXPECT_EQ(run.final["end"]["frame"], 240);
}

TEST(AdsSimFrameDone, SeesEveryFrameOnTheRunsClocksAndMarksOnlyTheLastOne) {
  const ScenarioRead read = ReadScenario(R"({"end": 2, "steps": [
      {"at": 0.5, "timeScale": 0.5}, {"at": 1, "restart": true}]})",
                                         ".");
  ASSERT_TRUE(read.scenario.has_value());
  RunOptions options;
  options.muteConsole = true;
  std::vector<FrameInfo> frames;
  // A new world counts its frames from 1 again.
  int launches = 0;
  std::int64_t lastFrame = 0;
  options.frameDone = [&](engine::World& world, const FrameInfo& info) {
    frames.push_back(info);
    if (world.GetTime().FrameCount() <= lastFrame || launches == 0) ++launches;
    lastFrame = world.GetTime().FrameCount();
  };
  const RunResult run = RunScenario(*read.scenario, options);
  ASSERT_EQ(frames.size(), 120u);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_NEAR(frames[i].real, static_cast<double>(i + 1) / 60, 1e-6) << i;
    EXPECT_EQ(frames[i].last, i + 1 == frames.size()) << i;
  }
  // The clocks run on across the restart, as the final state reports them.
  EXPECT_NEAR(frames.back().game, run.final["end"]["game"].get<double>(), 1e-9);
  EXPECT_LT(frames.back().game, frames.back().real - 0.2);
  EXPECT_EQ(launches, 2);
}

TEST(AdsSimRepetition, RepeatsAStepEveryPeriodUntilItsTimeOrCountAndCountsWhatTheEndCutOff) {
  const ScenarioRead read = ReadScenario(R"({
    "end": 6.2,
    "steps": [
      {"at": 1, "every": 1, "until": 4, "call": "LogCustomEvent", "args": ["until"]},
      {"at": 0.5, "every": 2, "count": 3, "call": "LogCustomEvent", "args": ["count"]},
      {"at": 1, "every": 0.5, "until": 100, "count": 3, "call": "LogCustomEvent", "args": ["nearer"]},
      {"at": 1, "clock": "game", "every": 1, "until": 20, "call": "LogCustomEvent", "args": ["cut"]},
      {"at": 0.2, "timeScale": 2}
    ]})",
                                         ".");
  ASSERT_TRUE(read.scenario.has_value()) << read.issues.front().ToString();
  RunOptions options;
  options.keepEvents = true;
  options.muteConsole = true;
  const RunResult run = RunScenario(*read.scenario, options);
  const auto times = [&](const char* id) {
    return Times(Find(run, "gameanalytics", "design-event", Field("eventId", id)));
  };
  const auto near = [](std::vector<double> got, std::vector<double> want) {
    if (got.size() != want.size()) return false;
    for (std::size_t i = 0; i < got.size(); ++i) {
      if (std::abs(got[i] - want[i]) > 1.0 / 60 + 1e-6) return false;
    }
    return true;
  };
  EXPECT_TRUE(near(times("until"), {1, 2, 3, 4})) << ::testing::PrintToString(times("until"));
  EXPECT_TRUE(near(times("count"), {0.5, 2.5, 4.5})) << ::testing::PrintToString(times("count"));
  EXPECT_TRUE(near(times("nearer"), {1, 1.5, 2})) << ::testing::PrintToString(times("nearer"));
  // Game time at twice real speed from 0.2 s: game 1, 2, ... 12 fall at real 0.6, 1.1, ... 6.1.
  EXPECT_EQ(times("cut").size(), 12u);
  const auto steps = Find(run, "scenario", "step", Field("args", nlohmann::json::array({"count"})));
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[2]->fields["occurrence"], 3);
  EXPECT_FALSE(steps[2]->fields.contains("every"));
  EXPECT_EQ(Find(run, "scenario", "end").front()->fields["stepsNotRun"], 8);
}

// The shipped day of play, cut to its first twenty minutes: the repeating timeline drives levels, ads
// and events on their period, and the framework stays clean over many levels.
TEST(AdsSimSoak, TheDayOfPlayRepeatsItsLevelsAdsAndEventsCleanly) {
  Scenario scenario = Load("soak_24h.json");
  ASSERT_EQ(scenario.end, 86400);
  scenario.end = 1200;
  RunOptions options;
  options.muteConsole = true;
  const RunResult run = RunScenario(scenario, options);
  const nlohmann::json& counts = run.final["counts"];
  // One custom event a second and a level every 30 s, each to GameAnalytics.
  EXPECT_EQ(counts["scenario.step"], 1200 + 40 * 7 + 20);
  EXPECT_EQ(run.final["state"]["hub"]["User_Current_Level"], 40);  // one updateLevel per level
  // The delay timer lets every other game-over request through: about one interstitial a minute.
  const std::vector<double>& interstitials = run.stats.InterstitialTimes();
  EXPECT_GE(interstitials.size(), 15u);
  for (std::size_t i = 1; i < interstitials.size(); ++i)
    EXPECT_GE(interstitials[i] - interstitials[i - 1], 29.0);
  EXPECT_EQ(run.stats.ErrorCount(), 0u) << run.stats.Summary("soak");
  EXPECT_EQ(run.stats.WarningCount(), 0u) << run.stats.Summary("soak");
}

TEST(AdsSimOperations, EveryHubOperationRunsByNameInAStartedFramework) {
  nlohmann::json steps = nlohmann::json::array();
  double at = 3;
  for (const Operation& operation : HubOperations()) {
    nlohmann::json args = nlohmann::json::array();
    for (ArgKind kind : operation.args) {
      switch (kind) {
        case ArgKind::kInt:
          args.push_back(2);
          break;
        case ArgKind::kFloat:
          args.push_back(1.5);
          break;
        case ArgKind::kBool:
          args.push_back(true);
          break;
        case ArgKind::kText:
          args.push_back("Admob");
          break;
        case ArgKind::kReward:
          args.push_back("coins");
          break;
      }
    }
    steps.push_back({{"at", at}, {"call", operation.name}, {"args", args}});
    at += 0.25;
  }
  const ScenarioRead read = ReadScenario(nlohmann::json{{"steps", steps}, {"end", at + 20}}.dump(), ".");
  ASSERT_TRUE(read.scenario.has_value()) << read.issues.front().ToString();
  RunOptions options;
  options.keepEvents = true;
  options.muteConsole = true;
  const RunResult run = RunScenario(*read.scenario, options);
  EXPECT_EQ(Find(run, "scenario", "step").size(), HubOperations().size());
  EXPECT_TRUE(Find(run, "scenario", "step-skipped").empty());
  // The catalogue's calls reached the services: a custom event with the text argument, for one.
  EXPECT_FALSE(Find(run, "gameanalytics", "design-event", Field("eventId", "Admob")).empty());
}

TEST(AdsSimClocks, AHugeTimeScaleEndsAndKeepsTheGameClockGoing) {
  // Each frame at 1e6 used to run 800,000 fixed steps, and from some game time on the fixed clock stood
  // still: the run never ended.
  const ScenarioRead read = ReadScenario(R"({
    "end": 2,
    "steps": [
      {"at": 0.5, "timeScale": 1e30},
      {"at": 1e20, "clock": "game", "call": "LogCustomEvent", "args": ["far_in_game_time"]},
      {"at": 1, "timeScale": 1e6},
      {"at": 1.5, "timeScale": 1}
    ]})",
                                         ".");
  ASSERT_TRUE(read.scenario.has_value()) << read.issues.front().ToString();
  RunOptions options;
  options.keepEvents = true;
  options.muteConsole = true;
  const RunResult run = RunScenario(*read.scenario, options);
  EXPECT_EQ(Find(run, "gameanalytics", "design-event", Field("eventId", "far_in_game_time")).size(), 1u);
  EXPECT_EQ(run.final["end"]["frame"], 120);
  EXPECT_GT(run.final["end"]["game"].get<double>(), 1e20);
}

TEST(TraceLine, IsValidUtf8WhateverTheTextsHold) {
  TraceEvent event;
  event.source = "log";
  event.kind = "error";
  event.fields = {{"message", "store: cannot use /tmp/\xff\xfe/prefs.sqlite"}};
  const nlohmann::json line = nlohmann::json::parse(event.ToLine());
  EXPECT_EQ(line["fields"]["message"], "store: cannot use /tmp/\xEF\xBF\xBD\xEF\xBF\xBD/prefs.sqlite");
  EXPECT_EQ(line["utf8Replaced"], true);

  event.fields = {{"message", "caf\xc3\xa9"}};
  EXPECT_FALSE(nlohmann::json::parse(event.ToLine()).contains("utf8Replaced"));
}

}  // namespace
}  // namespace lancer::sim
