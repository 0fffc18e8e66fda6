// The simulated MAX SDK: full-screen units with their ad info, retries and one show each, ad views that
// pay when seen and refresh, consent data, the mediation debugger, and calls from several threads.

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/services/admob_sdk.h"
#include "platform/services/hub_run.h"
#include "platform/services/max_sdk.h"

namespace lancer::services {
namespace {

using testing::HubRun;

// Every event of one subscription, with the ad info it carried and whether it arrived off the main thread.
struct Seen {
  std::string event;
  std::string adUnitId;
  // Left at its defaults for a failed load, since that event brings no ad info.
  AdInfo info;
  bool offMain = false;
};

// Collects events raised on the SDK's thread while the test reads them from the main one, so each
// access to the list takes the mutex. The handlers hold a pointer to this object, which must
// therefore outlive their use.
class Recorder {
 public:
  MaxAdEvents Events() {
    MaxAdEvents events;
    // Builds the handler for the five events that have the same signature. It keeps the bare name
    // pointer, which is fine for string literals because they last as long as the program.
    auto note = [this](const char* name) {
      return [this, name](const std::string& unit, const AdInfo& info) { Add(name, unit, info); };
    };
    events.onAdLoaded = note("loaded");
    events.onAdDisplayed = note("displayed");
    events.onAdClicked = note("clicked");
    events.onAdHidden = note("hidden");
    events.onAdRevenuePaid = note("revenue");
    // The error code becomes part of the event name, as in "load-failed NoFill", so comparing
    // Names() checks the codes as well.
    events.onAdLoadFailed = [this](const std::string& unit, const MaxErrorInfo& error) {
      Add("load-failed " + MaxErrorCodeName(error.code), unit, {});
    };
    events.onAdDisplayFailed = [this](const std::string& unit, const MaxErrorInfo& error,
                                      const AdInfo& info) {
      Add("display-failed " + MaxErrorCodeName(error.code), unit, info);
    };
    // Label and amount go into the name too: 3 gems are noted as "reward gems 3".
    events.onAdReceivedReward = [this](const std::string& unit, const MaxReward& reward, const AdInfo& info) {
      Add("reward " + reward.label + " " + std::to_string(reward.amount), unit, info);
    };
    return events;
  }
  // Returns a copy made under the lock, so a caller can loop over it while new events keep
  // arriving.
  std::vector<Seen> All() const {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    // Goes through All() and takes no lock itself; std::mutex isn't recursive, so holding it here
    // as well would deadlock.
    for (const Seen& seen : All()) names.push_back(seen.event);
    return names;
  }
  std::size_t Count() const {
    std::lock_guard lock(mutex_);
    return seen_.size();
  }

 private:
  void Add(std::string event, const std::string& unit, const AdInfo& info) {
    std::lock_guard lock(mutex_);
    // Runs on the thread that raised the event, so the id compared here is that thread's own.
    seen_.push_back({std::move(event), unit, info, std::this_thread::get_id() != main_});
  }
  mutable std::mutex mutex_;
  // Taken at construction, so a Recorder has to be created on the main thread for offMain to mean
  // anything.
  std::thread::id main_ = std::this_thread::get_id();
  std::vector<Seen> seen_;
};

// formatText serves three times: as the expected adFormat in the ad info, as the printed parameter
// and as the test's name suffix. The shown list holds the full expected event order.
struct FullScreenCase {
  MaxAdFormat format;
  const char* formatText;
  std::vector<std::string> shown;
};

class MaxFullScreen : public ::testing::TestWithParam<FullScreenCase> {};

// GoogleTest finds this by argument-dependent lookup and prints the format's name in place of the
// raw bytes of the struct.
void PrintTo(const FullScreenCase& c, std::ostream* out) {
  *out << c.formatText;
}

TEST_P(MaxFullScreen, LoadsShowsOnceAndRaisesEveryEventOffTheMainThreadWithItsAdInfo) {
  ServiceProfile profile = DefaultServiceProfile();
  // A reference into the profile, so the settings below land in the format under test. They must
  // be made before HubRun takes its copy of the profile.
  AdFormatProfile& format = GetParam().format == MaxAdFormat::kInterstitial ? profile.max.interstitial
                            : GetParam().format == MaxAdFormat::kRewarded   ? profile.max.rewarded
                                                                            : profile.max.appOpen;
  format.revenueUsd = 0.0275;
  format.networkName = "Unity Ads";
  format.displaySeconds = 2;
  profile.max.rewardLabel = "gems";
  profile.max.rewardAmount = 3;
  HubRun run(profile);
  MaxSdk& max = run.Hub().Max();
  Recorder seen;
  max.SubscribeAdEvents(GetParam().format, seen.Events());
  // Subscribed to banners alone; it must stay empty, which shows that events go only to
  // subscribers of their own format.
  Recorder otherFormat;
  max.SubscribeAdEvents(MaxAdFormat::kBanner, otherFormat.Events());

  max.LoadAd(GetParam().format, "0123456789abcdef");
  max.LoadAd(GetParam().format, "0123456789abcdef");  // already loading: ignored
  ASSERT_TRUE(run.StepUntil([&] { return max.IsAdReady("0123456789abcdef"); }));
  max.LoadAd(GetParam().format, "0123456789abcdef");  // ready: ignored
  max.ShowAd("0123456789abcdef", "level_end");
  // Showing uses up the ad at once, before another frame is stepped.
  EXPECT_FALSE(max.IsAdReady("0123456789abcdef"));
  // This refused show accounts for "display-failed FullscreenAdNotReady", which is expected ahead
  // of "displayed". It names no placement, so "level_end" in the revenue event must come from the
  // first call.
  max.ShowAd("0123456789abcdef");  // the one ad is on screen already
  ASSERT_TRUE(run.StepUntil([&] { return seen.Count() >= GetParam().shown.size(); }));
  // The wait above ends at the expected count; the extra half second gives a surplus event time to
  // turn up and break the comparison.
  run.StepSeconds(0.5);

  EXPECT_EQ(seen.Names(), GetParam().shown);
  for (const Seen& event : seen.All()) {
    SCOPED_TRACE(event.event);
    EXPECT_TRUE(event.offMain);
    EXPECT_EQ(event.adUnitId, "0123456789abcdef");
    EXPECT_EQ(event.info.adFormat, GetParam().formatText);
  }
  // Index 3 is the revenue event for all three formats: loaded, display-failed and displayed come
  // before it. The reward comes later and doesn't shift it.
  const Seen revenue = seen.All()[3];
  ASSERT_EQ(revenue.event, "revenue");
  EXPECT_DOUBLE_EQ(revenue.info.revenue, 0.0275);
  EXPECT_EQ(revenue.info.networkName, "Unity Ads");
  EXPECT_EQ(revenue.info.placement, "level_end");
  EXPECT_EQ(otherFormat.Count(), 0u);
  // Of the three LoadAd calls, the two made while loading and when ready leave no record.
  EXPECT_EQ(run.Hub().Recorder().Find("max", "load").size(), 1u);
}

// The formats differ in one place: rewarded expects its reward between "revenue" and "hidden",
// making six events where the others have five.
INSTANTIATE_TEST_SUITE_P(Formats, MaxFullScreen,
                         ::testing::Values(FullScreenCase{MaxAdFormat::kInterstitial,
                                                          "INTER",
                                                          {"loaded", "display-failed FullscreenAdNotReady",
                                                           "displayed", "revenue", "hidden"}},
                                           FullScreenCase{
                                               MaxAdFormat::kRewarded,
                                               "REWARDED",
                                               {"loaded", "display-failed FullscreenAdNotReady", "displayed",
                                                "revenue", "reward gems 3", "hidden"}},
                                           FullScreenCase{MaxAdFormat::kAppOpen,
                                                          "APPOPEN",
                                                          {"loaded", "display-failed FullscreenAdNotReady",
                                                           "displayed", "revenue", "hidden"}}),
                         [](const auto& param) { return std::string(param.param.formatText); });

TEST(MaxSdk, FailsLoadsAndDisplaysWithTheNamedCodesAndTheDebuggerListsThem) {
  ServiceProfile profile = DefaultServiceProfile();
  // A fill rate of 0 makes every interstitial load fail, while showError lets the rewarded ad load
  // and then fail when shown.
  profile.max.interstitial.fillRate = 0;
  profile.max.rewarded.showError = "Activity destroyed";
  HubRun run(profile);
  MaxSdk& max = run.Hub().Max();
  // One recorder takes both formats, so the final comparison also fixes the order of events
  // between the two units.
  Recorder seen;
  max.SubscribeAdEvents(MaxAdFormat::kInterstitial, seen.Events());
  max.SubscribeAdEvents(MaxAdFormat::kRewarded, seen.Events());

  max.LoadInterstitial("inter-unit");
  // The failure has to arrive before the next call, because a load requested while one is running
  // would be ignored.
  ASSERT_TRUE(run.StepUntil([&] { return seen.Count() == 1; }));
  max.LoadInterstitial("inter-unit");  // a failed unit loads again
  max.LoadRewardedAd("rewarded-unit");
  ASSERT_TRUE(run.StepUntil([&] { return seen.Count() == 3; }));
  max.ShowAd("rewarded-unit");
  ASSERT_TRUE(run.StepUntil([&] { return seen.Count() == 4; }));
  // A long idle stretch after the last failure: the SDK must not retry or reload by itself, so the
  // list stays at four events.
  run.StepSeconds(20);
  EXPECT_EQ(seen.Names(), (std::vector<std::string>{"load-failed NoFill", "load-failed NoFill", "loaded",
                                                    "display-failed AdDisplayFailed"}));

  max.ShowMediationDebugger();
  const auto dumps = run.Hub().Recorder().Find("max", "mediation-debugger");
  ASSERT_EQ(dumps.size(), 1u);
  const nlohmann::json& units = dumps[0].fields["adUnits"];
  ASSERT_EQ(units.size(), 2u);
  EXPECT_EQ(units[0]["adUnitId"], "inter-unit");
  EXPECT_EQ(units[0]["requests"], 2);
  EXPECT_EQ(units[0]["failures"], 2);
  EXPECT_EQ(units[0]["lastError"]["code"], "NoFill");
  // The failed show doesn't alter this field, which tells how the last load went.
  EXPECT_EQ(units[1]["lastResult"], "filled");
  EXPECT_EQ(units[1]["network"], "AppLovin");
  // A code without a name is written as its number, so an unknown error still shows up readably.
  EXPECT_EQ(MaxErrorCodeName(static_cast<MaxErrorCode>(-4242)), "-4242");
}

// Follows one banner through loading while hidden, first payment, one refresh, unsubscribing and
// destruction, counting events at each stage.
TEST(MaxSdk, AnAdViewPaysOnlyWhenSeenRefreshesAndStopsWhenDestroyed) {
  ServiceProfile profile = DefaultServiceProfile();
  profile.max.banner.refreshSeconds = 10;
  profile.max.banner.revenueUsd = 0.0004;
  HubRun run(profile);
  MaxSdk& max = run.Hub().Max();
  Recorder seen;
  const int id = max.SubscribeAdEvents(MaxAdFormat::kBanner, seen.Events());
  max.CreateBanner("banner-unit", MaxAdViewPosition::kBottomCenter);
  // The banner loads as soon as it is created, but being hidden it has earned nothing: "loaded"
  // comes without "revenue".
  ASSERT_TRUE(run.StepUntil([&] { return seen.Count() == 1; }));
  EXPECT_EQ(seen.Names(), (std::vector<std::string>{"loaded"}));
  ASSERT_TRUE(max.AdView("banner-unit"));
  EXPECT_FALSE(max.AdView("banner-unit")->visible);

  // Position and parameter are changed before the first show and must still be in the state read
  // after it.
  max.UpdateAdViewPosition("banner-unit", MaxAdViewPosition::kTopCenter);
  max.SetAdViewExtraParameter("banner-unit", "adaptive_banner", "true");
  max.ShowAdView("banner-unit");
  max.ShowAdView("banner-unit");  // the same creative pays once
  ASSERT_TRUE(run.StepUntil([&] { return seen.Count() == 2; }));
  const MaxAdViewState state = *max.AdView("banner-unit");
  EXPECT_EQ(state.position, MaxAdViewPosition::kTopCenter);
  EXPECT_TRUE(state.visible);
  EXPECT_EQ(state.extraParameters.at("adaptive_banner"), "true");

  // 10.6 s covers one 10 s refresh with 0.6 s to load, and stays well short of a second.
  run.StepSeconds(10.6);  // one refresh while visible: loaded and paid again
  ASSERT_TRUE(run.StepUntil([&] { return seen.Count() == 4; }));
  EXPECT_EQ(seen.Names(), (std::vector<std::string>{"loaded", "revenue", "loaded", "revenue"}));
  EXPECT_DOUBLE_EQ(seen.All()[1].info.revenue, 0.0004);
  EXPECT_EQ(seen.All()[1].info.adFormat, "BANNER");

  max.UnsubscribeAdEvents(id);
  // Time for another refresh passes, but with the subscription gone the count must stay at 4.
  run.StepSeconds(10.6);
  EXPECT_EQ(seen.Count(), 4u);
  // Counted before the view is destroyed. The 25 s that follow would have held two more refreshes,
  // so an unchanged count shows that the timer has ended.
  const std::size_t loads = run.Hub().Recorder().Find("max", "load").size();
  max.DestroyAdView("banner-unit");
  run.StepSeconds(25);
  EXPECT_EQ(run.Hub().Recorder().Find("max", "load").size(), loads);
  EXPECT_FALSE(max.AdView("banner-unit"));
}

TEST(MaxSdk, ReportsGeographyAfterInitialisationAndThePurposesTheConsentFormLeft) {
  struct Case {
    bool gdpr;
    bool answeredBefore;
    ConsentFlowUserGeography geography;
    std::optional<bool> purpose1;
    std::optional<bool> purpose10;
  };
  // An empty purpose means that no answer is known, which differs from a refusal. The custom
  // answer lists 1 but not 10, giving true and false in the first case. Without an earlier answer,
  // or outside the GDPR region, both stay empty.
  const Case cases[] = {
      {true, true, ConsentFlowUserGeography::kGdpr, true, false},
      {true, false, ConsentFlowUserGeography::kGdpr, std::nullopt, std::nullopt},
      {false, true, ConsentFlowUserGeography::kOther, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.gdpr ? "GDPR" : "other") + (c.answeredBefore ? ", answered" : ""));
    ServiceProfile profile = DefaultServiceProfile();
    profile.consent.gdprRegion = c.gdpr;
    profile.consent.answeredBefore = c.answeredBefore;
    profile.consent.answer = "custom";
    profile.consent.consentedPurposes = {1, 2, 3, 4, 7, 9};
    HubRun run(profile);
    MaxSdk& max = run.Hub().Max();
    // The geography is unknown until initialisation has finished, so code that reads it earlier
    // can't tell the regions apart.
    EXPECT_EQ(max.GetSdkConfiguration().consentFlowUserGeography, ConsentFlowUserGeography::kUnknown);
    max.InitializeSdk();
    ASSERT_TRUE(run.StepUntil([&] { return max.IsInitialized(); }));
    EXPECT_EQ(max.GetSdkConfiguration().consentFlowUserGeography, c.geography);
    EXPECT_EQ(max.GetPurposeConsentStatus(1), c.purpose1);
    EXPECT_EQ(max.GetPurposeConsentStatus(10), c.purpose10);
    EXPECT_FALSE(max.HasUserConsent());
    max.SetHasUserConsent(false);
    EXPECT_EQ(max.HasUserConsent(), false);
  }
}

// Four threads load and show their own units at once while the main thread steps frames. The check
// is on the balance of events: each unit must see exactly one ending for each of its three shows.
TEST(MaxSdk, TakesCallsFromSeveralThreadsWhileTheMainThreadSteps) {
  ServiceProfile profile = DefaultServiceProfile();
  profile.max.interstitial.displaySeconds = 0.3;
  profile.max.rewarded.displaySeconds = 0.3;
  // About three loads in ten fail, so callers also go through the path of loading again after a
  // failure.
  profile.max.interstitial.fillRate = 0.7;
  HubRun run(profile);
  MaxSdk& max = run.Hub().Max();
  Recorder seen;
  max.SubscribeAdEvents(MaxAdFormat::kInterstitial, seen.Events());
  max.SubscribeAdEvents(MaxAdFormat::kRewarded, seen.Events());
  // Counts how often a unit's show came to an end, either as "hidden" or as a name that starts
  // with "display-failed"; rfind with position 0 tests for that prefix.
  auto ended = [&seen](const std::string& unit) {
    int count = 0;
    for (const Seen& event : seen.All()) {
      count +=
          event.adUnitId == unit && (event.event == "hidden" || event.event.rfind("display-failed", 0) == 0);
    }
    return count;
  };
  constexpr int kCallers = 4;
  constexpr int kRounds = 3;
  std::atomic<int> finished{0};
  std::atomic<bool> stop{false};
  std::vector<std::thread> callers;
  for (int t = 0; t < kCallers; ++t) {
    // t is captured by value because the loop goes on changing it while the threads start.
    callers.emplace_back([&, t] {
      const std::string unit = "unit-" + std::to_string(t);
      // Even numbers load interstitials and odd ones rewarded ads, so unit-0 and unit-2 share one
      // format, unit-1 and unit-3 the other.
      const MaxAdFormat format = t % 2 ? MaxAdFormat::kRewarded : MaxAdFormat::kInterstitial;
      for (int round = 0; round < kRounds; ++round) {
        // Asks again every millisecond: a call made during a load is ignored, and one made after a
        // failed load starts a new one.
        while (!max.IsAdReady(unit) && !stop) {
          max.LoadAd(format, unit);
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Another unit's ad may be on screen, in which case this show is refused. Either way the
        // round ends once ended() exceeds its number: round 0 waits for the first ending, round 2
        // for the third.
        max.ShowAd(unit);
        (void)max.MediationDebuggerDump();
        while (ended(unit) <= round && !stop) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      ++finished;
    });
  }
  // The callers wait for ads that advance only as frames are stepped, so the main thread must keep
  // stepping here; joining straight away would hang. EXPECT, unlike ASSERT, carries on after a
  // timeout to the stop and join below.
  EXPECT_TRUE(run.StepUntil([&] { return finished == kCallers; }, 60));
  // Releases callers still in a waiting loop after a timeout. They must all be joined, since
  // destroying a joinable std::thread ends the process.
  stop = true;
  for (std::thread& caller : callers) caller.join();
  // Each unit ended every show it started, whether shown or refused while another ad was on screen.
  for (int t = 0; t < kCallers; ++t) EXPECT_EQ(ended("unit-" + std::to_string(t)), kRounds);
  // How many shows were refused depends on thread timing, so the test asks for just one ad that
  // ran to its end.
  EXPECT_GE(run.Hub().Recorder().Find("max", "hidden").size(), 1u);
}

}  // namespace
}  // namespace lancer::services
