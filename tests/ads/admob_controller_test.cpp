/*
 * Runs the AdMob controller against simulated ad services and checks what it loads, shows, reports
 * and logs. A test builds a profile, runs the world through start-up so that the preloads finish,
 * takes a Mark, acts, and then looks at the records made after that mark. Much of the controller's
 * work goes through a main-thread queue, so frames have to be stepped between an action and its
 * check. Hub values and ad unit ids are changed after start-up, once the document has been
 * applied. The parameterised cases hold the rules for gates, fallbacks and timing.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/framework_world.h"
#include "ads/networks/interstitial_ad_handler.h"
#include "platform/engine/game_object.h"

namespace lancer::ads {
namespace {

using nlohmann::json;
using services::AdPosition;
using services::ServiceRecord;
using testing::FrameworkWorld;

// A profile whose configuration service delivers the shipped document with debug logs on, `document`
// read over it; `more` is merged over the profile.
std::string Profile(const json& document = json::object(), const json& more = json::object()) {
  // Debug logs are on by default because many checks read the controller's log lines.
  json payload = {{"Other_Varibles", {{"ShowDebugLogs", true}}}};
  // merge_patch merges nested objects, so a document that sets another key in Other_Varibles keeps
  // ShowDebugLogs, while one that names ShowDebugLogs replaces it.
  payload.merge_patch(document);
  // The payload travels as JSON text inside the JSON profile, hence the inner dump.
  json profile = {{"configService",
                   {{"payloadSource", "inline"}, {"payload", json{{"RemoteJsonValues", payload}}.dump()}}}};
  profile.merge_patch(more);
  return profile.dump();
}

// Long enough for the document, the SDK's start and the three preloads.
constexpr double kStartUp = 3;

// The records of `service`/`kind` made after the first `mark` records.
std::vector<ServiceRecord> Since(FrameworkWorld& run, std::size_t mark, const std::string& service,
                                 const std::string& kind) {
  // A mark is the record count at the time it was taken, which is also the index of the next
  // record. With 12 records the mark is 12 and the scan starts at the first new one.
  std::vector<ServiceRecord> found;
  const std::vector<ServiceRecord> records = run.Services().Recorder().Records();
  for (std::size_t i = mark; i < records.size(); ++i) {
    if (records[i].service == service && records[i].kind == kind) found.push_back(records[i]);
  }
  return found;
}

// Take the mark right before the action under test; taken earlier, it would let the start-up
// preloads into the counts.
std::size_t Mark(FrameworkWorld& run) {
  return run.Services().Recorder().Records().size();
}

int Shows(FrameworkWorld& run, std::size_t mark, const std::string& format) {
  int shows = 0;
  for (const ServiceRecord& record : Since(run, mark, "admob", "show"))
    shows += record.fields["format"] == format;
  return shows;
}

// Counts requests, not finished loads: a load is recorded as soon as it is asked for.
int Loads(FrameworkWorld& run, std::size_t mark, const std::string& format) {
  int loads = 0;
  for (const ServiceRecord& record : Since(run, mark, "admob", "load"))
    loads += record.fields["format"] == format;
  return loads;
}

// Matches the whole message and returns a number, so a line logged twice can be told from one
// logged once.
int LogCount(FrameworkWorld& run, const std::string& line) {
  int count = 0;
  for (const log::Entry& entry : run.Log().Entries()) count += entry.message == line;
  return count;
}

// No frame is stepped between or after the two changes, so callers must run the world before
// looking for a show.
void GoToBackgroundAndBack(FrameworkWorld& run) {
  run.World().SetApplicationPaused(true);
  run.World().SetApplicationPaused(false);
}

TEST(AdmobController, InitialisationPreloadsTheFullScreenFormatsOnceAndOnlyOnce) {
  FrameworkWorld run(Profile());
  run.Run(kStartUp);
  ASSERT_EQ(run.Services().Recorder().Find("admob", "raise-events-on-main-thread").size(), 1u);
  EXPECT_EQ(run.Services().Recorder().Find("admob", "raise-events-on-main-thread")[0].fields["value"], true);
  EXPECT_TRUE(run.Log().Contains(log::Level::kInfo, "Admob Initialization completed."));
  std::vector<std::string> formats;
  for (const ServiceRecord& record : run.Services().Recorder().Find("admob", "load"))
    formats.push_back(record.fields["format"]);
  // The order matters as well as the set: the vectors are compared element by element, and a
  // repeated load would fail too.
  EXPECT_EQ(formats, (std::vector<std::string>{"interstitial", "app-open", "rewarded"}));

  const std::size_t mark = Mark(run);
  // A second call may only log that the SDK is running. The mark keeps the first start's records
  // out of the checks below.
  run.Admob().InitializeAdmob();
  run.Run(2);
  EXPECT_TRUE(run.Log().Contains(log::Level::kInfo, "Admob SDK Already Initialized"));
  EXPECT_TRUE(Since(run, mark, "admob", "initialize").empty());
  EXPECT_TRUE(Since(run, mark, "admob", "load").empty());
}

// ---- Requested ids and revenue reports, per format ----

struct FormatCase {
  const char* name;
  const char* sdkFormat;
  const char* sampleId;
  const char* adjustFormat;
  const char* appMatricaKey;
  // False for app-open alone, where the test expects the AppMetrica revenue record to be absent.
  bool appMetricaRevenue;
  std::string GoogleAdMobController::*configuredId;
  std::string RemoteValues::*placementName;
  void (*loadAndShow)(FrameworkWorld&);
  friend void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }
};

const FormatCase kFormats[] = {
    {"Banner", "banner", "ca-app-pub-3940256099942544/6300978111", "Native", "Admob_Banner", true,
     &GoogleAdMobController::Admob_Banner_Id, &RemoteValues::Banner_PlacementName,
     [](FrameworkWorld& run) {
       // Banners have no separate show call; a second of frames is enough for the load and its
       // paid event.
       run.Admob().RequestBannerAd(services::AdSize::Banner(), AdPosition::kBottom);
       run.Run(1);
     }},
    {"SquareBanner", "square-banner", "ca-app-pub-3940256099942544/6300978111", "Native",
     "Admob_SquareBanner", true, &GoogleAdMobController::Admob_SquareBanner_Id,
     &RemoteValues::SquareBanner_PlacementName,
     [](FrameworkWorld& run) {
       run.Admob().RequestSquareBannerAd(AdPosition::kTopLeft);
       run.Run(1);
     }},
    {"Interstitial", "interstitial", "ca-app-pub-3940256099942544/1033173712", "Interstitial",
     "Admob_Interstitial", true, &GoogleAdMobController::Admob_Interstitial_Id,
     &RemoteValues::Intersitital_PlacementName,
     [](FrameworkWorld& run) {
       run.Admob().RequestAndLoadInterstitialAd();
       run.Run(1.5);
       // Opens the delay gate, without which ShowInterstitialAd may return without doing anything.
       run.Hub().ShowAdNow = true;
       run.Admob().ShowInterstitialAd();
       run.Run(0.5);
     }},
    {"Rewarded", "rewarded", "ca-app-pub-3940256099942544/5224354917", "Rewarded Ad", "Admob_Rewarded", true,
     &GoogleAdMobController::Admob_Rewarded_Id, &RemoteValues::Rewarded_PlacementName,
     [](FrameworkWorld& run) {
       run.Admob().RequestAndLoadRewardedAd();
       run.Run(2);
       // The show goes through the queue, so the paid event appears only after the frames that
       // follow. The reward itself is of no interest here and does nothing.
       run.Admob().ShowRewardedAd([] {});
       run.Run(0.5);
     }},
    {"AppOpen", "app-open", "ca-app-pub-3940256099942544/3419835294", "App Open", "AppOpen", false,
     &GoogleAdMobController::Admob_AppOpen_Id, &RemoteValues::AppOpen_PlacementName,
     [](FrameworkWorld& run) {
       run.Admob().RequestAndLoadAppOpenAd();
       run.Run(1.2);
       run.Admob().ShowAppOpenAd();
       run.Run(0.5);
     }},
};

class PaidEvent : public ::testing::TestWithParam<std::tuple<FormatCase, bool>> {};

TEST_P(PaidEvent, ReportsToAdjustGameAnalyticsAndAppMetricaInOrderWithTheRightIds) {
  const auto& [c, testAds] = GetParam();
  // The init-capture copies testAds because C++17 does not let a lambda capture a structured
  // binding by name.
  FrameworkWorld run(Profile(), {}, [testAds = testAds](RemoteValues& hub) { hub.TestAds = testAds; });
  run.Run(kStartUp);
  const std::string configured = std::string("configured/") + c.name;
  // Written after start-up, so the preloads used other ids; the load made in loadAndShow is the
  // one that must carry this id.
  run.Admob().*c.configuredId = configured;
  run.Hub().*c.placementName = "Level_Placement";
  // With TestAds on, the request uses the sample id and ignores the configured one.
  const std::string requested = testAds ? c.sampleId : configured;

  const std::size_t mark = Mark(run);
  c.loadAndShow(run);

  // Three states: -1 for no load of this format, 0 for a wrong id, 1 for the right id. If there
  // are several loads, the last one decides.
  int load = -1;
  for (const ServiceRecord& record : Since(run, mark, "admob", "load")) {
    if (record.fields["format"] == c.sdkFormat) load = record.fields["adUnitId"] == requested;
  }
  EXPECT_EQ(load, 1) << run.Describe("admob");
  const std::vector<ServiceRecord> paid = Since(run, mark, "admob", "paid");
  ASSERT_EQ(paid.size(), 1u) << run.Describe("admob");
  const std::int64_t micros = paid[0].fields["valueMicros"];

  // The four reports, by their position in the trace.
  const std::vector<ServiceRecord> records = run.Services().Recorder().Records();
  // Holds the index of each report in the full record list, -1 when it was not seen. The order is
  // compared afterwards.
  int adjust = -1, impressions = -1, placementEvent = -1, appMetricaRevenue = -1;
  for (std::size_t i = mark; i < records.size(); ++i) {
    const ServiceRecord& r = records[i];
    const int at = static_cast<int>(i);
    if (r.service == "adjust" && r.kind == "ad-revenue") {
      adjust = at;
      EXPECT_EQ(r.fields["source"], "admob_sdk");
      // The expected value repeats the division in float before widening, because the comparison
      // is exact. 5000 micros become 0.005f, which as a double is about 0.00499999989 and not
      // 0.005.
      EXPECT_EQ(r.fields["revenue"].get<double>(), static_cast<double>(static_cast<float>(micros) / 1e6f));
      EXPECT_EQ(r.fields["currency"], "USD");
      // The network name is the same for all five formats; the format is told apart in the partner
      // parameters.
      EXPECT_EQ(r.fields["network"], "Admob_Native");
      EXPECT_EQ(r.fields["unit"], requested);
      EXPECT_EQ(r.fields["partnerParameters"],
                json::parse(R"([{"key":"ad_format","value":")" + std::string(c.adjustFormat) +
                            R"("},{"key":"ad_unit_id","value":")" + requested + R"("}])"));
    } else if (r.service == "gameanalytics" && r.kind == "admob-impressions") {
      impressions = at;
      EXPECT_EQ(r.fields["adUnitId"], requested);
      EXPECT_EQ(r.fields["format"], c.sdkFormat);
    } else if (r.service == "appmetrica" && r.kind == "report-event" &&
               r.fields["name"] == "Ads_Placements") {
      placementEvent = at;
      // The event carries the placement name as written, while the revenue record further down has
      // it in lower case.
      EXPECT_EQ(json::parse(r.fields["json"].get<std::string>()),
                (json{{c.appMatricaKey, "Level_Placement"}}));
    } else if (r.service == "appmetrica" && r.kind == "ad-revenue") {
      appMetricaRevenue = at;
      // AppMetrica's revenue gets the configured id even in test mode, unlike Adjust and
      // GameAnalytics, which get the id actually requested.
      EXPECT_EQ(r.fields["adUnitId"], configured);
      EXPECT_EQ(r.fields["adPlacementName"], "level_placement");
    }
  }
  // Since -1 means absent, this check and the strict comparisons after it prove both that the
  // reports exist and that they come in this order.
  EXPECT_GE(adjust, 0);
  EXPECT_GT(impressions, adjust);
  EXPECT_GT(placementEvent, impressions);
  if (c.appMetricaRevenue) {
    EXPECT_GT(appMetricaRevenue, placementEvent);
  } else {
    EXPECT_EQ(appMetricaRevenue, -1);
  }
}

// Five formats times two TestAds settings make ten tests, named like BannerInTestMode and
// BannerWithConfiguredIds.
INSTANTIATE_TEST_SUITE_P(Formats, PaidEvent,
                         ::testing::Combine(::testing::ValuesIn(kFormats), ::testing::Bool()),
                         [](const auto& test) {
                           return std::string(std::get<0>(test.param).name) +
                                  (std::get<1>(test.param) ? "InTestMode" : "WithConfiguredIds");
                         });

// ---- Collapsible banners ----

struct CollapsibleCase {
  const char* name;
  AdPosition position;
  bool hubCollapsible;
  bool afterLevels;
  int userLevel;  // the document's level is 10
  // The value expected under "collapsible" in the request, or nullptr when the request must carry
  // no extras.
  const char* extra;
  bool callLogged;
  friend void PrintTo(const CollapsibleCase& c, std::ostream* os) { *os << c.name; }
};

class CollapsibleExtra : public ::testing::TestWithParam<CollapsibleCase> {};

TEST_P(CollapsibleExtra, IsAskedForAtTopOrBottomWhenTheHubOrTheLevelRuleSaysSo) {
  const CollapsibleCase& c = GetParam();
  FrameworkWorld run(
      Profile({{"Other_Varibles",
                {{"Collapsible_Banner_AfterLevels", c.afterLevels}, {"Collapsible_Banner_Level", 10}}}}));
  run.Run(kStartUp);
  run.Hub().Collapsible_Banner = c.hubCollapsible;
  // The level rule is applied when the banner is requested, so the level has to be set before
  // RequestBannerAd.
  run.Hub().User_Current_Level(c.userLevel);
  const std::size_t mark = Mark(run);
  run.Admob().RequestBannerAd(services::AdSize::Banner(), c.position);
  // No frame is stepped: the request and its extras are recorded during the call. The size check
  // also shows that two matching rules still make one request.
  const std::vector<ServiceRecord> loads = Since(run, mark, "admob", "load");
  ASSERT_EQ(loads.size(), 1u);
  // A null extra becomes an empty object, so a stray extra fails the comparison as surely as a
  // wrong one.
  const json expected = c.extra ? json{{"collapsible", c.extra}} : json::object();
  EXPECT_EQ(loads[0].fields["extras"], expected);
  // The line follows the hub's flag and not the outcome: a corner banner logs it without getting
  // the extra, and the level rule alone adds the extra without logging it.
  EXPECT_EQ(run.Log().Contains(log::Level::kInfo, "Call For Admob collapsible Banner"), c.callLogged);
}

// The level limit is inclusive: with the document at 10, level 10 gets the extra and level 9 does
// not. Centre and corner positions get none under either rule.
INSTANTIATE_TEST_SUITE_P(
    Cases, CollapsibleExtra,
    ::testing::Values(CollapsibleCase{"HubFlagBottom", AdPosition::kBottom, true, false, 1, "bottom", true},
                      CollapsibleCase{"HubFlagTop", AdPosition::kTop, true, false, 1, "top", true},
                      CollapsibleCase{"HubFlagCorner", AdPosition::kTopLeft, true, false, 1, nullptr, true},
                      CollapsibleCase{"BothRulesOnce", AdPosition::kTop, true, true, 10, "top", true},
                      CollapsibleCase{"LevelReached", AdPosition::kBottom, false, true, 10, "bottom", false},
                      CollapsibleCase{"LevelNotReached", AdPosition::kBottom, false, true, 9, nullptr, false},
                      CollapsibleCase{"LevelReachedCentre", AdPosition::kCenter, false, true, 12, nullptr,
                                      false},
                      CollapsibleCase{"NeitherRule", AdPosition::kTop, false, false, 20, nullptr, false}),
    [](const auto& test) { return std::string(test.param.name); });

struct CollapsibleResultCase {
  const char* name;
  AdPosition position;
  bool servedCollapsible;
  bool maxBannerLoaded;
  // Expected for three things at once: the loaded flag, the existence of bannerView and the
  // "loaded" log line.
  bool admobBannerKept;
  int maxPosition;  // MAX's numbering; -1: no MAX banner
  friend void PrintTo(const CollapsibleResultCase& c, std::ostream* os) { *os << c.name; }
};

class CollapsibleResult : public ::testing::TestWithParam<CollapsibleResultCase> {};

TEST_P(CollapsibleResult, ANonCollapsibleBannerIsDestroyedAndReplacedByALoadedMaxBanner) {
  const CollapsibleResultCase& c = GetParam();
  FrameworkWorld run(Profile(
      {{"Other_Varibles", {{"Collapsible_Banner_AfterLevels", true}, {"Collapsible_Banner_Level", 3}}}},
      {{"admob", {{"banner", {{"collapsible", c.servedCollapsible}}}}}}));
  run.Run(kStartUp);
  run.Hub().User_Current_Level(3);
  // Set by hand after start-up, so the fallback is tested without depending on how far MAX's own
  // banner has come.
  run.Max().BannerLoaded = c.maxBannerLoaded;
  const std::size_t mark = Mark(run);
  run.Admob().RequestBannerAd(services::AdSize::Banner(), c.position);
  run.Run(1);
  EXPECT_EQ(run.Admob().isAdmobBannerLoaded, c.admobBannerKept);
  // A rejected banner must be released and not just flagged, so the view itself has to be null.
  EXPECT_EQ(run.Admob().bannerView != nullptr, c.admobBannerKept);
  EXPECT_EQ(run.Log().Contains(log::Level::kInfo, "Collapsible Banner ad loaded."), c.admobBannerKept);
  std::vector<int> maxPositions;
  for (const ServiceRecord& record : Since(run, mark, "max", "ad-view-move"))
    maxPositions.push_back(record.fields["position"]);
  // Comparing whole lists checks the number of moves too: exactly one to the expected position, or
  // none.
  EXPECT_EQ(maxPositions, c.maxPosition < 0 ? std::vector<int>{} : std::vector<int>{c.maxPosition});
}

// CollapsibleIsKept also has a MAX banner ready, which shows that a good AdMob banner wins over
// it. In the corner case the AdMob banner is dropped and nothing takes its place.
INSTANTIATE_TEST_SUITE_P(
    Cases, CollapsibleResult,
    ::testing::Values(
        CollapsibleResultCase{"CollapsibleIsKept", AdPosition::kBottom, true, true, true, -1},
        CollapsibleResultCase{"BottomFallsBackToMax", AdPosition::kBottom, false, true, false, 7},
        CollapsibleResultCase{"TopFallsBackToMax", AdPosition::kTop, false, true, false, 1},
        CollapsibleResultCase{"NoMaxBannerNoFallback", AdPosition::kBottom, false, false, false, -1},
        CollapsibleResultCase{"CornerNeverFallsBack", AdPosition::kTopLeft, false, true, false, -1}),
    [](const auto& test) { return std::string(test.param.name); });

// ---- Interstitial: delay gate and readiness ----

struct GateCase {
  const char* name;
  bool delayTimer;
  bool showAdNow;
  bool direct;
  bool ready;
  const char* outcome;  // "none", "shown" or "toast"
  bool showAdNowAfter;
  bool directAfter;
  friend void PrintTo(const GateCase& c, std::ostream* os) { *os << c.name; }
};

class InterstitialShow : public ::testing::TestWithParam<GateCase> {};

TEST_P(InterstitialShow, HonoursTheDelayGateAndResetsTheDelayTimer) {
  const GateCase& c = GetParam();
  FrameworkWorld run(Profile({{"DelayAds_Work", {{"DelayTimer", c.delayTimer}}}}));
  run.Run(kStartUp);
  // The preload must have arrived, otherwise the cases with a ready ad would silently test the
  // empty one.
  ASSERT_NE(run.Admob().interstitialAd, nullptr);
  if (!c.ready) run.Admob().DestroyInterstitialAd();
  RemoteValues& hub = run.Hub();
  hub.ShowAdNow = c.showAdNow;
  hub.Direct_Interstitial_Call = c.direct;
  // Any value but zero would do; it makes a reset of the timer visible.
  hub.currentTimeDelayAdTimer = 7;
  const std::size_t mark = Mark(run);
  run.Admob().ShowInterstitialAd();
  const std::string outcome = c.outcome;
  // Set during the call, and also when nothing was ready and a toast came up instead. A closed
  // gate leaves it alone.
  EXPECT_EQ(run.Admob().ShowingAd, outcome != "none");
  EXPECT_EQ(Since(run, mark, "android", "toast").size(), outcome == "toast" ? 1u : 0u);
  EXPECT_EQ(hub.ShowAdNow, c.showAdNowAfter);
  EXPECT_EQ(hub.Direct_Interstitial_Call, c.directAfter);
  // The timer restarts when the delay is in use, had run out, and the gate let the call through. A
  // direct call before the delay is over passes but leaves the 7 in place.
  EXPECT_EQ(hub.currentTimeDelayAdTimer == 0, c.delayTimer && c.showAdNow && outcome != "none");
  // The reload after a failed show goes through the main-thread queue.
  EXPECT_EQ(Loads(run, mark, "interstitial"), 0);
  // Lets the queue run; both the show and the reload are recorded in these frames.
  run.Run(0.1);
  EXPECT_EQ(Shows(run, mark, "interstitial"), outcome == "shown" ? 1 : 0);
  EXPECT_EQ(Loads(run, mark, "interstitial"), outcome == "toast" ? 1 : 0);
}

// DelayOver starts with both flags true and ends with both cleared. In DirectCallPasses the direct
// flag stays set, and with DelayTimer off neither flag is touched.
INSTANTIATE_TEST_SUITE_P(
    Cases, InterstitialShow,
    ::testing::Values(
        GateCase{"GateClosedDoesNothing", true, false, false, true, "none", false, false},
        GateCase{"GateClosedNothingReadyNoToast", true, false, false, false, "none", false, false},
        GateCase{"DelayOverShowsAndRestartsTheDelay", true, true, true, true, "shown", false, false},
        GateCase{"DirectCallPassesWithoutReset", true, false, true, true, "shown", false, true},
        GateCase{"NoDelayTimerNoReset", false, true, true, true, "shown", true, true},
        GateCase{"NothingReadyToastsAndReloads", true, true, false, false, "toast", false, false}),
    [](const auto& test) { return std::string(test.param.name); });

// ---- Rewarded ----

TEST(AdmobRewarded, ARequestWithNothingReadyKeepsTheRewardForTheNextPaidEventOnly) {
  FrameworkWorld run(Profile(), {}, {});
  run.Run(kStartUp);
  GoogleAdMobController& admob = run.Admob();
  // Removes the preloaded ad, so the request below finds nothing ready.
  admob.DestroyRewardedAd();
  int first = 0;
  int second = 0;
  const std::size_t mark = Mark(run);
  admob.ShowRewardedAd([&first] { ++first; });
  EXPECT_TRUE(Since(run, mark, "android", "toast").empty()) << "the show runs from the queue";
  run.Run(0.1);
  EXPECT_EQ(Since(run, mark, "android", "toast").size(), 1u);
  EXPECT_TRUE(admob.ShowingAd);
  // The failed show asks for a new ad by itself; the test makes no load call of its own.
  EXPECT_EQ(Loads(run, mark, "rewarded"), 1);
  run.Run(2);
  ASSERT_TRUE(admob.CanShowRewardedAd());
  // Loading the replacement neither shows it nor pays out the waiting reward.
  EXPECT_EQ(first, 0);

  // The next paid event of a rewarded ad runs the kept reward, once.
  admob.rewardedAd->Show(nullptr);
  run.Run(0.2);
  EXPECT_EQ(first, 1);
  // The kept callback is cleared once run; otherwise the second ad would pay out the first reward
  // again.
  EXPECT_FALSE(admob.RewardedCallBack);
  admob.rewardedAd->Dismiss();
  run.Run(2);  // closed, reloaded through the queue

  ASSERT_TRUE(admob.CanShowRewardedAd());
  admob.ShowRewardedAd([&second] { ++second; });
  run.Run(0.2);
  // Each reward has run once: the first stayed at 1 although a second ad was paid.
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

// ---- App open ----

struct ExpiryCase {
  const char* name;
  std::chrono::seconds age;
  bool shown;
  friend void PrintTo(const ExpiryCase& c, std::ostream* os) { *os << c.name; }
};

class AppOpenExpiry : public ::testing::TestWithParam<ExpiryCase> {};

TEST_P(AppOpenExpiry, AnAdOlderThanFourHoursIsReplacedInsteadOfShown) {
  const ExpiryCase& c = GetParam();
  FrameworkWorld run(Profile());
  run.Run(kStartUp);
  ASSERT_NE(run.Admob().appOpenAd, nullptr);
  // One long frame: the app suspended for the ad's age, as the world's real clock sees it.
  const double loadedAt = run.Admob().appOpenExpireTime - 4 * 3600;
  // The frame covers what is missing to the wanted age. If the ad loaded 2 s ago and the age is
  // 14400 s, the frame lasts 14398 s and ends exactly at the limit.
  run.World().StepFrame(static_cast<double>(c.age.count()) - (run.World().GetTime().RealTime() - loadedAt));
  const std::size_t mark = Mark(run);
  run.Admob().ShowAppOpenAd();
  run.Run(0.2);
  EXPECT_EQ(Shows(run, mark, "app-open"), c.shown ? 1 : 0);
  // An expired ad leads to one new load and no show. A valid one is still on screen after 0.2 s,
  // so nothing has been reloaded yet.
  EXPECT_EQ(Loads(run, mark, "app-open"), c.shown ? 0 : 1);
  EXPECT_EQ(run.Log().Contains(log::Level::kInfo, "The Varible !IsAppOpenAdAvailable value is =True"),
            !c.shown);
}

// The limit itself counts as expired: 14399 s is shown, 14400 s is not.
INSTANTIATE_TEST_SUITE_P(Ages, AppOpenExpiry,
                         ::testing::Values(ExpiryCase{"JustUnderFourHours",
                                                      std::chrono::seconds(4 * 3600 - 1), true},
                                           ExpiryCase{"FourHours", std::chrono::seconds(4 * 3600), false},
                                           ExpiryCase{"FiveHours", std::chrono::seconds(5 * 3600), false}),
                         [](const auto& test) { return std::string(test.param.name); });

// ---- Return to the foreground ----

struct CloseCase {
  const char* name;
  // Brings one full-screen ad up and dismisses it, leaving the test at the moment of closing. The
  // ad must have been preloaded.
  void (*showAndClose)(GoogleAdMobController&, RemoteValues&, FrameworkWorld&);
  friend void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }
};

class ForegroundAfterClose : public ::testing::TestWithParam<CloseCase> {};

TEST_P(ForegroundAfterClose, ShowsNoAppOpenAdWithinPointEightSeconds) {
  FrameworkWorld run(Profile());
  run.Run(kStartUp);
  GetParam().showAndClose(run.Admob(), run.Hub(), run);
  // 0.3 s after the close is still inside the 0.8 s guard, so the first return to the foreground
  // must be refused.
  run.Run(0.3);  // the close has been handled
  std::size_t mark = Mark(run);
  GoToBackgroundAndBack(run);
  run.Run(0.1);
  EXPECT_TRUE(run.Log().Contains(log::Level::kInfo, "Showing Ad Thats Why Admob App Open Not Shown"));
  EXPECT_EQ(Shows(run, mark, "app-open"), 0);

  // By now about 0.3 + 0.1 + 0.6 = 1.0 s have passed since the close, so the guard is over and
  // ShowingAd is false.
  run.Run(0.6);
  EXPECT_FALSE(run.Admob().ShowingAd);
  // A fresh mark, so the second return is counted on its own.
  mark = Mark(run);
  GoToBackgroundAndBack(run);
  run.Run(0.1);
  EXPECT_EQ(Shows(run, mark, "app-open"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ForegroundAfterClose,
    ::testing::Values(CloseCase{"Interstitial",
                                [](GoogleAdMobController& admob, RemoteValues& hub, FrameworkWorld& run) {
                                  hub.ShowAdNow = true;
                                  admob.ShowInterstitialAd();
                                  // The show runs from the queue, so frames are needed before
                                  // there is an ad on screen to dismiss.
                                  run.Run(0.2);
                                  admob.interstitialAd->Dismiss();
                                }},
                      CloseCase{"Rewarded",
                                [](GoogleAdMobController& admob, RemoteValues&, FrameworkWorld& run) {
                                  admob.ShowRewardedAd(nullptr);
                                  run.Run(0.2);
                                  admob.rewardedAd->Dismiss();
                                }}),
    [](const auto& test) { return std::string(test.param.name); });

struct ForegroundCase {
  const char* name;
  const char* adType;
  bool adStatus;
  bool allAppOpen;
  // Both expected counts cover AdMob shows alone, since Shows reads no other service's records.
  int appOpenShows;
  int interstitialShows;
  friend void PrintTo(const ForegroundCase& c, std::ostream* os) { *os << c.name; }
};

class Foreground : public ::testing::TestWithParam<ForegroundCase> {};

TEST_P(Foreground, ShowsWhatTheOnPauseRecordNames) {
  const ForegroundCase& c = GetParam();
  FrameworkWorld run(
      Profile({{"AppOpen", {{"OnPause_AppOpen", {{"AdStatus", c.adStatus}, {"AdType", c.adType}}}}}}));
  run.Run(kStartUp);
  run.Hub().All_AppOpen_Status = c.allAppOpen;
  const std::size_t mark = Mark(run);
  GoToBackgroundAndBack(run);
  run.Run(0.2);
  EXPECT_EQ(Shows(run, mark, "app-open"), c.appOpenShows);
  EXPECT_EQ(Shows(run, mark, "interstitial"), c.interstitialShows);
  // The "off" line depends on AdStatus alone; an app-open ad held back by All_AppOpen_Status or
  // left to MAX does not log it.
  EXPECT_EQ(run.Log().Contains(log::Level::kInfo, "Admob App Open is Off From Remote Setting."), !c.adStatus);
}

// All_AppOpen_Status blocks the "Admob" type, but "AdmobInter" shows an interstitial and passes
// with the switch off.
INSTANTIATE_TEST_SUITE_P(
    Cases, Foreground,
    ::testing::Values(ForegroundCase{"AdmobShowsTheAppOpenAd", "Admob", true, true, 1, 0},
                      ForegroundCase{"AdmobObeysTheAppOpenSwitch", "Admob", true, false, 0, 0},
                      ForegroundCase{"AdmobInterIgnoresTheAppOpenSwitch", "AdmobInter", true, false, 0, 1},
                      ForegroundCase{"MaxIsLeftToMax", "MAX", true, true, 0, 0},
                      ForegroundCase{"RecordOff", "Admob", false, true, 0, 0}),
    [](const auto& test) { return std::string(test.param.name); });

struct ReloadCase {
  const char* name;
  // Loaded in this order after start-up, with half a second of frames after each.
  std::vector<const char*> scenes;
  friend void PrintTo(const ReloadCase& c, std::ostream* os) { *os << c.name; }
};

class SceneReload : public ::testing::TestWithParam<ReloadCase> {};

TEST_P(SceneReload, LeavesOneForegroundHandler) {
  FrameworkWorld run(Profile());
  // A bare scene with a single object is enough: what matters is that the scene changes, not what
  // is in it.
  run.World().RegisterScene("Final Gameplay", [](engine::World& world) { world.CreateObject("Level"); });
  run.Run(kStartUp);
  GoogleAdMobController* controller = &run.Admob();
  for (const char* scene : GetParam().scenes) {
    run.World().LoadScene(scene);
    run.Run(0.5);
  }
  // The same address means the controller lived through the loads and was not replaced by a new
  // one.
  ASSERT_EQ(&run.Admob(), controller);
  // Cleared so that the count below covers this one return to the foreground.
  run.Log().Clear();
  const std::size_t mark = Mark(run);
  GoToBackgroundAndBack(run);
  run.Run(0.2);
  // A handler registered twice would log the line twice, so the count has to be exactly 1.
  EXPECT_EQ(LogCount(run, "Admob App State is Foreground"), 1);
  EXPECT_EQ(Shows(run, mark, "app-open"), 1);
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneReload,
                         ::testing::Values(ReloadCase{"GameplayTwice", {"Final Gameplay", "Final Gameplay"}},
                                           ReloadCase{"StartUpSceneAgain", {"Final Gameplay", "Splash"}}),
                         [](const auto& test) { return std::string(test.param.name); });

// ---- ShowingAd after a close; the ad inspector ----

TEST(AdmobInterstitial, CloseHidesTheLoadingPanelReloadsAndClearsShowingAdAfterPointEightSeconds) {
  FrameworkWorld run(Profile());
  run.Run(kStartUp);
  engine::GameObject* panel = InterstitialAdHandler::Instance->InterBreakPanel.Get();
  ASSERT_NE(panel, nullptr);
  // Opened by hand, because the test calls the controller directly; without this the later check
  // that closing hides the panel would prove nothing.
  panel->SetActive(true);
  run.Hub().ShowAdNow = true;
  run.Admob().ShowInterstitialAd();
  run.Run(0.2);
  // Marked after the show, so the one load counted below is the reload caused by the close.
  const std::size_t mark = Mark(run);
  run.Admob().interstitialAd->Dismiss();
  run.Run(0.1);
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_EQ(Loads(run, mark, "interstitial"), 1);
  run.Run(0.5);
  // 0.1 + 0.5 = 0.6 s after the close the flag must still be set; 0.4 s later, at 1.0 s, it must
  // be gone. The two checks bracket the 0.8 s delay.
  EXPECT_TRUE(run.Admob().ShowingAd);
  run.Run(0.4);
  EXPECT_FALSE(run.Admob().ShowingAd);
}

struct InspectorCase {
  const char* name;
  // An empty text makes the simulated inspector open; any other text is the error it fails with.
  const char* error;
  bool debugLogs;
  const char* resultLine;
  friend void PrintTo(const InspectorCase& c, std::ostream* os) { *os << c.name; }
};

class AdInspector : public ::testing::TestWithParam<InspectorCase> {};

TEST_P(AdInspector, AnnouncesItselfAlwaysAndItsResultThroughTheDebugLog) {
  const InspectorCase& c = GetParam();
  // Names ShowDebugLogs explicitly and so overrides the default that Profile turns on.
  FrameworkWorld run(Profile({{"Other_Varibles", {{"ShowDebugLogs", c.debugLogs}}}},
                             {{"admob", {{"inspectorError", c.error}}}}));
  run.Run(kStartUp);
  run.Admob().AdmobInspector();
  run.Run(0.1);
  EXPECT_TRUE(run.Log().Contains(log::Level::kInfo, "Opening ad Inspector."));
  // The result line must be missing when debug logs are off, while the opening line above is
  // expected in all cases.
  EXPECT_EQ(LogCount(run, c.resultLine), c.debugLogs ? 1 : 0);
  EXPECT_EQ(run.Services().Recorder().Find("admob", "ad-inspector").size(), 1u);
}

// The quiet case opens without an error, so the missing result line can only come from the debug
// setting.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdInspector,
    ::testing::Values(InspectorCase{"Opened", "", true, "Ad Inspector opened successfully."},
                      InspectorCase{"Failed", "Inspector unavailable", true,
                                    "Ad Inspector failed to open with error: Inspector unavailable"},
                      InspectorCase{"QuietWithoutDebugLogs", "", false, "Ad Inspector opened successfully."}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace lancer::ads
