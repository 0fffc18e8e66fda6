// GameAnalytics' remote configs, the Android bridge and the ad SDKs' initialisation.

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/services/admob_sdk.h"
#include "platform/services/android_bridge.h"
#include "platform/services/game_analytics.h"
#include "platform/services/hub_run.h"
#include "platform/services/max_sdk.h"

namespace lancer::services {
namespace {

using testing::HubRun;

// Traces one service through its three events: the first values at 1.0 s, a new theme at 1.5 s and
// a new frequency at 2.0 s. Initialize is called after both subscriptions, so neither handler can
// miss the first event.
TEST(GameAnalytics, DeliversTheFirstConfigsWhenReadyAndMergesEachUpdateOnTime) {
  ServiceProfile profile = DefaultServiceProfile();
  profile.gameAnalytics.readyAfterSeconds = 1.0;
  profile.gameAnalytics.values = {{"gametheme", "Blue"}, {"ad_Frequency", "30"}};
  // The update due at 2.0 stands before the one due at 1.5, so the checks below pass only if
  // delivery goes by time and not by place in the list.
  profile.gameAnalytics.updates = {{2.0, {{"ad_Frequency", "45"}}}, {1.5, {{"gametheme", "Red"}}}};
  HubRun run(profile);
  GameAnalyticsService& analytics = run.Hub().GameAnalytics();

  struct Seen {
    double at;
    std::string theme;
    std::string frequency;
    bool ready;
  };
  std::vector<Seen> seen;
  // The values are read inside the handler, so an entry holds what was merged at the moment of its
  // event and not the final state.
  analytics.SubscribeRemoteConfigsUpdated([&] {
    seen.push_back({run.Hub().Now(), analytics.GetRemoteConfigsValueAsString("gametheme"),
                    analytics.GetRemoteConfigsValueAsString("ad_Frequency"),
                    analytics.IsRemoteConfigsReady()});
  });
  int onceCalls = 0;
  int onceId = 0;
  // The handler needs its own id, which is known only once the subscribe call has returned, so
  // onceId is captured by reference. Unsubscribing from inside the running call must leave the
  // other subscriber working: it still gets three events while this one gets one.
  onceId = analytics.SubscribeRemoteConfigsUpdated([&] {
    ++onceCalls;
    analytics.UnsubscribeRemoteConfigsUpdated(onceId);
  });

  analytics.Initialize();
  analytics.Initialize();  // a second start schedules nothing more
  // 0.9 s stops just short of the 1.0 s delay; the later 2.0 s brings the clock to about 2.9 s,
  // past the last update.
  run.StepSeconds(0.9);
  EXPECT_TRUE(seen.empty());
  EXPECT_FALSE(analytics.IsRemoteConfigsReady());
  // The profile already holds "Blue", but until the configs are ready the caller's fallback is
  // returned.
  EXPECT_EQ(analytics.GetRemoteConfigsValueAsString("gametheme", "none"), "none");
  run.StepSeconds(2.0);

  ASSERT_EQ(seen.size(), 3u);
  // Time moves in whole frames, so an event is seen slightly off its due time; hence the
  // tolerance.
  EXPECT_NEAR(seen[0].at, 1.0, 0.02);
  EXPECT_EQ(seen[0].theme, "Blue");
  EXPECT_EQ(seen[0].frequency, "30");
  EXPECT_TRUE(seen[0].ready);
  EXPECT_NEAR(seen[1].at, 1.5, 0.02);
  EXPECT_EQ(seen[1].theme, "Red");
  // The update at 1.5 s carries just gametheme, so the frequency must survive from the first set:
  // updates merge, they don't replace.
  EXPECT_EQ(seen[1].frequency, "30");
  EXPECT_NEAR(seen[2].at, 2.0, 0.02);
  EXPECT_EQ(seen[2].theme, "Red");
  EXPECT_EQ(seen[2].frequency, "45");
  EXPECT_EQ(onceCalls, 1);
  EXPECT_EQ(run.Hub().Recorder().Find("gameanalytics", "initialize").size(), 1u);
}

TEST(GameAnalytics, NeverBecomesReadyWithANegativeDelay) {
  ServiceProfile profile = DefaultServiceProfile();
  // A negative delay means the configs never arrive, which lets a profile play a device that gets
  // no answer.
  profile.gameAnalytics.readyAfterSeconds = -1;
  HubRun run(profile);
  run.Hub().GameAnalytics().Initialize();
  run.StepSeconds(5);
  EXPECT_FALSE(run.Hub().GameAnalytics().IsRemoteConfigsReady());
}

// The first case meets every condition and yields the id. The other four break one condition
// apiece: no id in the profile, another class, another method, or no activity.
TEST(AndroidBridge, GivesTheAdvertisingIdOnlyForTheMonetizationClassWithAnActivity) {
  struct Case {
    std::optional<std::string> profileId;
    bool hasActivity;
    std::string className;
    std::string method;
    std::optional<std::string> expected;
  };
  const std::string kClass = "com.vorb.device.VORBMonetization";
  const Case cases[] = {
      {"ad-id-1", true, kClass, "getAdvertisingId", "ad-id-1"},
      {std::nullopt, true, kClass, "getAdvertisingId", std::nullopt},
      {"ad-id-1", true, "com.vorb.device.Other", "getAdvertisingId", std::nullopt},
      {"ad-id-1", true, kClass, "getAdId", std::nullopt},
      {"ad-id-1", false, kClass, "getAdvertisingId", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className + "." + c.method + (c.hasActivity ? "" : " without activity"));
    ServiceProfile profile = DefaultServiceProfile();
    profile.android.advertisingId = c.profileId;
    profile.android.hasCurrentActivity = c.hasActivity;
    HubRun run(profile);
    AndroidBridge& android = run.Hub().Android();
    // Declared outside the inner block so that the id outlives the activity handle, which must be
    // gone before LiveObjects is checked.
    std::optional<std::string> id;
    {
      std::optional<AndroidObject> activity = android.CurrentActivity();
      EXPECT_EQ(activity.has_value(), c.hasActivity);
      // Without an activity the test makes no static call, and id keeps its empty value, which is
      // what that case expects.
      if (activity) id = android.CallStaticString(c.className, c.method, *activity);
    }
    EXPECT_EQ(id, c.expected);
    EXPECT_EQ(android.LiveObjects(), 0);
    // The record says whether an id came back, never the id.
    for (const ServiceRecord& record : run.Hub().Recorder().Records()) {
      if (record.kind != "call-static") continue;
      EXPECT_EQ(record.fields["found"], c.expected.has_value());
      // The whole record is searched as text, so an id under any field name would be found.
      EXPECT_EQ(record.fields.dump().find("ad-id-1"), std::string::npos) << record.fields.dump();
    }
  }
}

TEST(AndroidBridge, MeasuresMemoryFromTheProfileOrTheHost) {
  for (const bool fromProfile : {true, false}) {
    SCOPED_TRACE(fromProfile ? "profile" : "/proc/meminfo");
    ServiceProfile profile = DefaultServiceProfile();
    if (fromProfile) {
      // The 64-bit type has to come before the shift: 3 << 30 is 3221225472, too large for a
      // 32-bit int.
      profile.android.totalMemoryBytes = std::int64_t{3} << 30;
      profile.android.availableMemoryBytes = std::int64_t{1} << 30;
    }
    HubRun run(profile);
    AndroidBridge& android = run.Hub().Android();
    {
      // The handles live in this block so that their release can be checked right after it, where
      // the count must be back at 0.
      std::optional<AndroidObject> activity = android.CurrentActivity();
      ASSERT_TRUE(activity);
      std::optional<AndroidObject> manager = android.GetSystemService(*activity, "activity");
      ASSERT_TRUE(manager);
      EXPECT_EQ(manager->ClassName(), "android.app.ActivityManager");
      // The activity and the manager make two live objects. The copy adds none, and it must work
      // in place of the original when memory is asked for below.
      const AndroidObject copy = *manager;
      EXPECT_EQ(android.LiveObjects(), 2);  // copies share one handle
      EXPECT_FALSE(android.GetSystemService(*activity, "window"));
      EXPECT_FALSE(android.GetMemoryInfo(*activity));  // not a manager
      const std::optional<MemoryInfo> memory = android.GetMemoryInfo(copy);
      ASSERT_TRUE(memory);
      if (fromProfile) {
        EXPECT_EQ(memory->totalMem, std::int64_t{3} << 30);
        EXPECT_EQ(memory->availMem, std::int64_t{1} << 30);
      } else {
        EXPECT_GT(memory->totalMem, 0);
        EXPECT_GT(memory->availMem, 0);
        EXPECT_LE(memory->availMem, memory->totalMem);
        // /proc/meminfo gives its figures in units of 1024 bytes, so a total taken from the host
        // divides evenly by 1024.
        EXPECT_EQ(memory->totalMem % 1024, 0);
      }
    }
    EXPECT_EQ(android.LiveObjects(), 0);
  }
}

TEST(AndroidBridge, SetMemoryChangesLaterMeasurementsAndRefusesImpossibleFigures) {
  ServiceProfile profile = DefaultServiceProfile();
  profile.android.totalMemoryBytes = std::int64_t{3} << 30;
  profile.android.availableMemoryBytes = std::int64_t{1} << 30;
  HubRun run(profile);
  AndroidBridge& android = run.Hub().Android();
  std::optional<AndroidObject> activity = android.CurrentActivity();
  ASSERT_TRUE(activity);
  std::optional<AndroidObject> manager = android.GetSystemService(*activity, "activity");
  ASSERT_TRUE(manager);

  // Total stays at 3 GiB while the available part falls from 1 GiB to 100 MiB (104857600 bytes);
  // the same manager handle must see the new figure.
  EXPECT_TRUE(android.SetMemory(std::int64_t{3} << 30, std::int64_t{100} << 20));
  std::optional<MemoryInfo> memory = android.GetMemoryInfo(*manager);
  ASSERT_TRUE(memory);
  EXPECT_EQ(memory->totalMem, std::int64_t{3} << 30);
  EXPECT_EQ(memory->availMem, std::int64_t{100} << 20);

  struct Case {
    const char* name;
    std::int64_t total;
    std::int64_t available;
  };
  // Equal or smaller available memory is not tried here; the refused figures are a total of -1, an
  // available amount of -1, and 2048 available out of 1024.
  for (const Case& c : {Case{"negative total", -1, 0}, Case{"negative available", 1024, -1},
                        Case{"more available than total", 1024, 2048}}) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(android.SetMemory(c.total, c.available));
    memory = android.GetMemoryInfo(*manager);
    ASSERT_TRUE(memory);
    // A refused call must leave the last accepted figures in force, so the reading is still 100
    // MiB after each round.
    EXPECT_EQ(memory->availMem, std::int64_t{100} << 20);
  }

  const auto changes = run.Hub().Recorder().Find("android", "set-memory");
  // One accepted and three refused calls make four records: a refusal is recorded too, told apart
  // by its "error" field.
  ASSERT_EQ(changes.size(), 4u);
  EXPECT_EQ(changes[0].fields["availMem"], std::int64_t{100} << 20);
  EXPECT_FALSE(changes[0].fields.contains("error"));
  EXPECT_TRUE(changes[3].fields.contains("error"));
  EXPECT_EQ(run.Hub().Recorder().Find("android", "memory-info").back().fields["availMem"],
            std::int64_t{100} << 20);
}

TEST(AndroidBridge, KeepsAndRecordsToasts) {
  HubRun run;
  run.Hub().Android().ShowToast("No internet");
  EXPECT_EQ(run.Hub().Android().Toasts(), std::vector<std::string>{"No internet"});
  const auto records = run.Hub().Recorder().Find("android", "toast");
  // Checked before indexing, since records[0] on an empty list would be undefined behaviour.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].fields["text"], "No internet");
}

TEST(AdMobSdk, CompletesEveryInitializeCallOnTheMainThreadAfterItsLatency) {
  ServiceProfile profile = DefaultServiceProfile();
  profile.admob.initializeLatencySeconds = 0.3;
  HubRun run(profile);
  AdMobSdk& admob = run.Hub().AdMob();
  int completions = 0;
  admob.Initialize([&] { ++completions; });
  // A second call during startup joins the one already running: both callbacks fire, yet a single
  // "initialize" is recorded.
  admob.Initialize([&] { ++completions; });
  EXPECT_TRUE(admob.InitializeStarted());
  // 0.25 s is still under the 0.3 s latency; another 0.1 s makes 0.35 s and passes it.
  run.StepSeconds(0.25);
  EXPECT_EQ(completions, 0);
  run.StepSeconds(0.1);
  EXPECT_EQ(completions, 2);
  // Once the SDK is up, a further call doesn't wait out the latency again; its callback comes
  // within one frame.
  admob.Initialize([&] { ++completions; });
  run.World().StepFrames(1);
  EXPECT_EQ(completions, 3);
  EXPECT_EQ(run.Hub().Recorder().Find("admob", "initialize").size(), 1u);
  EXPECT_EQ(run.Hub().Recorder().Find("admob", "initialized").size(), 1u);
}

TEST(MaxSdk, RaisesTheInitialisedEventOnceOnAWorkerThread) {
  HubRun run;
  MaxSdk& max = run.Hub().Max();
  const std::thread::id mainThread = std::this_thread::get_id();
  // Both are atomic because the handler writes them on a worker while the main thread reads them.
  std::atomic<int> raised{0};
  std::atomic<bool> offMain{false};
  max.SubscribeSdkInitialized([&] {
    // offMain is stored before the counter goes up, so once the main thread sees raised above 0
    // the thread check has its result.
    offMain = std::this_thread::get_id() != mainThread;
    ++raised;
  });
  max.SetSdkKey("sdk-key");
  max.InitializeSdk();
  max.InitializeSdk();
  run.StepSeconds(0.4);
  EXPECT_FALSE(max.IsInitialized());
  ASSERT_TRUE(run.StepUntil([&] { return raised.load() > 0; }));
  // Steps on after the first event so that a second one, caused by the repeated InitializeSdk,
  // would have time to show.
  run.StepSeconds(0.5);
  EXPECT_EQ(raised.load(), 1);
  EXPECT_TRUE(offMain);
  EXPECT_TRUE(max.IsInitialized());
  const auto started = run.Hub().Recorder().Find("max", "initialize");
  ASSERT_EQ(started.size(), 1u);
  // The key itself is a secret and never reaches the trace.
  EXPECT_EQ(started[0].fields["sdkKeySet"], true);
  EXPECT_EQ(started[0].fields.dump().find("sdk-key"), std::string::npos);
}

}  // namespace
}  // namespace lancer::services
