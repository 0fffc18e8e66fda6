// The simulated AdMob SDK: full-screen ads serve one show with their events and paid values, banners and
// their collapsible answer, no-fill errors, the event threads and the ad inspector.

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/services/admob_sdk.h"
#include "platform/services/hub_run.h"

namespace lancer::services {
namespace {

using testing::HubRun;

// Events from any thread, with whether each arrived on the main thread.
class EventLog {
 public:
  // The returned handler keeps a pointer to this log, so the log must outlive any ad that can
  // still raise the event.
  std::function<void()> Note(std::string name) {
    return [this, name] { Add(name); };
  }
  // Handlers can run on a worker thread while the test reads, hence the lock. Both lists grow
  // under the same lock, so entry i of one always belongs to entry i of the other.
  void Add(const std::string& name) {
    std::lock_guard lock(mutex_);
    names_.push_back(name);
    onMain_.push_back(std::this_thread::get_id() == main_);
  }
  // Returns a copy, so the caller can compare it without holding the lock while more events come
  // in.
  std::vector<std::string> Names() const {
    std::lock_guard lock(mutex_);
    return names_;
  }
  std::vector<bool> OnMain() const {
    std::lock_guard lock(mutex_);
    return onMain_;
  }

 private:
  mutable std::mutex mutex_;
  // Taken when the log is constructed, so the log must be created on the test's main thread for
  // the comparison in Add to mean anything.
  std::thread::id main_ = std::this_thread::get_id();
  std::vector<std::string> names_;
  std::vector<bool> onMain_;
};

// The handlers refer to both log and paid, which therefore have to live as long as the ad can
// raise events.
FullScreenContentEvents Record(EventLog& log, std::vector<AdValue>& paid) {
  FullScreenContentEvents events;
  events.onAdFullScreenContentOpened = log.Note("opened");
  events.onAdFullScreenContentClosed = log.Note("closed");
  events.onAdFullScreenContentFailed = [&log](const AdError& error) { log.Add("failed: " + error.message); };
  events.onAdImpressionRecorded = log.Note("impression");
  events.onAdClicked = log.Note("clicked");
  events.onAdPaid = [&log, &paid](const AdValue& value) {
    // The value is stored before the name is logged, so the order of a handler's two effects is
    // fixed: by the time "paid" is logged, its value has been added.
    paid.push_back(value);
    log.Add("paid");
  };
  return events;
}

struct FullScreenCase {
  AdMobFormat format;
  std::vector<std::string> shown;  // events of a show watched to the end
};

class AdMobFullScreen : public ::testing::TestWithParam<FullScreenCase> {};

// GoogleTest finds this by argument lookup and uses it to print the parameter as a format name in
// its output.
void PrintTo(const FullScreenCase& c, std::ostream* out) {
  *out << AdMobSdk::FormatName(c.format);
}

// Loads the parameter's format and returns the ad (null when the load failed, error kept).
std::shared_ptr<FullScreenAd> Load(HubRun& run, AdMobFormat format, std::optional<AdError>* error = nullptr) {
  AdMobSdk& sdk = run.Hub().AdMob();
  std::shared_ptr<FullScreenAd> ad;
  bool done = false;
  // Generic in its first parameter because each loader hands over its own ad type; the assignment
  // turns it into a pointer to the common base.
  auto take = [&](auto loaded, std::optional<AdError> failure) {
    ad = std::move(loaded);
    if (error) *error = failure;
    done = true;
  };
  // Gives ids such as "unit-interstitial", which the inspector test looks for.
  const std::string unit = "unit-" + std::string(AdMobSdk::FormatName(format));
  if (format == AdMobFormat::kInterstitial) sdk.LoadInterstitialAd(unit, {}, take);
  if (format == AdMobFormat::kRewarded) sdk.LoadRewardedAd(unit, {}, take);
  if (format == AdMobFormat::kAppOpen) sdk.LoadAppOpenAd(unit, {}, take);
  // The answer comes while the simulation is stepped, not inside the load call. EXPECT is used
  // because GoogleTest's ASSERT macros cannot be used in a function that returns a value.
  EXPECT_TRUE(run.StepUntil([&] { return done; }));
  return ad;
}

// The formats have separate Show methods, the rewarded one taking a reward handler, so the
// concrete type has to be found first. An ad that is neither rewarded nor interstitial is taken to
// be an app open ad, and a new format would need its own branch before that cast.
void Show(FullScreenAd& ad, EventLog& log) {
  if (auto* rewarded = dynamic_cast<RewardedAd*>(&ad)) {
    rewarded->Show([&log](const Reward& reward) {
      // The amount is cut to a whole number for the log, so 5 coins read "reward coins 5".
      log.Add("reward " + reward.type + " " + std::to_string(int(reward.amount)));
    });
  } else if (auto* interstitial = dynamic_cast<InterstitialAd*>(&ad)) {
    interstitial->Show();
  } else {
    static_cast<AppOpenAd&>(ad).Show();
  }
}

// Follows one ad from load to close, then tries to show it again. The profile has to be complete
// before HubRun is built from it, which is why all settings come first.
TEST_P(AdMobFullScreen, ServesOneShowWithItsEventsOnTheMainThreadAndPaysInMicros) {
  ServiceProfile profile = DefaultServiceProfile();
  // A reference into the profile, so the settings below change the section of the format under
  // test and leave the other two at their defaults.
  AdFormatProfile& format = GetParam().format == AdMobFormat::kInterstitial ? profile.admob.interstitial
                            : GetParam().format == AdMobFormat::kRewarded   ? profile.admob.rewarded
                                                                            : profile.admob.appOpen;
  format.loadLatencySeconds = 0.5;
  // One unit of currency is a million micros, so 0.0125 must be reported as 12500. Setting the
  // currency to EUR changes the code that is reported, not the amount.
  format.revenueUsd = 0.0125;
  format.displaySeconds = 3;
  profile.admob.currencyCode = "EUR";
  profile.admob.precision = "estimated";
  profile.admob.rewardType = "coins";
  profile.admob.rewardAmount = 5;
  HubRun run(profile);
  run.Hub().AdMob().SetRaiseAdEventsOnMainThread(true);

  const double asked = run.Hub().Now();
  std::shared_ptr<FullScreenAd> ad = Load(run, GetParam().format);
  ASSERT_TRUE(ad);
  // The wait should match the configured load time of 0.5 seconds; the tolerance leaves room for
  // whole frame steps.
  EXPECT_NEAR(run.Hub().Now() - asked, 0.5, 0.05);
  EXPECT_TRUE(ad->CanShowAd());

  EventLog log;
  std::vector<AdValue> paid;
  ad->SetEvents(Record(log, paid));
  Show(*ad, log);
  // The ad is used up as soon as Show is called, before its first event has arrived.
  EXPECT_FALSE(ad->CanShowAd());
  EXPECT_TRUE(log.Names().empty()) << "events never arrive inside the call that causes them";
  // Long enough for opened, impression and paid to arrive, so that the click lands after them.
  // Together with the 3.2 seconds below this passes the 3 second display time, and the ad closes
  // by itself.
  run.StepSeconds(0.2);
  ad->Click();
  run.StepSeconds(3.2);
  std::vector<std::string> expected = GetParam().shown;
  // Index 3 is right after "paid" in all three cases. For the rewarded format that puts the click
  // before the reward and the close.
  expected.insert(expected.begin() + 3, "clicked");
  EXPECT_EQ(log.Names(), expected);
  for (const bool onMain : log.OnMain()) EXPECT_TRUE(onMain);
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(paid[0].valueMicros, 12500);
  EXPECT_EQ(paid[0].currencyCode, "EUR");
  EXPECT_EQ(paid[0].precision, AdValue::PrecisionType::kEstimated);

  // A second show of the same object fails and pays nothing.
  Show(*ad, log);
  // The refusal is also delivered as an event, so time has to pass before it can be seen.
  run.StepSeconds(0.1);
  EXPECT_EQ(log.Names().back(), "failed: The ad has already been shown.");
  EXPECT_EQ(paid.size(), 1u);
}

// The rewarded row alone expects a reward, and it has to arrive before the ad closes.
INSTANTIATE_TEST_SUITE_P(
    Formats, AdMobFullScreen,
    ::testing::Values(FullScreenCase{AdMobFormat::kInterstitial, {"opened", "impression", "paid", "closed"}},
                      FullScreenCase{AdMobFormat::kRewarded,
                                     {"opened", "impression", "paid", "reward coins 5", "closed"}},
                      FullScreenCase{AdMobFormat::kAppOpen, {"opened", "impression", "paid", "closed"}}),
    [](const auto& param) {
      return std::string(param.param.format == AdMobFormat::kInterstitial ? "Interstitial"
                         : param.param.format == AdMobFormat::kRewarded   ? "Rewarded"
                                                                          : "AppOpen");
    });

// Runs the same steps twice, once with a show that works but is dismissed after a second, and once
// with a show that fails. Neither may log a reward.
TEST(AdMobSdk, RewardedClosedEarlyOrFailingToShowGrantsNothing) {
  for (const bool showFails : {false, true}) {
    SCOPED_TRACE(showFails ? "show error" : "dismissed early");
    ServiceProfile profile = DefaultServiceProfile();
    // A message set here makes the show itself fail; the load before it still succeeds.
    if (showFails) profile.admob.rewarded.showError = "Activity is gone.";
    HubRun run(profile);
    run.Hub().AdMob().SetRaiseAdEventsOnMainThread(true);
    std::shared_ptr<FullScreenAd> ad = Load(run, AdMobFormat::kRewarded);
    ASSERT_TRUE(ad);
    EventLog log;
    std::vector<AdValue> paid;
    ad->SetEvents(Record(log, paid));
    Show(*ad, log);
    run.StepSeconds(1);
    ad->Dismiss();
    // Waits well past the dismissal so that a reward arriving late would be caught too.
    run.StepSeconds(20);
    // A dismissed ad has still been seen, so its impression is paid. In the failing case Dismiss
    // adds no "closed", because the ad never opened.
    const std::vector<std::string> expected =
        showFails ? std::vector<std::string>{"failed: Activity is gone."}
                  : std::vector<std::string>{"opened", "impression", "paid", "closed"};
    EXPECT_EQ(log.Names(), expected);
  }
}

// Main-thread delivery is left off here, so handlers run on a worker, and the order within the
// step must still hold.
TEST(AdMobSdk, RaisesEachStepsEventsInOrderOnAWorkerUnlessToldToUseTheMainThread) {
  HubRun run;
  std::shared_ptr<FullScreenAd> ad = Load(run, AdMobFormat::kInterstitial);
  ASSERT_TRUE(ad);
  EventLog log;
  std::vector<AdValue> paid;
  ad->SetEvents(Record(log, paid));
  Show(*ad, log);
  // Waits for the count instead of a fixed time, since the worker adds names on its own schedule.
  // The three events belong to the opening of the ad; the close comes later and is not waited for.
  ASSERT_TRUE(run.StepUntil([&] { return log.Names().size() == 3; }));
  EXPECT_EQ(log.Names(), (std::vector<std::string>{"opened", "impression", "paid"}));
  for (const bool onMain : log.OnMain()) EXPECT_FALSE(onMain);
  EXPECT_FALSE(ad->CanShowAd());  // a worker handler may ask; the flag is atomic
}

// One unit is made to fail and another to fill, so the inspector's record has both outcomes to
// list.
TEST(AdMobSdk, ANoFillReportsTheProfilesErrorAndTheInspectorListsIt) {
  ServiceProfile profile = DefaultServiceProfile();
  // A fill rate of 0 makes the load fail for certain, whatever the seed.
  profile.admob.interstitial.fillRate = 0;
  profile.admob.interstitial.noFillErrorCode = 3;
  profile.admob.interstitial.noFillErrorMessage = "Request Error: No ad to show.";
  profile.admob.inspectorError = "Ad inspector cannot be opened in release builds.";
  HubRun run(profile);
  std::optional<AdError> error;
  EXPECT_FALSE(Load(run, AdMobFormat::kInterstitial, &error));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, 3);
  EXPECT_EQ(error->message, "Request Error: No ad to show.");
  // The rewarded section keeps its defaults and fills, which shows that the error settings apply
  // to the interstitial format alone.
  EXPECT_TRUE(Load(run, AdMobFormat::kRewarded));

  std::optional<AdError> inspector;
  bool reported = false;
  // Opening the inspector is set up to fail, yet the state of the ad units is still recorded, as
  // the checks on the dump show.
  run.Hub().AdMob().OpenAdInspector([&](std::optional<AdError> failure) {
    inspector = failure;
    reported = true;
  });
  ASSERT_TRUE(run.StepUntil([&] { return reported; }));
  ASSERT_TRUE(inspector);
  EXPECT_EQ(inspector->message, "Ad inspector cannot be opened in release builds.");
  const auto dumps = run.Hub().Recorder().Find("admob", "ad-inspector");
  ASSERT_EQ(dumps.size(), 1u);
  const nlohmann::json& units = dumps[0].fields["adUnits"];
  // Both units are listed in the order in which they were first loaded, so index 0 is the failed
  // interstitial and index 1 the filled rewarded ad.
  ASSERT_EQ(units.size(), 2u);
  EXPECT_EQ(units[0]["adUnitId"], "unit-interstitial");
  EXPECT_EQ(units[0]["failures"], 1);
  EXPECT_EQ(units[0]["lastResult"], "failed");
  EXPECT_EQ(units[0]["lastError"]["message"], "Request Error: No ad to show.");
  EXPECT_EQ(units[1]["format"], "rewarded");
  EXPECT_EQ(units[1]["fills"], 1);
  EXPECT_EQ(units[1]["network"], "Google AdMob");
}

// Each run makes 24 loads at even odds and writes their results as a string of ones and zeros. The
// same seed must give the same string in a fresh run, and seeds 7 and 8 must differ. With fixed
// seeds the outcome does not vary between test runs.
TEST(AdMobSdk, TheSeedDecidesWhichLoadsFill) {
  auto fills = [](std::uint64_t seed) {
    ServiceProfile profile = DefaultServiceProfile();
    profile.seed = seed;
    profile.admob.interstitial.fillRate = 0.5;
    HubRun run(profile);
    // Starts as question marks, so a load that never answered would stay visible in the pattern.
    std::string pattern(24, '?');
    for (std::size_t i = 0; i < pattern.size(); ++i) {
      // The index is captured by value, so each answer goes to its own place no matter in which
      // order the loads finish.
      run.Hub().AdMob().LoadInterstitialAd("unit", {},
                                           [&pattern, i](auto ad, auto) { pattern[i] = ad ? '1' : '0'; });
    }
    run.StepSeconds(1.5);
    return pattern;
  };
  const std::string first = fills(7);
  EXPECT_EQ(fills(7), first);
  EXPECT_NE(first.find('1'), std::string::npos);
  EXPECT_NE(first.find('0'), std::string::npos);
  EXPECT_NE(fills(8), first);
}

// The request has to ask and the profile has to serve. The third row makes sure that a profile
// willing to serve does not make a banner collapsible unasked.
TEST(AdMobSdk, ABannerComesBackCollapsibleOnlyWhenAskedAndServed) {
  struct Case {
    bool asked;
    bool served;
    bool collapsible;
  };
  for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
    SCOPED_TRACE(std::string(c.asked ? "asked" : "not asked") + (c.served ? ", served" : ", not served"));
    ServiceProfile profile = DefaultServiceProfile();
    profile.admob.banner.collapsible = c.served;
    HubRun run(profile);
    run.Hub().AdMob().SetRaiseAdEventsOnMainThread(true);
    auto banner = run.Hub().AdMob().CreateBannerView("banner-unit", AdSize::Banner(), AdPosition::kBottom);
    bool loaded = false;
    BannerViewEvents events;
    events.onBannerAdLoaded = [&] { loaded = true; };
    banner->SetEvents(events);
    AdRequest request;
    // Asking is done through the request's extras rather than a field of its own.
    if (c.asked) request.extras["collapsible"] = "bottom";
    banner->LoadAd(request);
    ASSERT_TRUE(run.StepUntil([&] { return loaded; }));
    EXPECT_EQ(banner->IsCollapsible(), c.collapsible);
    // The load record must carry the extras just as they were sent, which is checked for the
    // request that asked for nothing as well.
    EXPECT_EQ(run.Hub().Recorder().Find("admob", "load")[0].fields["extras"], nlohmann::json(request.extras));
  }
}

// All three banners share one set of events and one log, so the log's final size shows whether the
// two destroyed ones added anything.
TEST(AdMobSdk, ABannerPaysOnceWhenSeenAndADestroyedOneRaisesNothing) {
  HubRun run;
  AdMobSdk& sdk = run.Hub().AdMob();
  sdk.SetRaiseAdEventsOnMainThread(true);
  EventLog log;
  std::vector<AdValue> paid;
  BannerViewEvents events;
  events.onBannerAdLoaded = log.Note("loaded");
  events.onAdImpressionRecorded = log.Note("impression");
  events.onAdPaid = [&](const AdValue& value) {
    paid.push_back(value);
    log.Add("paid");
  };
  events.onAdClicked = log.Note("clicked");
  events.onAdFullScreenContentOpened = log.Note("opened");
  events.onAdFullScreenContentClosed = log.Note("closed");

  auto square = sdk.CreateBannerView("square-unit", AdSize::MediumRectangle(), AdPosition::kCenter);
  square->SetEvents(events);
  // Hidden before loading, so the banner loads without being seen; "loaded" must come without an
  // impression or a payment.
  square->Hide();
  square->LoadAd({});
  run.StepSeconds(1);
  EXPECT_EQ(log.Names(), (std::vector<std::string>{"loaded"}));
  square->Show();
  // The second Show must not count another impression.
  square->Show();
  square->Click();
  run.StepSeconds(1.5);
  // For a banner the click also opens and closes full-screen content, so one Click leads to three
  // events.
  EXPECT_EQ(log.Names(),
            (std::vector<std::string>{"loaded", "impression", "paid", "clicked", "opened", "closed"}));
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(paid[0].valueMicros, 400);  // the square banner's revenue, not the banner's
  EXPECT_EQ(run.Hub().Recorder().Find("admob", "paid")[0].fields["format"], "square-banner");

  // Destroyed before its load resolves, and destroyed after the load but before its event arrives.
  auto banner = sdk.CreateBannerView("banner-unit", AdSize::Banner(), AdPosition::kTop);
  banner->SetEvents(events);
  banner->LoadAd({});
  // No frame has run since LoadAd, so the load is still pending when the banner is destroyed.
  banner->Destroy();
  auto late = sdk.CreateBannerView("late-unit", AdSize::Banner(), AdPosition::kTop);
  late->SetEvents(events);
  late->LoadAd({});
  // IsLoaded turns true before the loaded event reaches its handler. Stopping on it puts the
  // Destroy below in that gap, where a fixed waiting time might miss it.
  ASSERT_TRUE(run.StepUntil([&] { return late->IsLoaded(); }));
  late->Destroy();
  run.StepSeconds(2);
  // Still the six names from the square banner, so neither destroyed banner raised an event in the
  // two seconds given.
  EXPECT_EQ(log.Names().size(), 6u);
  EXPECT_FALSE(banner->IsLoaded());
}

// The network records the impression as paid in one frame and the app hears of it in the next; an ad
// destroyed in between never reached the app, and its impression is recorded as lost instead.
TEST(AdMobPaidDelivery, AnAdDestroyedBeforeItsPaidEventArrivesRecordsTheImpressionAsLost) {
  // Three ads run in turn: a banner kept alive, a banner destroyed after its impression was
  // recorded, and an interstitial destroyed at the same point.
  HubRun run;
  AdMobSdk& sdk = run.Hub().AdMob();
  sdk.SetRaiseAdEventsOnMainThread(true);
  EventLog log;
  std::vector<AdValue> paid;
  // Counts the paid records of the whole run, so the waits below expect running totals of 1, 2 and
  // 3 rather than one per ad.
  const auto paidRecords = [&] { return run.Hub().Recorder().Find("admob", "paid").size(); };

  BannerViewEvents bannerEvents;
  bannerEvents.onAdPaid = [&](const AdValue& value) { paid.push_back(value); };
  auto delivered = sdk.CreateBannerView("kept-unit", AdSize::Banner(), AdPosition::kTop);
  delivered->SetEvents(bannerEvents);
  delivered->LoadAd({});
  // Stops as soon as the network's record exists; the short step after it lets the event reach the
  // app.
  ASSERT_TRUE(run.StepUntil([&] { return paidRecords() == 1; }));
  run.StepSeconds(0.1);
  EXPECT_EQ(paid.size(), 1u);

  auto banner = sdk.CreateBannerView("gone-unit", AdSize::Banner(), AdPosition::kTop);
  banner->SetEvents(bannerEvents);
  banner->LoadAd({});
  ASSERT_TRUE(run.StepUntil([&] { return paidRecords() == 2; }));
  // Nothing may be stepped between the wait above and this call, or the paid event would be
  // delivered and the case would be lost.
  banner->Destroy();

  std::shared_ptr<FullScreenAd> ad = Load(run, AdMobFormat::kInterstitial);
  ASSERT_TRUE(ad);
  // Uses the same paid vector as the banners, so a payment that slipped through would raise the
  // size checked below.
  ad->SetEvents(Record(log, paid));
  Show(*ad, log);
  ASSERT_TRUE(run.StepUntil([&] { return paidRecords() == 3; }));
  ad->Destroy();
  run.StepSeconds(1);

  EXPECT_EQ(paid.size(), 1u) << "only the kept banner's impression reached the app";
  // The interstitial's opened and impression events were still waiting as well, and destroying the
  // ad dropped them with the paid one.
  EXPECT_TRUE(log.Names().empty());
  const std::vector<ServiceRecord> lost = run.Hub().Recorder().Find("admob", "paid-lost");
  // The lost records follow the order of destruction, banner first.
  ASSERT_EQ(lost.size(), 2u);
  EXPECT_EQ(lost[0].fields["adUnitId"], "gone-unit");
  EXPECT_EQ(lost[0].fields["format"], "banner");
  EXPECT_EQ(lost[1].fields["format"], "interstitial");
  // Entry 2 of the paid records is the interstitial's, the third impression of the run. The lost
  // record must carry the same amount, so that the two can be set against each other.
  EXPECT_EQ(lost[1].fields["valueMicros"],
            run.Hub().Recorder().Find("admob", "paid")[2].fields["valueMicros"]);
}

// First a valid text that sets a few fields, then four texts with one bad field each.
TEST(AdNetworkProfile, ReadsTheFormatAndConsentSectionsAndReportsBadFieldsWithTheirPaths) {
  json::Diagnostics clean;
  Result<ServiceProfile> read = ReadServiceProfile(
      R"({"admob": {"rewarded": {"fillRate": 0.25, "showError": "gone"}},
          "max": {"mrec": {"collapsible": true}},
          "consent": {"answer": "custom", "consentedPurposes": [1, 3]}})",
      clean);
  ASSERT_TRUE(read.Ok());
  EXPECT_TRUE(clean.Empty()) << ::testing::PrintToString(clean.Lines());
  EXPECT_EQ(read.Value().admob.rewarded.fillRate, 0.25);
  EXPECT_EQ(read.Value().admob.rewarded.showError, "gone");
  // A field left out of a section that is present keeps its default, so a profile needs to name
  // only what it changes.
  EXPECT_EQ(read.Value().admob.rewarded.revenueUsd, DefaultServiceProfile().admob.rewarded.revenueUsd);
  EXPECT_TRUE(read.Value().max.mrec.collapsible);
  EXPECT_EQ(read.Value().max.mrec.noFillErrorCode, 204);
  EXPECT_EQ(read.Value().consent.consentedPurposes, (std::vector<std::int32_t>{1, 3}));

  struct Case {
    const char* text;
    const char* path;
    json::IssueKind kind;
  };
  // Covers three kinds of problem: a rate of 1.5 is out of range, a word stands where a number
  // belongs, and two names are not among the accepted values.
  const Case cases[] = {
      {R"({"admob": {"banner": {"fillRate": 1.5}}})", "admob.banner.fillRate", json::IssueKind::kOutOfRange},
      {R"({"max": {"interstitial": {"noFillErrorCode": "NoFill"}}})", "max.interstitial.noFillErrorCode",
       json::IssueKind::kWrongType},
      {R"({"admob": {"precision": "exact"}})", "admob.precision", json::IssueKind::kUnknownValue},
      {R"({"consent": {"answer": "maybe"}})", "consent.answer", json::IssueKind::kUnknownValue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    json::Diagnostics issues;
    // A bad field does not make the reading fail. It is reported as an issue, so callers have to
    // look at the diagnostics as well as the result.
    ASSERT_TRUE(ReadServiceProfile(c.text, issues).Ok());
    // Exactly one issue is expected, so a bad field must not set off further reports about its
    // section.
    ASSERT_EQ(issues.Size(), 1u) << ::testing::PrintToString(issues.Lines());
    EXPECT_EQ(issues.Issues()[0].path, c.path);
    EXPECT_EQ(issues.Issues()[0].kind, c.kind);
  }
}

}  // namespace
}  // namespace lancer::services
