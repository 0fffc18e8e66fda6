// Framework behaviours seen end to end through the runner: what a live-ops engineer would try with
// `lancer ads-sim`, asserted on the trace.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/runner.h"

namespace lancer::sim {
namespace {

using Match = std::function<bool(const TraceEvent&)>;

// A bad scenario fails the test with its first issue but still runs an empty one, because ASSERT
// cannot be used in a function that returns a value. Events must be kept, since Find reads nothing
// else.
RunResult RunText(const std::string& text) {
  const ScenarioRead read = ReadScenario(text, ".");
  EXPECT_TRUE(read.scenario.has_value()) << (read.issues.empty() ? "" : read.issues.front().ToString());
  RunOptions options;
  options.keepEvents = true;
  options.muteConsole = true;
  return RunScenario(read.scenario.value_or(Scenario{}), options);
}

// Returns matching events in trace order, which front() and back() below rely on for first and
// last. The pointers lead into run.events, so the run must be kept in a variable that outlives
// them. An empty match, the default, accepts each event of that source and kind.
std::vector<const TraceEvent*> Find(const RunResult& run, const std::string& source, const std::string& kind,
                                    const Match& match = {}) {
  std::vector<const TraceEvent*> found;
  for (const TraceEvent& event : run.events) {
    if (event.source == source && event.kind == kind && (!match || match(event))) found.push_back(&event);
  }
  return found;
}

// Checks contains first, because indexing a const json with a missing key is undefined. Key and
// value are copied into the closure, so temporaries may be passed.
Match Field(const std::string& key, const nlohmann::json& value) {
  return [key, value](const TraceEvent& event) {
    return event.fields.contains(key) && event.fields[key] == value;
  };
}

Match And(Match a, Match b) {
  return [a, b](const TraceEvent& event) { return a(event) && b(event); };
}

// Half-open, and on real time, not game time: Between(14500, 14510) takes an event at 14500 but
// not one at 14510. The 1e-9 forgives rounding at the lower end.
Match Between(double from, double to) {
  return [from, to](const TraceEvent& event) { return event.real >= from - 1e-9 && event.real < to; };
}

Match MessageHas(const std::string& part) {
  return [part](const TraceEvent& event) {
    return event.fields.contains("message") &&
           event.fields["message"].get<std::string>().find(part) != std::string::npos;
  };
}

std::string Describe(const std::vector<const TraceEvent*>& events) {
  std::string out;
  for (const TraceEvent* event : events) out += event->ToLine() + "\n";
  return out;
}

// ---- Clocks ----

TEST(AdsSimAppOpenExpiry, AnAppOpenAdLoadedFourHoursAgoOnSimulatedTimeIsReplacedNotShown) {
  // Four hours are 14400 s. An ad loaded right after the close at 70 s is about 14430 s old at
  // 14500 s, just past the limit, so the second call must load rather than show.
  const RunResult run = RunText(R"({
    "steps": [
      {"at": 60, "call": "PrivacyPolicy_AppOpen_Ad"},
      {"at": 70, "ad": "close"},
      {"at": 14500, "call": "PrivacyPolicy_AppOpen_Ad"}
    ],
    "end": 14510})");
  const auto shows = Find(run, "admob", "show", Field("format", "app-open"));
  ASSERT_EQ(shows.size(), 1u) << Describe(shows);
  EXPECT_NEAR(shows.front()->real, 60, 0.5);
  // The ad loaded after the first close is over four hours old at 14500 s: a fresh one is requested.
  const auto loads = Find(run, "admob", "load", And(Field("format", "app-open"), Between(14500, 14510)));
  EXPECT_EQ(loads.size(), 1u) << Describe(loads);
}

// ---- Consent ----

struct LateConsentCase {
  const char* name;
  const char* answer;
  bool reported;
  friend void PrintTo(const LateConsentCase& c, std::ostream* os) { *os << c.name; }
};

class AdsSimLateConsent : public ::testing::TestWithParam<LateConsentCase> {};

// MAX starts at about 1 s; the player answers the form at 4 s.
TEST_P(AdsSimLateConsent, AnAnswerAfterMaxStartedReachesMaxAtOnce) {
  const LateConsentCase& c = GetParam();
  // In scripted mode the form waits for the consentForm step, which sets the moment of the answer.
  const RunResult run = RunText(std::string(R"({
    "profile": {"consent": {"gdprRegion": true, "answerMode": "scripted"}},
    "steps": [{"at": 4, "consentForm": {"answer": ")") +
                                c.answer + R"("}}],
    "end": 6})");
  const auto told = Find(run, "max", "has-user-consent");
  // Two reports are expected even for a refusal, where the value stays false: the answer itself
  // triggers the second, not a change of value.
  ASSERT_EQ(told.size(), 2u) << Describe(told);
  EXPECT_LT(told[0]->real, 4);
  EXPECT_EQ(told[0]->fields["value"], false);  // nothing answered yet
  EXPECT_NEAR(told[1]->real, 4, 0.1);
  EXPECT_EQ(told[1]->fields["value"], c.reported);
}

INSTANTIATE_TEST_SUITE_P(Answers, AdsSimLateConsent,
                         ::testing::Values(LateConsentCase{"Accepts", "accept-all", true},
                                           LateConsentCase{"Declines", "reject-all", false}),
                         [](const auto& test) { return std::string(test.param.name); });

// The usual timing: configuration at about 0.55 s, MAX at 1.05 s, the form answered at about 2.6 s.
TEST(AdsSimLateConsent, AFirstRunUserWhoAcceptsIsReportedToMaxAsConsenting) {
  const RunResult run =
      RunText(R"({"profile": {"consent": {"gdprRegion": true, "answer": "accept-all"}}, "end": 5})");
  const auto told = Find(run, "max", "has-user-consent");
  ASSERT_FALSE(told.empty());
  // The last report decides, since a false one may come before the form is answered. A time past 2
  // s shows that it came from the answer, not from MAX starting.
  EXPECT_EQ(told.back()->fields["value"], true) << Describe(told);
  EXPECT_GT(told.back()->real, 2);
}

// ---- Failed fetches ----

struct FetchFailureCase {
  const char* name;
  // Raw JSON, spliced into the scenario as the configService section.
  const char* configService;
  const char* reason;
  friend void PrintTo(const FetchFailureCase& c, std::ostream* os) { *os << c.name; }
};

class AdsSimFailedFetch : public ::testing::TestWithParam<FetchFailureCase> {};

// The custom event is logged at 3 s, after the fetch has failed, so finding it shows that the run
// was not cut short. Other warnings may occur; only those about the fetch are counted.
TEST_P(AdsSimFailedFetch, LeavesOneWarningWithTheReasonAndPlayGoesOn) {
  const FetchFailureCase& c = GetParam();
  const RunResult run =
      RunText(std::string(R"({"profile": {"configService": )") + c.configService +
              R"(}, "steps": [{"at": 3, "call": "LogCustomEvent", "args": ["still_playing"]}],
                                   "end": 4})");
  const auto warnings = Find(run, "log", "warning", MessageHas("Remote configuration fetch failed"));
  ASSERT_EQ(warnings.size(), 1u) << Describe(Find(run, "log", "warning"));
  EXPECT_NE(warnings.front()->fields["message"].get<std::string>().find(c.reason), std::string::npos)
      << warnings.front()->ToLine();
  EXPECT_FALSE(Find(run, "gameanalytics", "design-event", Field("eventId", "still_playing")).empty());
}

// The three ways to fail are an error from the service, a payload that is valid JSON but an array,
// and a file that does not exist. Each warning must name its own cause.
INSTANTIATE_TEST_SUITE_P(
    Failures, AdsSimFailedFetch,
    ::testing::Values(
        FetchFailureCase{"ServiceError", R"({"fetchError": "quota exceeded"})", "quota exceeded"},
        FetchFailureCase{"NotAnObject", R"({"payloadSource": "inline", "payload": "[1, 2]"})",
                         "inline configuration"},
        FetchFailureCase{"MissingFile",
                         R"({"payloadSource": "file", "payloadFile": "/nonexistent/config.json"})",
                         "/nonexistent/config.json"}),
    [](const auto& test) { return std::string(test.param.name); });

// The counterpart to the cases above: it shows that the warning is not simply logged on each
// start.
TEST(AdsSimFailedFetch, ASuccessfulFetchLogsNoWarning) {
  const RunResult run = RunText(R"({"end": 3})");
  EXPECT_TRUE(Find(run, "log", "warning", MessageHas("Remote configuration fetch failed")).empty());
}

// ---- Placements ----

// The delay timer waits 60 s from the first interstitial; a direct one in that wait must not open the gate
// for the gated interstitials after it.
TEST(AdsSimDirectInterstitial, ADirectShowDuringTheDelayLeavesLaterGatedRequestsWaiting) {
  // The 60 s wait begins soon after 5 s, so the requests at 25 s and 35 s both fall inside it and
  // only two ads may appear, the first one and the direct one. The close at 32 s matters if the
  // gate is wrongly open: an ad shown at 25 s would be gone, and the one at 35 s could show as
  // well.
  const RunResult run = RunText(R"({
    "sources": {"configService": {"RemoteJsonValues": {
      "Initial_GearUpTimerWork": {"InitialTimer": false},
      "DelayAds_Work": {"DelayTimer": true, "AdsDelay_Timer": 60}}}},
    "steps": [
      {"at": 5, "call": "PauseButton_Interstitial_Ad"},
      {"at": 12, "ad": "close"},
      {"at": 15, "call": "Show_Max_Direct_Interstitial", "args": ["direct"]},
      {"at": 22, "ad": "close"},
      {"at": 25, "call": "PauseButton_Interstitial_Ad"},
      {"at": 32, "ad": "close"},
      {"at": 35, "call": "PauseButton_Interstitial_Ad"}
    ],
    "end": 45})");
  const auto shown = Find(run, "max", "displayed", Field("format", "INTER"));
  ASSERT_EQ(shown.size(), 2u) << Describe(shown);
  EXPECT_LT(shown[0]->real, 12);
  EXPECT_NEAR(shown[1]->real, 16, 1.5);  // the direct one
  EXPECT_EQ(run.final["state"]["hub"]["Direct_Interstitial_Call"], false);
}

// MAX takes 4 s to initialise, so the banner asked for at 2 s finds no MAX view yet.
TEST(AdsSimBannerBeforeMax, AShowAskedBeforeMaxHasAViewIsHonouredWhenItLoads) {
  const RunResult run = RunText(R"({
    "profile": {"max": {"initializeLatencySeconds": 4}},
    "steps": [{"at": 2, "call": "Show_GamePlay_Banner_Ad"}],
    "end": 12})");
  // AdMob fills in first, as the fail-over banner.
  ASSERT_FALSE(Find(run, "admob", "paid", Field("format", "banner")).empty());
  const auto created = Find(run, "max", "ad-view-create", Field("format", "BANNER"));
  ASSERT_EQ(created.size(), 1u);
  EXPECT_GT(created.front()->real, 4);
  const auto shown = Find(run, "max", "ad-view-show", Field("format", "BANNER"));
  ASSERT_FALSE(shown.empty());
  EXPECT_GE(shown.front()->real, created.front()->real);
  // Revenue is taken as the proof that the banner was on screen.
  const auto paid = Find(run, "max", "revenue", Field("format", "BANNER"));
  ASSERT_FALSE(paid.empty()) << "the level plays with no banner";
  // Then it takes the AdMob banner's place: one banner on screen.
  const auto destroyed = Find(run, "admob", "banner-destroy", Field("format", "banner"));
  ASSERT_FALSE(destroyed.empty());
  // The AdMob banner must go within 0.05 s of MAX's first revenue, so the change leaves no
  // noticeable gap or overlap.
  EXPECT_NEAR(destroyed.front()->real, paid.front()->real, 0.05);
}

// MAX's banner view exists and loads at about 3 s; AdMob's fail-over banner, asked for at 1.5 s, would load
// at 4.5 s.
TEST(AdsSimBannerOverlap, AMaxBannerLoadingFirstRemovesTheAdmobBannerStillLoading) {
  // MAX is done at about 3 s, AdMob at 1.5 + 3 = 4.5 s. Running to 8 s leaves time for the late
  // AdMob banner to appear and earn if it were not removed, so an empty paid list means something.
  const RunResult run = RunText(R"({
    "profile": {"max": {"banner": {"loadLatencySeconds": 2}}, "admob": {"banner": {"loadLatencySeconds": 3}}},
    "steps": [{"at": 1.5, "call": "Show_GamePlay_Banner_Ad"}],
    "end": 8})");
  // The AdMob request must really have been made; otherwise the absence of a paid event below
  // would prove nothing.
  ASSERT_FALSE(Find(run, "admob", "load", Field("format", "banner")).empty());
  ASSERT_FALSE(Find(run, "max", "revenue", Field("format", "BANNER")).empty());
  EXPECT_TRUE(Find(run, "admob", "paid", Field("format", "banner")).empty())
      << "both banners on screen at once";
  EXPECT_FALSE(Find(run, "admob", "banner-destroy", Field("format", "banner")).empty());
}

TEST(AdsSimPanels, TheMemoryPanelShowsTheDeviceFiguresThreeSecondsAfterStart) {
  const RunResult run = RunText(R"({"end": 5})");
  const auto total = Find(run, "panel", "text", Field("name", "Monetization/RamPanel/TotalRAM"));
  // The figure is written once, not on each frame.
  ASSERT_EQ(total.size(), 1u);
  EXPECT_EQ(total.front()->fields["text"], "Total RAM: 4096 MB");
  EXPECT_NEAR(total.front()->real, 3, 0.1);
}

TEST(AdsSimPanels, TheLoadingPanelsCountdownIsTraced) {
  const RunResult run = RunText(R"({
    "sources": {"configService": {"RemoteJsonValues": {
      "Initial_GearUpTimerWork": {"InitialTimer": false},
      "Interstitial_LoadingPanel": {"ShowPanel": true, "Interstitial_AdTimer": 2}}}},
    "steps": [{"at": 5, "call": "PauseButton_Interstitial_Ad"}],
    "end": 9})");
  const auto countdown =
      Find(run, "panel", "text", Field("name", "Monetization/InterstitialLoadingPanel/TimerText"));
  // One text could be just the starting value; two or more show that the countdown moves.
  ASSERT_GE(countdown.size(), 2u) << Describe(countdown);
  EXPECT_GE(countdown.front()->real, 5);
}

// ---- Reach ----

struct RatingCase {
  const char* name;
  const char* answer;  // the step's call and args
  bool reviewLaunched;
  int rateNow;
  friend void PrintTo(const RatingCase& c, std::ostream* os) { *os << c.name; }
};

class AdsSimRating : public ::testing::TestWithParam<RatingCase> {};

// The panel opens at 3 s and is answered at 5 s, which costs the game clock about 2 of the 9 s. It
// ends near 7, above the 6 asked for; a game left paused would stop near 3.
TEST_P(AdsSimRating, TheAnsweredPanelReachesTheReviewFlowOnlyForARating) {
  const RatingCase& c = GetParam();
  const RunResult run = RunText(std::string(R"({
    "steps": [
      {"at": 3, "call": "RateUs", "args": [5]},
      {"at": 5, )") + c.answer + R"(}
    ],
    "end": 9})");
  ASSERT_EQ(Find(run, "panel", "show", Field("name", "Monetization/RateUs/RateUsPanel")).size(), 1u);
  EXPECT_EQ(Find(run, "panel", "hide", Field("name", "Monetization/RateUs/RateUsPanel")).size(), 1u);
  EXPECT_EQ(Find(run, "review", "launch-flow-completed").size(), c.reviewLaunched ? 1u : 0u);
  // A key that was never written reads as 0, which is what closing the prompt expects.
  EXPECT_EQ(run.final["state"]["store"].value("RateNow", 0), c.rateNow);
  // The prompt paused the game; the answer lets it run again.
  EXPECT_GT(run.final["end"]["game"].get<double>(), 6);
}

// Two stars set RateNow without a review, while closing leaves it at 0. RateUsPressed has the same
// result as five stars though it passes no number.
INSTANTIATE_TEST_SUITE_P(
    Answers, AdsSimRating,
    ::testing::Values(RatingCase{"FiveStars", R"("call": "RateUsStarNumberWise", "args": [5])", true, 1},
                      RatingCase{"TwoStars", R"("call": "RateUsStarNumberWise", "args": [2])", false, 1},
                      RatingCase{"Rate", R"("call": "RateUsPressed")", true, 1},
                      RatingCase{"Close", R"("call": "CloseRateUs")", false, 0}),
    [](const auto& test) { return std::string(test.param.name); });

// Counted time is 2 to 5 s and 15 to 27 s, so 3 + 12 = 15.0; with the pause it would be 25.
// Completing ends the timer, so the second call at 28 s finds none running and logs that instead
// of another time.
TEST(AdsSimLevelTimer, PausedTimeIsLeftOutOfTheLevelsTime) {
  const RunResult run = RunText(R"({
    "steps": [
      {"at": 2, "call": "StartLevelTimer"},
      {"at": 5, "call": "PauseLevelTimer"},
      {"at": 15, "call": "ResumeLevelTimer"},
      {"at": 27, "call": "CompleteLevelTimer", "args": [3]},
      {"at": 28, "call": "CompleteLevelTimer", "args": [4]},
      {"at": 29, "call": "AdjustUpdateOption", "args": ["0", "1", "0"]}
    ],
    "end": 30})");
  // Traced though the document leaves debug logs off.
  const auto spent = Find(run, "hub", "debug-log", MessageHas("Time spent on level: "));
  ASSERT_EQ(spent.size(), 1u);
  EXPECT_EQ(spent.front()->fields["printed"], false);
  EXPECT_NE(spent.front()->fields["message"].get<std::string>().find("level: 15.0"), std::string::npos)
      << spent.front()->ToLine();
  EXPECT_EQ(Find(run, "hub", "debug-log", MessageHas("Level Timer has not been started")).size(), 1u);
  // The last record is read because earlier ones may exist. The arguments keep their order: the
  // first gives option 0 its "0", the second gives option 1 its "1".
  const auto sharing = Find(run, "adjust", "third-party-sharing");
  ASSERT_FALSE(sharing.empty());
  EXPECT_EQ(sharing.back()->fields["granularOptions"][0]["value"], "0");
  EXPECT_EQ(sharing.back()->fields["granularOptions"][1]["value"], "1");
}

class AdsSimQueueFault : public ::testing::TestWithParam<bool> {};

// The debug-log switch picks where the fault goes. On, it is printed to the log and neither
// service hears of it; off, AppMetrica and GameAnalytics get one report each and the hub logs no
// such message. Either way the event logged a second later must arrive, so the throw stopped
// nothing after it.
TEST_P(AdsSimQueueFault, AThrowingQueuedActionIsReportedAndTheQueueGoesOn) {
  const bool debugLogs = GetParam();
  const RunResult run = RunText(std::string(R"({
    "sources": {"configService": {"RemoteJsonValues": {"Other_Varibles": {"ShowDebugLogs": )") +
                                (debugLogs ? "true" : "false") + R"(}}}},
    "steps": [
      {"at": 3, "call": "QueueThrowingAction", "args": ["boom"]},
      {"at": 4, "call": "LogCustomEvent", "args": ["after"]}
    ],
    "end": 5})");
  const auto logged = Find(run, "hub", "debug-log", Field("message", "Dispatcher : Message = boom"));
  const auto appMetrica = Find(run, "appmetrica", "report-error", Field("condition", "Dispatcher"));
  const auto ga = Find(run, "gameanalytics", "error-event", Field("message", "Dispatcher : Message = boom"));
  if (debugLogs) {
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged.front()->fields["printed"], true);
    EXPECT_TRUE(appMetrica.empty());
    EXPECT_TRUE(ga.empty());
  } else {
    EXPECT_TRUE(logged.empty());
    EXPECT_EQ(appMetrica.size(), 1u);
    EXPECT_EQ(ga.size(), 1u);
  }
  EXPECT_FALSE(Find(run, "gameanalytics", "design-event", Field("eventId", "after")).empty());
}

INSTANTIATE_TEST_SUITE_P(DebugLogs, AdsSimQueueFault, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "On" : "Off"; });

// ---- Summary ----

TEST(AdsSimSummary, CountsTheMrecsOwnRefreshesApartFromWhatTheAppRequested) {
  // MAX starts at about 1 s, so the refreshes fall a little after 31, 61 and 91 s. The run ends at
  // 95 s, after the third and well before a fourth, which leaves slack on both sides.
  const RunResult run = RunText(R"({"end": 95})");
  const std::pair<std::string, std::string> mrec{"max", "square-banner"};
  // Created and loaded once at MAX's start; the view then reloads itself every 30 s while hidden.
  EXPECT_EQ(run.stats.Requested().at(mrec), 1);
  EXPECT_EQ(run.final["summary"]["refreshed"]["max"]["square-banner"], 3);
  EXPECT_EQ(run.stats.Shown().count(mrec), 0u);
}

}  // namespace
}  // namespace lancer::sim
