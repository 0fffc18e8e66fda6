/*
 * Exercises the MAX ad controller inside a simulated app. Each test builds a fresh world with
 * StartRun, moves its clock forward with Run, calls the controller's public methods, and then
 * compares three kinds of evidence: records kept by the service recorder, log entries, and public
 * state on the controllers and the hub. Ad events arrive in later frames, so a test must let time
 * pass between a call and the check of its outcome, and must get beyond MAX's start before showing
 * an ad. The parameterised suites run one body over a table of cases whose fields hold both the
 * set-up and the expected result.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/framework_world.h"
#include "ads/networks/ad_network_settings.h"
#include "ads/networks/interstitial_ad_handler.h"
#include "ads/networks/thread_dispatcher.h"
#include "platform/engine/game_object.h"
#include "platform/render/text.h"
#include "platform/services/max_sdk.h"
#include "services/currency_manager.h"

namespace lancer::ads {
namespace {

using nlohmann::json;
using services::MaxAdFormat;
using services::ServiceRecord;
using testing::FrameworkWorld;

// MAX's handlers run in the frame after the SDK raised their event, so what they schedule starts one
// frame (1/60 s) late.
constexpr double kFrameSlack = 0.02;

// A run whose configuration service delivers the shipped document with `document` merged over it (debug
// logs on), and whose services follow `services`.
std::unique_ptr<FrameworkWorld> StartRun(const json& document = json::object(),
                                         const json& services = json::object(),
                                         std::function<void(RemoteValues&)> configure = {}) {
  // Debug logs are on by default because many checks read the log. The patch comes second, so a
  // test's value wins over this one; by JSON merge-patch rules nested objects merge key by key,
  // and a null value removes its key.
  json remote = {{"Other_Varibles", {{"ShowDebugLogs", true}}}};
  if (!document.is_null()) remote.merge_patch(document);
  // The remote document travels as a string inside the profile: it is dumped once here as the
  // payload, and the profile around it is dumped again below.
  json profile = {{"configService",
                   {{"payloadSource", "inline"}, {"payload", json{{"RemoteJsonValues", remote}}.dump()}}}};
  // Merging key by key lets a test pass only its "max" or "admob" section and keep the inline
  // configuration service set up above.
  if (!services.is_null()) profile.merge_patch(services);
  // The dispatcher is reached through static calls and so is not tied to one world. It is emptied
  // before the new world exists, so that work queued by an earlier test cannot run in this one.
  ThreadDispatcher::Clear();
  return std::make_unique<FrameworkWorld>(profile.dump(), std::filesystem::path{}, std::move(configure));
}

// Runs until MAX has initialised and created its formats (configuration ~0.55 s, SDK start 0.5 s).
void RunPastMaxStart(FrameworkWorld& run) {
  run.Run(1.2);
  // A failed ASSERT returns from this helper only, not from the calling test, which then carries
  // on; the description printed here is the first place to look when later checks fail as well.
  ASSERT_GE(run.TimeOf("max", "initialized"), 0) << run.Describe("max");
}

// Returns the matching records in the recorder's order, which lets callers pair the nth load with
// the nth failure. A record without a "format" field reads as an empty string and is skipped, so
// it does not throw.
std::vector<ServiceRecord> MaxRecords(FrameworkWorld& run, const std::string& kind,
                                      const std::string& format) {
  std::vector<ServiceRecord> found;
  for (const ServiceRecord& record : run.Services().Recorder().Find("max", kind)) {
    if (record.fields.value("format", "") == format) found.push_back(record);
  }
  return found;
}

// Looks among info-level entries only. It answers whether a line occurred, not how often; tests
// that need a count walk the entries themselves.
bool Logged(FrameworkWorld& run, const std::string& text) {
  return run.Log().Contains(log::Level::kInfo, text);
}

// ---- Start-up ----

TEST(MaxStartUp, StartsOnceTellsMaxTheSdkKeyAndTestDeviceAndCreatesTheFormatsWithoutLoggingSecrets) {
  // Test ads are switched on through the configure callback, before the run starts, because the
  // test-device registration checked below belongs to the start-up itself.
  auto run = StartRun({}, {}, [](RemoteValues& hub) { hub.TestAds = true; });
  RunPastMaxStart(*run);
  // A second initialisation must do nothing but log. The checks for exactly one key, one device
  // registration and one "initialize" record, all made after this call, would fail if it started
  // the SDK again.
  run->Max().InitializeAppLovin();
  run->Run(0.1);

  // If the settings are returned by value, binding this reference to a member keeps the whole
  // temporary alive until the test ends, so the key stays valid for the searches below.
  const std::string& key = BuildAdNetworkSettings().max.sdkKey;
  const auto keys = run->Services().Recorder().Find("max", "set-sdk-key");
  ASSERT_EQ(keys.size(), 1u);
  // Only the key's length can be compared: the record holds no key text, and the last loop of this
  // test insists on that.
  EXPECT_EQ(keys[0].fields["length"], key.size());
  ASSERT_EQ(run->Services().Recorder().Find("max", "test-devices").size(), 1u);
  EXPECT_EQ(run->Services().Recorder().Find("max", "test-devices")[0].fields["count"], 1);
  EXPECT_EQ(run->Services().Recorder().Find("max", "initialize").size(), 1u);
  EXPECT_TRUE(Logged(*run, "MAX SDK Already Initialized"));

  // Picks out the start-up lines by prefix so that unrelated log lines in between do not matter.
  // ElementsAre then fixes both order and number, so a repeated "Started" line fails too.
  std::vector<std::string> startLines;
  for (const log::Entry& entry : run->Log().Entries()) {
    if (entry.message.starts_with("MAX SDK") || entry.message.starts_with("MAX calling"))
      startLines.push_back(entry.message);
  }
  EXPECT_THAT(startLines,
              ::testing::ElementsAre("MAX SDK Initializing Started", "MAX SDK Initialized",
                                     "MAX calling All Ads Started", "MAX calling All Ads Finished",
                                     "MAX SDK Already Initialized"));

  services::MaxSdk& sdk = run->Services().Max();
  const auto banner = sdk.AdView(run->Max().BannerAdUnitId);
  ASSERT_TRUE(banner);
  EXPECT_EQ(banner->position, services::MaxAdViewPosition::kBottomCenter);
  // Creating the banner does not show it: it exists at its position but stays hidden until
  // Show_MAX_Banner is called.
  EXPECT_FALSE(banner->visible);
  ASSERT_TRUE(sdk.AdView(run->Max().MRecAdUnitId));
  EXPECT_EQ(sdk.AdView(run->Max().MRecAdUnitId)->position, services::MaxAdViewPosition::kTopLeft);
  EXPECT_EQ(MaxRecords(*run, "load", "INTER").size(), 1u);
  EXPECT_EQ(MaxRecords(*run, "load", "REWARDED").size(), 1u);
  // App open is the exception among the full-screen formats: nothing is loaded at start-up, and
  // its first request does the loading.
  EXPECT_TRUE(MaxRecords(*run, "load", "APPOPEN").empty());

  const std::string advertisingId = *run->Services().Profile().android.advertisingId;
  for (const log::Entry& entry : run->Log().Entries()) {
    EXPECT_EQ(entry.message.find(key), std::string::npos) << entry.message;
    EXPECT_EQ(entry.message.find(advertisingId), std::string::npos) << entry.message;
  }
  // The two secrets have different scopes. The SDK key must be missing from the records of all
  // services, the advertising id only from those of MAX, while neither may appear in the log.
  for (const ServiceRecord& record : run->Services().Recorder().Records()) {
    EXPECT_EQ(record.fields.dump().find(key), std::string::npos) << record.kind;
    if (record.service == "max") {
      EXPECT_EQ(record.fields.dump().find(advertisingId), std::string::npos) << record.kind;
    }
  }
}

// ---- Retries ----

struct RetryFormat {
  const char* name;
  const char* profileSection;
  const char* format;
  // A pointer to member lets the shared test body read the retry counter that belongs to the
  // format under test.
  std::int32_t MaxMediationController::*attempts;
  // GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
  // failure messages instead of its raw bytes. The other case structs do the same.
  friend void PrintTo(const RetryFormat& c, std::ostream* os) { *os << c.name; }
};

class MaxRetry : public ::testing::TestWithParam<RetryFormat> {};

TEST_P(MaxRetry, FailedLoadsAreRetriedAfterDoublingDelaysCappedAt64Seconds) {
  const RetryFormat& c = GetParam();
  // With a fill rate of zero no load succeeds, so nothing resets the schedule during the run.
  auto run = StartRun({}, {{"max", {{c.profileSection, {{"fillRate", 0.0}}}}}});
  // The seven delays add up to 2 + 4 + 8 + 16 + 32 + 64 + 64 = 190 s. The other 15 s cover the
  // start of MAX, about 1 s, and the time the loads take to fail. A shorter run could miss the
  // eighth load that the last delay needs.
  run->Run(205);
  const auto failures = MaxRecords(*run, "load-failed", c.format);
  const auto loads = MaxRecords(*run, "load", c.format);
  ASSERT_GE(failures.size(), 7u);
  ASSERT_GE(loads.size(), 8u);
  const double expected[] = {2, 4, 8, 16, 32, 64, 64};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    // The first load has no failure before it, so failure i is answered by load i + 1. For i = 0
    // that is the second load, due 2 s after the first failure; for i = 6 it is the eighth, due
    // after 64 s.
    const double delay = loads[i + 1].realTime - failures[i].realTime;
    EXPECT_NEAR(delay, expected[i], kFrameSlack) << "after failure " << i + 1;
  }
  // The cap applies to the delay, not to the counter: after the seventh failure the wait is still
  // 64 s, but the attempt count has gone on to 7.
  EXPECT_EQ(run->Max().*c.attempts, static_cast<std::int32_t>(failures.size()));
  EXPECT_TRUE(Logged(*run, std::string("failed to load with error code: NoFill")));
}

// The last argument turns each case's name into the test's suffix, so names must be unique within
// a list and use only characters GoogleTest accepts, such as letters and digits.
INSTANTIATE_TEST_SUITE_P(Formats, MaxRetry,
                         ::testing::Values(RetryFormat{"Interstitial", "interstitial", "INTER",
                                                       &MaxMediationController::interstitialRetryAttempt},
                                           RetryFormat{"Rewarded", "rewarded", "REWARDED",
                                                       &MaxMediationController::rewardedRetryAttempt}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(MaxRetryReset, ASuccessfulLoadStartsTheScheduleAgainFromTwoSeconds) {
  // Half the loads fill; every filled interstitial is shown at once, so loading goes on all run long.
  auto run = StartRun({{"DelayAds_Work", {{"DelayTimer", false}}}},
                      {{"max", {{"interstitial", {{"fillRate", 0.5}, {"displaySeconds", 0.1}}}}}});
  RunPastMaxStart(*run);
  const std::string unit = run->Max().InterstitialAdUnitId;
  // 60 * 90 = 5400 frames of 1/60 s make 90 s of simulated time. Going frame by frame shows an ad
  // as soon as it is ready, and the readiness check keeps the not-ready path out of this test.
  for (int frame = 0; frame < 60 * 90; ++frame) {
    if (run->Services().Max().IsAdReady(unit)) run->Max().ShowInterstitial();
    run->Run(1.0 / 60);
  }
  // Replays the records as a small state machine. Two failures in a row expect waits of 2 s and
  // then 4 s; a "loaded" record sets the count back to 0, so the next failure expects 2 s again.
  int consecutive = 0;
  int failuresAfterASuccess = 0;
  bool succeeded = false;
  // Set only between a failure and the load that answers it. Loads that follow a shown ad find it
  // empty and are not measured as retries.
  std::optional<double> failedAt;
  for (const ServiceRecord& record : run->Services().Recorder().Records()) {
    if (record.service != "max" || record.fields.value("format", "") != "INTER") continue;
    if (record.kind == "loaded") {
      consecutive = 0;
      succeeded = true;
    } else if (record.kind == "load-failed") {
      ++consecutive;
      // Failures before the first success would wait 2 s anyway and prove nothing about a reset,
      // so only the first failure following a success is counted.
      if (consecutive == 1 && succeeded) ++failuresAfterASuccess;
      failedAt = record.realTime;
    } else if (record.kind == "load" && failedAt) {
      // The exponent stops at 6: one failure gives 2 s, six give 64 s, and nine still give 64 s.
      EXPECT_NEAR(record.realTime - *failedAt, std::pow(2.0, std::min(6, consecutive)), kFrameSlack)
          << "after " << consecutive << " failures";
      failedAt.reset();
    }
  }
  // The fill is left to chance, so this guards against a run in which the reset hardly occurred
  // and the checks in the loop passed without testing it.
  EXPECT_GE(failuresAfterASuccess, 2) << run->Describe("max");
}

// ---- Banner ----

TEST(MaxBanner, EveryLoadAndRefreshDestroysALoadedAdmobBanner) {
  // The latency opens a window for AdMob. MAX creates its banner at about 1.05 s and has it loaded
  // at about 2.55 s, so an AdMob banner requested at 1 s is up by 2 s, before MAX's arrives.
  auto run = StartRun({}, {{"max", {{"banner", {{"loadLatencySeconds", 1.5}, {"refreshSeconds", 4}}}}}});
  run->Run(1.0);
  GoogleAdMobController& admob = run->Admob();
  admob.RequestBannerAd(services::AdSize::Banner(), services::AdPosition::kBottom);
  run->Run(1.0);
  ASSERT_TRUE(admob.isAdmobBannerLoaded) << run->Describe("admob");
  EXPECT_FALSE(run->Max().BannerLoaded);
  run->Run(1.0);  // the MAX banner's first load
  EXPECT_TRUE(run->Max().BannerLoaded);
  EXPECT_FALSE(admob.isAdmobBannerLoaded);
  EXPECT_TRUE(Logged(*run, "MAX Banner ad loaded"));

  // A second AdMob banner shows that a refresh acts like the first load. It is requested at about
  // 3 s, and the longer run below gives the 4 s refresh time to come round.
  admob.RequestBannerAd(services::AdSize::Banner(), services::AdPosition::kBottom);
  run->Run(1.0);
  ASSERT_TRUE(admob.isAdmobBannerLoaded);
  run->Run(5.0);  // a refresh of the MAX banner
  EXPECT_FALSE(admob.isAdmobBannerLoaded);
  EXPECT_GE(MaxRecords(*run, "loaded", "BANNER").size(), 2u);
}

TEST(MaxBanner, AFailedLoadClearsBannerLoaded) {
  auto run = StartRun({}, {{"max", {{"banner", {{"fillRate", 0.0}}}}}});
  // Set by hand because the flag is false before a first load; without this the final check would
  // pass even if the failure handler did nothing.
  run->Max().BannerLoaded = true;
  run->Run(2.0);
  EXPECT_FALSE(run->Max().BannerLoaded);
  EXPECT_TRUE(Logged(*run, "MAX Banner ad failed to load with error code: NoFill"));
}

class MaxBannerPosition : public ::testing::TestWithParam<int> {};

TEST_P(MaxBannerPosition, IsAdaptiveOnlyAtTopAndBottomCentre) {
  // The same integer serves as the game's position and as the SDK's, and the comparison of the two
  // below relies on both enums numbering the positions alike.
  const auto position = static_cast<MRECBannerPosition>(GetParam());
  auto run = StartRun();
  RunPastMaxStart(*run);
  run->Max().Show_MAX_Banner(position);
  const auto banner = run->Services().Max().AdView(run->Max().BannerAdUnitId);
  ASSERT_TRUE(banner);
  EXPECT_EQ(static_cast<int>(banner->position), GetParam());
  EXPECT_TRUE(banner->visible);
  EXPECT_TRUE(run->Max().isBannerShowing);
  const bool centred =
      position == MRECBannerPosition::TopCenter || position == MRECBannerPosition::BottomCenter;
  // Away from the two centred positions the parameter must be absent altogether, not present with
  // the value "false".
  EXPECT_EQ(banner->extraParameters.count("adaptive_banner"), centred ? 1u : 0u);
  if (centred) {
    EXPECT_EQ(banner->extraParameters.at("adaptive_banner"), "true");
  }

  run->Max().Hide_MAX_Banner();
  EXPECT_FALSE(run->Services().Max().AdView(run->Max().BannerAdUnitId)->visible);
  EXPECT_FALSE(run->Max().isBannerShowing);
}

// The upper bound of Range is exclusive, so this covers positions 0 to 8.
INSTANTIATE_TEST_SUITE_P(AllPositions, MaxBannerPosition, ::testing::Range(0, 9));

// ---- Interstitial ----

struct InterstitialCase {
  const char* name;
  bool failOver;
  // The delay gate: true means the timer has run out and an interstitial is allowed.
  bool showAdNow;
  // A direct call gets past a closed gate without arming or resetting the timer.
  bool directCall;
  bool admobShows;  // AdMob's interstitial is shown through the fail-over
  // Stands for three effects together: ShowAdNow and Direct_Interstitial_Call become false and the
  // timer returns to 0. When false, all three keep the values the test set.
  bool timerReset;
  friend void PrintTo(const InterstitialCase& c, std::ostream* os) { *os << c.name; }
};

class MaxInterstitialNotReady : public ::testing::TestWithParam<InterstitialCase> {};

TEST_P(MaxInterstitialNotReady, FailsOverOnlyWhenAllowedAndResetsAnArmedDelayTimer) {
  const InterstitialCase& c = GetParam();
  auto run = StartRun({{"FailOver_Controls", {{"Show_Intersitial_FailOver_Ads", c.failOver}}},
                       {"DelayAds_Work", {{"DelayTimer", true}}}},
                      {{"max", {{"interstitial", {{"fillRate", 0.0}}}}}});
  run->Run(3.0);  // AdMob's interstitial has loaded, MAX's first load has failed
  RemoteValues& hub = run->Hub();
  hub.ShowAdNow = c.showAdNow;
  hub.Direct_Interstitial_Call = c.directCall;
  // A value other than zero makes a reset visible: 0 afterwards means the timer was restarted, 5
  // means it was left alone.
  hub.currentTimeDelayAdTimer = 5;
  const auto& recorder = run->Services().Recorder();
  const std::size_t maxLoads = MaxRecords(*run, "load", "INTER").size();
  const std::size_t admobLoads = recorder.Find("admob", "load").size();

  run->Max().ShowInterstitial();

  // Asking for an interstitial that is not ready starts no extra load; fetching the next one stays
  // with the retry schedule.
  EXPECT_EQ(MaxRecords(*run, "load", "INTER").size(), maxLoads);
  EXPECT_TRUE(recorder.Find("max", "show").empty());
  EXPECT_EQ(!recorder.Find("admob", "show").empty(), c.admobShows) << run->Describe("admob");
  // Without a fail-over AdMob must be left entirely alone, so not even a load may be added.
  if (!c.admobShows) {
    EXPECT_EQ(recorder.Find("admob", "load").size(), admobLoads);
  }
  EXPECT_EQ(Logged(*run, "MAX Interstitial Ad not ready. Showing Fail Over Ad"), c.admobShows);
  EXPECT_EQ(hub.ShowAdNow, c.timerReset ? false : c.showAdNow);
  EXPECT_EQ(hub.currentTimeDelayAdTimer, c.timerReset ? 0.0f : 5.0f);
  EXPECT_EQ(hub.Direct_Interstitial_Call, c.timerReset ? false : c.directCall);
}

// FailOverOff and FailOverOn differ only in the switch, yet both reset the timer: the reset
// depends on the open gate, not on an ad having appeared. The last two cases keep the gate closed
// and leave the timer at 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, MaxInterstitialNotReady,
    ::testing::Values(InterstitialCase{"FailOverOff", false, true, false, false, true},
                      InterstitialCase{"FailOverOn", true, true, false, true, true},
                      InterstitialCase{"DelayGateClosed", true, false, false, false, false},
                      InterstitialCase{"DirectCallPassesTheClosedGate", false, false, true, false, false}),
    [](const auto& test) { return std::string(test.param.name); });

struct DisplayFailure {
  const char* name;
  const char* profileSection;
  const char* format;
  const char* logLine;
  // A plain function pointer is enough because the lambdas in the table capture nothing.
  void (*show)(MaxMediationController&);
  friend void PrintTo(const DisplayFailure& c, std::ostream* os) { *os << c.name; }
};

class MaxDisplayFailure : public ::testing::TestWithParam<DisplayFailure> {};

TEST_P(MaxDisplayFailure, LogsTheCodeLoadsANewAdAndLeavesShowingAdSet) {
  const DisplayFailure& c = GetParam();
  auto run = StartRun({{"DelayAds_Work", {{"DelayTimer", false}}}},
                      {{"max", {{c.profileSection, {{"showError", "renderer crashed"}}}}}});
  run->Run(3.0);
  const std::size_t loads = MaxRecords(*run, "load", c.format).size();
  c.show(run->Max());
  run->Run(0.1);
  EXPECT_TRUE(Logged(*run, c.logLine));
  // A display failure is replaced within 0.1 s, unlike a failed load, whose first retry waits 2 s.
  EXPECT_EQ(MaxRecords(*run, "load", c.format).size(), loads + 1);
  EXPECT_TRUE(run->Admob().ShowingAd);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, MaxDisplayFailure,
    ::testing::Values(DisplayFailure{"Interstitial", "interstitial", "INTER",
                                     "MAX Interstitial failed to display with error code: AdDisplayFailed",
                                     [](MaxMediationController& max) { max.ShowInterstitial(); }},
                      DisplayFailure{"Rewarded", "rewarded", "REWARDED",
                                     "MAX Rewarded ad failed to display with error code: AdDisplayFailed",
                                     [](MaxMediationController& max) { max.ShowRewardedAd([] {}); }}),
    [](const auto& test) { return std::string(test.param.name); });

// ---- App open ----

TEST(MaxAppOpen, TheFirstRequestLoadsAndALaterOneShows) {
  auto run = StartRun();
  RunPastMaxStart(*run);
  // Raised by hand so that the first request, which only loads, can be seen to lower it again.
  run->Admob().ShowingAd = true;
  run->Hub().AppOpen_PlacementName = "Splash_AppOpen";
  run->Max().Show_MAX_AppOpenAd();
  run->Run(0.05);
  EXPECT_FALSE(run->Admob().ShowingAd);
  EXPECT_EQ(MaxRecords(*run, "load", "APPOPEN").size(), 1u);
  EXPECT_TRUE(MaxRecords(*run, "show", "APPOPEN").empty());

  // Gives the load started by the first request time to finish; the second call then finds an ad
  // ready and shows it.
  run->Run(1.0);
  run->Max().Show_MAX_AppOpenAd();
  run->Run(0.05);
  EXPECT_EQ(MaxRecords(*run, "show", "APPOPEN").size(), 1u);
  EXPECT_TRUE(run->Admob().ShowingAd);
  EXPECT_TRUE(Logged(*run, "Calling MAX App Open"));
  bool placementEvent = false;
  for (const ServiceRecord& record : run->Services().Recorder().Find("appmetrica", "report-event")) {
    // The JSON is compared as text, so the key, the value and the compact spacing must all match.
    placementEvent = placementEvent || record.fields.value("json", "") == R"({"AppOpen":"Splash_AppOpen"})";
  }
  EXPECT_TRUE(placementEvent);

  run->Run(6.0);  // shown for 5 s, then hidden: the flag clears and the next ad loads
  EXPECT_FALSE(run->Admob().ShowingAd);
  EXPECT_EQ(MaxRecords(*run, "load", "APPOPEN").size(), 2u);
}

// An ad is shown on resume only if the type is "MAX", the status is on, no other ad is showing and
// the ad unit is set. Each case after the first breaks exactly one of these conditions.
struct ResumeCase {
  const char* name;
  const char* adType;
  bool adStatus;
  bool showingAd;
  bool emptyUnit;
  bool shows;
  friend void PrintTo(const ResumeCase& c, std::ostream* os) { *os << c.name; }
};

class MaxResume : public ::testing::TestWithParam<ResumeCase> {};

TEST_P(MaxResume, ShowsTheMaxAppOpenAdWhenTheDocumentSaysSoWhateverTheGlobalSwitch) {
  const ResumeCase& c = GetParam();
  // The global app-open switch is off in all cases, including the one that expects an ad, which
  // shows that it does not govern this path.
  auto run = StartRun({{"Main_Control_Switch", {{"All_AppOpen_Status", false}}},
                       {"AppOpen", {{"OnPause_AppOpen", {{"AdStatus", c.adStatus}, {"AdType", c.adType}}}}}});
  RunPastMaxStart(*run);
  run->Max().Show_MAX_AppOpenAd();  // the first request only loads
  run->Run(1.0);
  // Emptied only after the ad has loaded, so the missing unit is the one thing left that can stop
  // the show.
  if (c.emptyUnit) run->Max().AppOpenAdUnitId.clear();
  // Must follow the loading request above, because a request that only loads clears this flag and
  // would undo the case's setting.
  run->Admob().ShowingAd = c.showingAd;

  run->World().SetApplicationPaused(true);
  run->Run(0.1);
  run->World().SetApplicationPaused(false);
  run->Run(0.1);

  EXPECT_EQ(MaxRecords(*run, "show", "APPOPEN").size(), c.shows ? 1u : 0u) << run->Describe("max");
  EXPECT_EQ(Logged(*run, "MAX AppOpen Ad Unit is Null"), c.emptyUnit);
}

INSTANTIATE_TEST_SUITE_P(Cases, MaxResume,
                         ::testing::Values(ResumeCase{"Max", "MAX", true, false, false, true},
                                           ResumeCase{"Admob", "Admob", true, false, false, false},
                                           ResumeCase{"Off", "MAX", false, false, false, false},
                                           ResumeCase{"AdOnScreen", "MAX", true, true, false, false},
                                           ResumeCase{"NoAdUnit", "MAX", true, false, true, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(MaxResume, TheStartUpSceneLoadedAgainLeavesOneControllerThatShowsAndReportsOnce) {
  auto run = StartRun({{"AppOpen", {{"OnPause_AppOpen", {{"AdStatus", true}, {"AdType", "MAX"}}}}}});
  RunPastMaxStart(*run);
  MaxMediationController* controller = &run->Max();
  run->Max().Show_MAX_AppOpenAd();  // the first request only loads
  run->Run(1.0);
  run->World().LoadScene("Splash");
  run->Run(2.0);
  // The controller must survive the reload as the same object. A replacement, or a second one
  // still subscribed to the SDK's events, could show or report twice.
  ASSERT_EQ(&run->Max(), controller);
  // Drops the lines from start-up and the reload, so the counts below cover a single pause and
  // resume.
  run->Log().Clear();

  run->World().SetApplicationPaused(true);
  run->Run(0.1);
  run->World().SetApplicationPaused(false);
  run->Run(0.5);

  int calls = 0;
  int revenues = 0;
  for (const log::Entry& entry : run->Log().Entries()) {
    calls += entry.message == "Calling MAX App Open" ? 1 : 0;
    revenues += entry.message == "MAX AppOpen ad revenue paid" ? 1 : 0;
  }
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(revenues, 1) << run->Describe("max");
}

// ---- Revenue ----

struct RevenueCase {
  const char* name;
  const char* format;  // MAX's text
  // Selects the hub's placement field for this format, so that one test body can change it between
  // show and payment.
  std::string RemoteValues::*placementField;
  const char* placementEventKey;  // null: the event goes at show time only
  const char* appMetricaType;
  void (*show)(FrameworkWorld&);
  bool firstRequestLoads;  // app open: no ad is loaded before the first request
  friend void PrintTo(const RevenueCase& c, std::ostream* os) { *os << c.name; }
};

class MaxRevenue : public ::testing::TestWithParam<RevenueCase> {};

TEST_P(MaxRevenue, GoesToFirebaseTwiceThenAdjustThenAppMetricaWithThePlacementOfTheMoment) {
  const RevenueCase& c = GetParam();
  auto run = StartRun({{"DelayAds_Work", {{"DelayTimer", false}}}});
  run->Run(3.0);  // every MAX format has loaded
  if (c.firstRequestLoads) {
    c.show(*run);
    run->Run(1.0);
  }
  // The placement is "Before" when the ad is shown and "Level_End" by the time the revenue
  // arrives. Reports carrying the latter prove that the name is read at payment, not remembered
  // from the show.
  run->Hub().*c.placementField = "Before";
  engine::GameObject* panel = InterstitialAdHandler::Instance->InterBreakPanel.Get();
  // Opened by the test itself, so the final check can tell which format's revenue closes it.
  panel->SetActive(true);
  c.show(*run);
  run->Hub().*c.placementField = "Level_End";
  run->Run(0.1);

  const std::vector<ServiceRecord> records = run->Services().Recorder().Records();
  // Starting at the revenue record leaves out events sent at show time, which still carry
  // "Before". The kind is tested before the format because a const json object must already hold
  // the key that is indexed.
  auto paid = std::find_if(records.begin(), records.end(), [&](const ServiceRecord& record) {
    return record.service == "max" && record.kind == "revenue" && record.fields["format"] == c.format;
  });
  ASSERT_NE(paid, records.end()) << run->Describe("max");
  std::vector<std::string> reports;
  std::vector<json> firebase;
  // Everything reported from here to the end is collected, so the run stops 0.1 s after the show;
  // a longer one could let in reports from other ads and break the exact comparison.
  for (auto record = paid; record != records.end(); ++record) {
    if (record->service == "firebase" && record->kind == "log-event") {
      reports.push_back("firebase " + record->fields["name"].get<std::string>());
      firebase.push_back(record->fields["params"]);
    } else if (record->service == "adjust" && record->kind == "ad-revenue") {
      reports.push_back("adjust");
      EXPECT_EQ(record->fields["source"], "applovin_max_sdk");
      EXPECT_EQ(record->fields["unit"],
                std::string(c.format) + "_" + paid->fields["adUnitId"].get<std::string>());
    } else if (record->service == "appmetrica" && record->kind == "report-event") {
      reports.push_back("appmetrica " + record->fields.value("json", ""));
    } else if (record->service == "appmetrica" && record->kind == "ad-revenue") {
      reports.push_back("appmetrica revenue");
      // The revenue report carries the placement in lower case, "level_end", while the placement
      // event keeps the original "Level_End".
      EXPECT_EQ(record->fields["adPlacementName"], "level_end");
      EXPECT_EQ(record->fields["adType"], c.appMetricaType);
    }
  }
  std::vector<std::string> expected = {"firebase ad_impression", "firebase paid_ad_impression", "adjust"};
  // Formats with a key send their placement event between the Adjust and AppMetrica revenue
  // reports; for the interstitial and rewarded ads nothing may appear there.
  if (c.placementEventKey)
    expected.push_back("appmetrica " + json{{c.placementEventKey, "Level_End"}}.dump());
  expected.push_back("appmetrica revenue");
  EXPECT_EQ(reports, expected);

  ASSERT_EQ(firebase.size(), 2u);
  // The two Firebase events differ in name only; their parameters must agree in content and order.
  EXPECT_EQ(firebase[0], firebase[1]);
  std::vector<std::string> keys;
  for (const json& parameter : firebase[0]) keys.push_back(parameter["key"]);
  EXPECT_THAT(keys, ::testing::ElementsAre("ad_platform", "ad_source", "ad_unit_name", "ad_format", "value",
                                           "currency"));
  // The indexes below rely on the key order just checked: 0 is the platform, 3 the format, 4 the
  // value and 5 the currency.
  EXPECT_EQ(firebase[0][0]["value"], "AppLovin");
  EXPECT_EQ(firebase[0][3]["value"], c.format);
  EXPECT_EQ(firebase[0][4]["type"], "double");
  EXPECT_EQ(firebase[0][5]["value"], "USD");
  // Only the interstitial's revenue takes its loading panel down.
  EXPECT_EQ(panel->ActiveSelf(), std::string(c.format) != "INTER");
}

INSTANTIATE_TEST_SUITE_P(
    Formats, MaxRevenue,
    ::testing::Values(
        RevenueCase{"Banner", "BANNER", &RemoteValues::Banner_PlacementName, "Max_Banner", "BANNER",
                    [](FrameworkWorld& run) { run.Max().Show_MAX_Banner(MRECBannerPosition::BottomCenter); },
                    false},
        RevenueCase{"MRec", "MREC", &RemoteValues::SquareBanner_PlacementName, "Max_MREC", "MREC",
                    [](FrameworkWorld& run) { run.Max().ShowMaxSqaureBanner(MRECBannerPosition::Centered); },
                    false},
        RevenueCase{"Interstitial", "INTER", &RemoteValues::Intersitital_PlacementName, nullptr,
                    "INTERSTITIAL", [](FrameworkWorld& run) { run.Max().ShowInterstitial(); }, false},
        RevenueCase{"Rewarded", "REWARDED", &RemoteValues::Rewarded_PlacementName, nullptr, "REWARDED",
                    [](FrameworkWorld& run) { run.Max().ShowRewardedAd([] {}); }, false},
        RevenueCase{"AppOpen", "APPOPEN", &RemoteValues::AppOpen_PlacementName, "AppOpen", "OTHER",
                    [](FrameworkWorld& run) { run.Max().Show_MAX_AppOpenAd(); }, true}),
    [](const auto& test) { return std::string(test.param.name); });

// ---- Rewarded ----

struct RewardedCase {
  const char* name;
  bool failOver;
  friend void PrintTo(const RewardedCase& c, std::ostream* os) { *os << c.name; }
};

class MaxRewardedNotReady : public ::testing::TestWithParam<RewardedCase> {};

TEST_P(MaxRewardedNotReady, LoadsAndFailsOverWithTheSameActionWhichAdmobGrantsOnceOnItsPaidEvent) {
  const RewardedCase& c = GetParam();
  auto run = StartRun(
      {{"FailOver_Controls", {{"Show_Rewarded_FailOver_Ads", c.failOver}}}},
      {{"max", {{"rewarded", {{"fillRate", 0.0}}}}}, {"admob", {{"rewarded", {{"displaySeconds", 0.5}}}}}});
  run->Run(3.0);  // AdMob's rewarded ad is ready; MAX's first load failed and waits 2 s for its retry
  // Makes the FailOverOff case meaningful: AdMob has an ad to offer, so only the switch can hold
  // it back.
  ASSERT_TRUE(run->Admob().CanShowRewardedAd()) << run->Describe("admob");
  // Exactly one failure means the controller is still in its 2 s wait. The extra load counted
  // below, read without running another frame, therefore comes from the call itself and not from
  // the retry.
  ASSERT_EQ(MaxRecords(*run, "load-failed", "REWARDED").size(), 1u);
  int granted = 0;
  const std::size_t maxLoads = MaxRecords(*run, "load", "REWARDED").size();
  run->Max().ShowRewardedAd([&granted] { ++granted; });
  EXPECT_EQ(MaxRecords(*run, "load", "REWARDED").size(), maxLoads + 1);
  EXPECT_EQ(run->Admob().ShowingAd, c.failOver);
  EXPECT_EQ(Logged(*run, "MAX Rewarded Ad not ready. Showing Rewarded Fail Over"), c.failOver);
  // Long enough for AdMob's 0.5 s display to end, so a second grant at closing would show up in
  // the count.
  run->Run(3.0);
  EXPECT_EQ(granted, c.failOver ? 1 : 0) << run->Describe("admob");
  EXPECT_EQ(run->Services().Recorder().Find("admob", "show").empty(), !c.failOver);
}

INSTANTIATE_TEST_SUITE_P(Cases, MaxRewardedNotReady,
                         ::testing::Values(RewardedCase{"FailOverOn", true},
                                           RewardedCase{"FailOverOff", false}),
                         [](const auto& test) { return std::string(test.param.name); });

// ---- Coins ----

struct CoinCase {
  const char* name;
  void (*ask)(FrameworkWorld&);
  json services;
  // Each granted reward adds 10, so two successful asks give 20.
  int coins;       // after two asks
  // Stays 0 in the AdMob cases although coins are earned, because it counts only the reward lines
  // logged for MAX.
  int maxRewards;  // rewards MAX granted
  friend void PrintTo(const CoinCase& c, std::ostream* os) { *os << c.name; }
};

class CoinTestCalls : public ::testing::TestWithParam<CoinCase> {};

TEST_P(CoinTestCalls, AddTenCoinsPerGrantedRewardAndNothingOtherwise) {
  const CoinCase& c = GetParam();
  // With the fail-over off, AdMob cannot step in for MAX, so the coins can be traced to the
  // network that was asked.
  auto run = StartRun({{"FailOver_Controls", {{"Show_Rewarded_FailOver_Ads", false}}}}, c.services);
  // A gameplay scene comes and goes twice first: the persistent controllers must not subscribe again.
  run->World().RegisterScene("Final Gameplay", [](engine::World& world) { world.CreateObject("Level"); });
  run->World().LoadScene("Final Gameplay");
  run->Run(0.1);
  run->World().LoadScene("Final Gameplay");
  run->Run(3.0);
  for (int ask = 0; ask < 2; ++ask) {
    c.ask(*run);
    // Lets the ad finish and its successor load before the second ask, which would otherwise meet
    // a network with nothing ready.
    run->Run(3.0);
  }
  // The stored total and the text on screen are checked separately, as either could be updated
  // without the other.
  EXPECT_EQ(run->Prefs().GetInt("TotalEarning"), c.coins) << run->Describe("max") << run->Describe("admob");
  const render::Text* shown = player_services::CurrencyManager::Instance->CurrencyText.Get();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->text, std::to_string(c.coins));
  // Each MAX reward reaches the controller once, however often the gameplay scene was loaded.
  int rewardLines = 0;
  // Counts whole-line matches. A controller subscribed again by each scene load would log one
  // reward several times, even if the coin total happened to look right.
  for (const log::Entry& entry : run->Log().Entries())
    rewardLines += entry.message == "MAX Rewarded ad received reward" ? 1 : 0;
  EXPECT_EQ(rewardLines, c.maxRewards);
}

// Short displays on both networks let each ad close and the next one load within the 3 s that
// follow an ask.
const json kQuickRewards = {{"max", {{"rewarded", {{"displaySeconds", 0.5}}}}},
                            {"admob", {{"rewarded", {{"displaySeconds", 0.5}}}}}};
// Neither network fills, so an ask must end without coins whichever of the two it goes to.
const json kNoRewardedFill = {{"max", {{"rewarded", {{"fillRate", 0.0}}}}},
                              {"admob", {{"rewarded", {{"fillRate", 0.0}}}}}};

// The hub and the coin manager each offer a test call per network, and both routes must earn the
// same 20 coins from two asks.
INSTANTIATE_TEST_SUITE_P(
    Cases, CoinTestCalls,
    ::testing::Values(
        CoinCase{"HubOnMax", [](FrameworkWorld& run) { run.Hub().TestRewardedCallMAX(); }, kQuickRewards, 20,
                 2},
        CoinCase{"HubOnAdmob", [](FrameworkWorld& run) { run.Hub().TestRewardedCallAdmob(); }, kQuickRewards,
                 20, 0},
        CoinCase{"CoinManagerOnMax",
                 [](FrameworkWorld&) { player_services::CurrencyManager::Instance->TestRewardedCallMAX(); },
                 kQuickRewards, 20, 2},
        CoinCase{"CoinManagerOnAdmob",
                 [](FrameworkWorld&) { player_services::CurrencyManager::Instance->TestRewardedCallAdmob(); },
                 kQuickRewards, 20, 0},
        CoinCase{"MaxNotReady", [](FrameworkWorld& run) { run.Hub().TestRewardedCallMAX(); }, kNoRewardedFill,
                 0, 0},
        CoinCase{"AdmobNotReady", [](FrameworkWorld& run) { run.Hub().TestRewardedCallAdmob(); },
                 kNoRewardedFill, 0, 0}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace lancer::ads
