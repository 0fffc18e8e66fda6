/*
 * Exercises the simulated Firebase: the dependency check, remote config's fetch, activate and keep
 * cycle, and the reading of single values. A test builds a profile, starts a HubRun on it and
 * steps frames until the callbacks arrive. Fetched values don't answer GetValue until
 * ActivateAsync has run, and activated ones are written to the run's data folder, from which a
 * second run on the same folder reads them. Tests of kept values therefore use two runs in turn.
 * The last two cover a folder that can't be searched and the text forms accepted as flags and
 * numbers.
 */
#include "platform/services/firebase.h"

#include <atomic>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/services/hub_run.h"
#include "support/temp_dir.h"

namespace lancer::services {
namespace {

using testing::HubRun;

// Starts from the default profile and lets the caller alter just its Firebase part, so a test
// names only the settings it depends on.
ServiceProfile WithFirebase(const std::function<void(FirebaseProfile&)>& change) {
  ServiceProfile profile = DefaultServiceProfile();
  change(profile.firebase);
  return profile;
}

TEST(Firebase, DependencyCheckContinuesOnAWorkerThatMayStartRemoteConfig) {
  for (const bool available : {true, false}) {
    SCOPED_TRACE(available);
    HubRun run(WithFirebase([&](FirebaseProfile& p) { p.dependenciesAvailable = available; }));
    FirebaseApp& firebase = run.Hub().Firebase();
    const std::thread::id mainThread = std::this_thread::get_id();
    std::atomic<bool> checked{false};
    std::atomic<bool> offMain{false};
    // Starts at a status that neither case expects, so a callback that failed to store its result
    // would be noticed.
    std::atomic<DependencyStatus> status{DependencyStatus::kUnavailableInvalid};
    // These two are plain variables, unlike the atomics above, because the fetch callback runs on
    // the main thread, as the check on fetchDoneOn confirms.
    std::thread::id fetchDoneOn;
    bool fetched = false;
    firebase.CheckAndFixDependenciesAsync([&](DependencyStatus result) {
      offMain = std::this_thread::get_id() != mainThread;
      status = result;
      if (result == DependencyStatus::kAvailable) {
        // As the program does: analytics and remote config are started from the continuation.
        firebase.SetAnalyticsCollectionEnabled(true);
        // The fetch is started from the defaults' callback, so it can't begin before the defaults
        // are in place.
        firebase.RemoteConfig().SetDefaultsAsync({}, [&] {
          firebase.RemoteConfig().FetchAsync(0, [&] {
            fetchDoneOn = std::this_thread::get_id();
            fetched = true;
          });
        });
      }
      // Set last: once the main thread sees it, the status and thread results are stored and the
      // follow-up calls have been made.
      checked = true;
    });
    run.StepSeconds(0.1);
    EXPECT_FALSE(checked);
    ASSERT_TRUE(run.StepUntil([&] { return checked.load(); }));
    EXPECT_TRUE(offMain);
    EXPECT_EQ(status.load(), available ? DependencyStatus::kAvailable : DependencyStatus::kUnavailableOther);
    // With dependencies unavailable the continuation starts nothing, so waiting for a fetch would
    // only run into the timeout.
    if (available) {
      ASSERT_TRUE(run.StepUntil([&] { return fetched; }));
      EXPECT_EQ(fetchDoneOn, mainThread);
      EXPECT_TRUE(firebase.AnalyticsCollectionEnabled());
      EXPECT_EQ(firebase.RemoteConfig().Info().lastFetchStatus, LastFetchStatus::kSuccess);
    }
  }
}

TEST(FirebaseRemoteConfig, EachFetchOutcomeShowsInInfo) {
  struct Case {
    std::string outcome;
    LastFetchStatus status;
    FetchFailureReason reason;
    std::string fetchTime;
    std::string throttledEnd;
  };
  // kInvalid is the reason wherever nothing failed, so both "success" and "pending" carry it.
  const Case cases[] = {
      {"success", LastFetchStatus::kSuccess, FetchFailureReason::kInvalid, "2026-01-01T00:00:01.000Z", ""},
      {"throttled", LastFetchStatus::kFailure, FetchFailureReason::kThrottled, "", "2026-12-24T08:00:00Z"},
      {"failure", LastFetchStatus::kFailure, FetchFailureReason::kError, "", ""},
      {"pending", LastFetchStatus::kPending, FetchFailureReason::kInvalid, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outcome);
    HubRun run(WithFirebase([&](FirebaseProfile& p) {
      p.fetchOutcome = c.outcome;
      // Set for every outcome, yet it may appear in the info of the throttled one alone; the
      // others expect an empty end time.
      p.throttledUntil = "2026-12-24T08:00:00Z";
    }));
    FirebaseRemoteConfig& config = run.Hub().Firebase().RemoteConfig();
    bool done = false;
    config.FetchAsync(0, [&] { done = true; });
    run.World().World().StepFrame(0.5);
    EXPECT_FALSE(done);
    run.World().World().StepFrame(0.5);  // real time 1.0: the fetch time is the fixed epoch plus 1 s
    // The callback comes for every outcome, even "pending", so its arrival says nothing about
    // success; the status has to be read from Info.
    ASSERT_TRUE(done);
    const RemoteConfigInfo info = config.Info();
    EXPECT_EQ(info.lastFetchStatus, c.status);
    EXPECT_EQ(info.lastFetchFailureReason, c.reason);
    EXPECT_EQ(info.fetchTime, c.fetchTime);
    EXPECT_EQ(info.throttledEndTime, c.throttledEnd);
    // Fetched values count only once activated.
    EXPECT_EQ(config.GetValue("adTimer").text, "");
  }
}

// Fetches and activates the profile's values; returns what activation reported.
bool FetchAndActivate(HubRun& run) {
  FirebaseRemoteConfig& config = run.Hub().Firebase().RemoteConfig();
  // An empty optional means that activation hasn't answered yet, which keeps that state apart from
  // an answer of false.
  std::optional<bool> changed;
  config.FetchAsync(0, [&] { config.ActivateAsync([&](bool result) { changed = result; }); });
  EXPECT_TRUE(run.StepUntil([&] { return changed.has_value(); }));
  return changed.value_or(false);
}

TEST(FirebaseRemoteConfig, ActivatedValuesAreKeptForTheNextRun) {
  lancer::testing::TempDir dir;
  const ServiceProfile profile = WithFirebase([](FirebaseProfile& p) {
    p.values = {{"adTimer", "45"}, {"RemoteJsonValues", R"({"Other_Varibles": {}})"}};
  });
  {
    // This run ends with the block, before the next one opens the same folder.
    HubRun run(profile, dir.Path());
    FirebaseRemoteConfig& config = run.Hub().Firebase().RemoteConfig();
    bool defaultsSet = false;
    config.SetDefaultsAsync({{"adTimer", "5"}, {"variationB", "true"}}, [&] { defaultsSet = true; });
    run.World().StepFrames(1);
    EXPECT_TRUE(defaultsSet);
    EXPECT_EQ(config.GetValue("adTimer").DoubleValue(), 5);
    // "45" takes over from the default "5", so activation reports a change.
    EXPECT_TRUE(FetchAndActivate(run));
    EXPECT_EQ(config.GetValue("adTimer").DoubleValue(), 45);
    EXPECT_TRUE(config.GetValue("variationB").BooleanValue());  // not fetched: the default still answers
  }
  HubRun next(profile, dir.Path());
  // The second run sets no defaults and reads before fetching, so "45" can come only from what the
  // first run kept.
  FirebaseRemoteConfig& config = next.Hub().Firebase().RemoteConfig();
  EXPECT_EQ(config.GetValue("adTimer").text, "45");
  EXPECT_EQ(config.GetValue("RemoteJsonValues").text, R"({"Other_Varibles": {}})");
  EXPECT_FALSE(FetchAndActivate(next));  // the same values again change nothing
}

TEST(FirebaseRemoteConfig, ACorruptKeptFileIsIgnoredWithAWarningAndReplaced) {
  lancer::testing::TempDir dir;
  // The JSON breaks off after the key. The stream is a temporary, destroyed at the end of the
  // statement, so the text is on disk before the run starts.
  std::ofstream(dir.Path() / "firebase_remote_config.json") << R"({"values": {"adTimer": )";
  HubRun run(DefaultServiceProfile(), dir.Path());
  FirebaseRemoteConfig& config = run.Hub().Firebase().RemoteConfig();
  EXPECT_EQ(config.GetValue("adTimer").text, "");
  EXPECT_TRUE(run.Log().Contains(log::Level::kWarning, "firebase_remote_config.json"));
  EXPECT_TRUE(FetchAndActivate(run));

  HubRun next(DefaultServiceProfile(), dir.Path());
  // Read without a fetch in this run: "30" shows that the previous activation replaced the broken
  // file with a readable one.
  EXPECT_EQ(next.Hub().Firebase().RemoteConfig().GetValue("adTimer").text, "30");
}

TEST(FirebaseRemoteConfig, AFolderThatCannotBeSearchedIsAWarningNotAnEnd) {
  // exists() throws when the folder cannot be searched (no permission, or a link loop, which root meets
  // too).
  lancer::testing::TempDir dir;
  const std::filesystem::path loop = dir.Path() / "loop";
  // A link that points to itself can't be resolved, so looking anything up below it fails with an
  // error instead of "not found".
  std::filesystem::create_symlink(loop, loop);
  HubRun run(DefaultServiceProfile(), loop);
  FirebaseRemoteConfig& config = run.Hub().Firebase().RemoteConfig();
  EXPECT_EQ(config.GetValue("adTimer").text, "");
  EXPECT_TRUE(run.Log().Contains(log::Level::kWarning, "cannot look for the values kept"));
}

TEST(ConfigValue, ReadsFlagsAndNumbersAsFirebaseDoes) {
  // Case doesn't matter, but the whole word must match: "y" and "truthy" count as false below.
  for (const char* yes : {"true", "TRUE", "1", "yes", "On"})
    EXPECT_TRUE(ConfigValue{yes}.BooleanValue()) << yes;
  for (const char* no : {"false", "0", "", "y", "truthy"}) EXPECT_FALSE(ConfigValue{no}.BooleanValue()) << no;
  // A leading number is used and the rest ignored, so "2.5s" gives 2.5. Text without a number
  // gives 0, and so does "inf", which keeps infinity out of the callers' sums.
  const std::pair<const char*, double> numbers[] = {{"30", 30}, {"2.5s", 2.5}, {"-1e2", -100},
                                                    {"abc", 0}, {"", 0},       {"inf", 0}};
  for (const auto& [text, value] : numbers) EXPECT_EQ(ConfigValue{text}.DoubleValue(), value) << text;
}

}  // namespace
}  // namespace lancer::services
