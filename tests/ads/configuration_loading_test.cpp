/*
 * Runs the advertising start-up in a simulated world and checks how remote configuration gets from
 * its sources to the hub, the ad SDKs and the memory gate. A typical test describes the outside
 * services in a JSON profile, builds a FrameworkWorld from it, advances simulated time with Run,
 * then reads fields, log text and recorded event times. The order under test is delivery of the
 * service's document, an optional one-second wait for Firebase's copy, one apply step, then SDK
 * start and the delay timer. Worlds in one test must not overlap, as FirebaseHandler keeps results
 * in class-wide fields.
 */
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <utility>

#include <nlohmann/json.hpp>

#include "ads/framework_world.h"
#include "platform/services/android_bridge.h"
#include "remote_config/remote_values_tables.h"
#include "support/temp_dir.h"

namespace lancer::ads {
namespace {

using nlohmann::json;
using remote_config::FirebaseHandler;
using testing::FrameworkWorld;

// A profile whose configuration service delivers `document`, and whose Firebase holds `firebaseDocument`
// (when given) under "RemoteJsonValues"; `more` is merged over it.
std::string Profile(const json& document, const json& firebaseDocument = nullptr,
                    const json& more = json::object()) {
  // The payload is JSON text inside JSON, hence the inner dump. Firebase values are strings too,
  // so "adTimer" is "12" and the delay tests expect 12 when Firebase supplies the delay.
  json profile = {{"configService",
                   {{"payloadSource", "inline"}, {"payload", json{{"RemoteJsonValues", document}}.dump()}}},
                  {"firebase", {{"values", {{"adTimer", "12"}}}}}};
  if (!firebaseDocument.is_null())
    profile["firebase"]["values"]["RemoteJsonValues"] = firebaseDocument.dump();
  // Merged last so that a test can override the defaults above. A merge patch treats null as a
  // deletion, so a null in `more` removes the key instead of storing null.
  profile.merge_patch(more);
  return profile.dump();
}

// Sets a single flag, for tests whose subject lies outside the document. It leaves the log switch
// on after the apply step, which the tests that search the log for later messages need.
const json kQuietDocument = {{"Other_Varibles", {{"ShowDebugLogs", true}}}};

// The document names three sections only. Fields are checked before and after delivery, and the
// SDK start times are compared exactly with the delivery time because no wait may come between
// them when FireBase_Json is off.
TEST(ConfigurationLoading, ServiceCopyIsAppliedOnDeliveryAndTheSdksStartRightAfter) {
  FrameworkWorld run(
      Profile({{"Main_Control_Switch", {{"All_Banner_Status", false}}},
               {"FailOver_Controls", {{"Show_Rewarded_FailOver_Ads", false}}},
               {"Interstitial_LoadingPanel", {{"ShowPanel", false}, {"Interstitial_AdTimer", 2.0}}}}));
  // The hub starts with banners on, so the false seen after delivery can only have come from the
  // document.
  EXPECT_TRUE(run.Hub().All_Banners_Status);
  run.Run(2);
  const double delivered = run.TimeOf("config", "fetch-completed");
  // TimeOf gives -1 for an event that was not recorded, so this stops the test before two missing
  // events could compare as equal further down.
  ASSERT_GT(delivered, 0);
  EXPECT_FALSE(run.Hub().All_Banners_Status);
  EXPECT_FALSE(run.Hub().Show_Rewarded_FailOver_Ads);
  EXPECT_FALSE(run.Hub().ShowIntersititalPanel);
  // The document's 2.0 is not stored as it stands: the hub ends up with 1.7.
  EXPECT_FLOAT_EQ(run.Hub().TimeAfterShowAd, 1.7f);
  EXPECT_FALSE(run.Hub().LoadFireBaseJson);
  EXPECT_EQ(run.TimeOf("admob", "initialize"), delivered);
  EXPECT_EQ(run.TimeOf("max", "initialize"), delivered);
  EXPECT_TRUE(run.Admob().SdkInitialized);
  EXPECT_TRUE(run.Max().MAXSdkInitialized);
  // The shipped document's delay timer starts with the apply step, the first ad allowed at once.
  EXPECT_TRUE(run.Hub().timerStartedDelayAdTimer);
  EXPECT_TRUE(run.Hub().ShowAdNow);
  EXPECT_FLOAT_EQ(run.Hub().timeToCompleteDelayAdTimer, 30.0f);
  EXPECT_TRUE(run.Hub().timerStartedInitialAdTimer);
}

// The two copies set different switches, so the result shows which keys came from where:
// Firebase's copy is laid over the service's and leaves the keys it lacks alone. FireBase_Json is
// true in the first and false in the second, and the wait must follow the first.
TEST(ConfigurationLoading, FirebaseCopyIsReadOverTheServiceCopyOneSecondLaterAndAppliedOnce) {
  FrameworkWorld run(Profile({{"Other_Varibles", {{"FireBase_Json", true}}},
                              {"Main_Control_Switch", {{"All_Banner_Status", false}}}},
                             {{"Main_Control_Switch", {{"All_Rewarded_Status", false}}},
                              {"Other_Varibles", {{"FireBase_Json", false}}}}));
  // Delivery comes after time zero, so at 1.0 s the one-second wait is still running and the hub
  // must show its starting values.
  run.Run(1.0);
  const double delivered = run.TimeOf("config", "fetch-completed");
  ASSERT_GT(delivered, 0);
  // Nothing is applied on the service's copy alone.
  EXPECT_TRUE(run.Hub().All_Banners_Status);
  EXPECT_TRUE(run.Hub().LoadFireBaseJson);
  EXPECT_EQ(run.TimeOf("admob", "initialize"), -1);
  run.Run(1.5);
  EXPECT_FALSE(run.Hub().All_Banners_Status);   // from the service's copy
  EXPECT_FALSE(run.Hub().All_Rewarded_Status);  // from Firebase's
  // The tolerance allows for time advancing in steps, as the wait can end only on a step.
  EXPECT_NEAR(run.TimeOf("admob", "initialize") - delivered, 1.0, 0.02);
  // Reading two copies must still lead to one apply step, since a second one would start the SDK
  // again.
  EXPECT_EQ(run.Services().Recorder().Find("admob", "initialize").size(), 1u);
  EXPECT_FALSE(FirebaseHandler::Firebase_Remote_Values_Json.empty());
}

// With FireBase_AB_Test on, the delay comes from Firebase and the timer waits for it. The checks
// at 2.9 s and 3.4 s bracket the start: a timer due 2.5 s after the apply step fits both only if
// that step ran between about 0.4 s and 0.9 s.
TEST(ConfigurationLoading, FirebaseDelayModeStartsTheTimer2Point5SecondsAfterTheApplyStep) {
  FrameworkWorld run(Profile({{"Other_Varibles", {{"FireBase_AB_Test", true}}}}, nullptr,
                             {{"firebase", {{"fetchLatencySeconds", 1.0}}}}));
  run.Run(2.9);
  const double applied = run.TimeOf("admob", "initialize");
  ASSERT_GT(applied, 0);
  EXPECT_TRUE(FirebaseHandler::RemoteFatched) << run.Describe("firebase");
  EXPECT_FALSE(run.Hub().timerStartedDelayAdTimer);
  run.Run(0.5);
  EXPECT_TRUE(run.Hub().timerStartedDelayAdTimer);
  EXPECT_FLOAT_EQ(run.Hub().timeToCompleteDelayAdTimer, 12.0f);
}

// The handler looks for fetched values once, 2.5 s after the apply step. A fetch that takes 5 s
// misses that moment, and its later success does not start the timer, as the state at 8 s shows.
TEST(ConfigurationLoading, FirebaseDelayModeWithoutAFetchInTimeNeverStartsTheTimer) {
  FrameworkWorld run(Profile({{"Other_Varibles", {{"FireBase_AB_Test", true}}}}, nullptr,
                             {{"firebase", {{"fetchLatencySeconds", 5.0}}}}));
  run.Run(8);
  EXPECT_TRUE(FirebaseHandler::RemoteFatched);
  EXPECT_FALSE(run.Hub().timerStartedDelayAdTimer);
}

// One combination of flags and GameAnalytics timing, with the delay it must give. The three
// sources hold different numbers (44, 12 and usually 17), so the expected value tells which source
// won.
struct DelaySource {
  const char* name;
  bool firebaseMode;
  bool gaTimer;
  const char* adFrequency;
  // Seconds until GameAnalytics has its values. The test runs for 4 s, so 0.1 is early, 2.0 and
  // 3.9 arrive during the run, and 30.0 stays out of reach.
  double gaReadyAfter;
  float expected;  // with "AdsDelay_Timer" 44 and Firebase "adTimer" 12
  friend void PrintTo(const DelaySource& c, std::ostream* os) { *os << c.name; }
};

class DelayTimeSource : public ::testing::TestWithParam<DelaySource> {};

TEST_P(DelayTimeSource, FollowsTheDocumentsFlags) {
  const DelaySource& c = GetParam();
  FrameworkWorld run(
      Profile({{"Other_Varibles", {{"FireBase_AB_Test", c.firebaseMode}, {"GA_AdTimer", c.gaTimer}}},
               {"DelayAds_Work", {{"DelayTimer", true}, {"AdsDelay_Timer", 44}}}},
              nullptr,
              {{"gameAnalytics",
                {{"readyAfterSeconds", c.gaReadyAfter}, {"values", {{"ad_Frequency", c.adFrequency}}}}}}));
  run.Run(4);
  // Checked first because a delay value proves little if the timer was not started.
  ASSERT_TRUE(run.Hub().timerStartedDelayAdTimer);
  EXPECT_FLOAT_EQ(run.Hub().timeToCompleteDelayAdTimer, c.expected);
}

// GameAnalytics replaces the document's 44 whenever its value arrives, even after the timer has
// started, but text that is not a number leaves 44 in place. With both flags set Firebase's 12 is
// not used: the delay is 44 until GameAnalytics is ready, then 17.
INSTANTIATE_TEST_SUITE_P(
    Cases, DelayTimeSource,
    ::testing::Values(DelaySource{"DocumentAlone", false, false, "17", 0.1, 44},
                      DelaySource{"GameAnalyticsReadyFirst", false, true, "17", 0.1, 17},
                      DelaySource{"GameAnalyticsUpdateAfterTheStart", false, true, "17", 2.0, 17},
                      DelaySource{"GameAnalyticsNotANumber", false, true, "abc", 0.1, 44},
                      DelaySource{"GameAnalyticsNotANumberLater", false, true, "abc", 2.0, 44},
                      DelaySource{"FirebaseMode", true, false, "17", 0.1, 12},
                      DelaySource{"BothFlagsBeforeTheUpdate", true, true, "17", 30.0, 44},
                      DelaySource{"BothFlagsAfterTheUpdate", true, true, "17", 3.9, 17}),
    [](const auto& test) { return std::string(test.param.name); });

// A tier counts when its status is on and the level has reached its start level. At level 5 tiers
// 2 and 3 both qualify and tier 3 wins with 20, although tier 2 has the longer delay of 40. When
// no tier qualifies the last delay stays: 30 at level 3, and still 20 after going back to level 1.
TEST(ConfigurationLoading, LevelTiersChooseTheHighestQualifyingTierAndAlwaysSayTheDelay) {
  FrameworkWorld run(Profile({{"Other_Timer",
                               {{"Timer2_Status", true},
                                {"Timer2_StartAfterLevel", 4},
                                {"Timer2_DelayTime", 40},
                                {"Timer3_Status", true},
                                {"Timer3_StartAfterLevel", 5},
                                {"Timer3_DelayTime", 20},
                                {"Timer4_Status", false},
                                {"Timer5_Status", false}}},
                              {"Other_Varibles", {{"ShowDebugLogs", false}}}}));
  run.Run(1);
  RemoteValues& hub = run.Hub();
  hub.User_Current_Level(3);
  EXPECT_FLOAT_EQ(hub.timeToCompleteDelayAdTimer, 30.0f);
  hub.User_Current_Level(5);
  EXPECT_FLOAT_EQ(hub.timeToCompleteDelayAdTimer, 20.0f);
  // ShowDebugLogs is false in this document, so finding the line shows that this message does not
  // depend on the switch.
  EXPECT_TRUE(run.Log().Contains(log::Level::kInfo, "<color=lime>timeToCompleteDelayAdTimer: 20</color>"));
  hub.User_Current_Level(1);
  EXPECT_EQ(hub.User_Current_Level(), 1);
  EXPECT_FLOAT_EQ(hub.timeToCompleteDelayAdTimer, 20.0f);
  // Moves the level up by one, from 1 to 2, where again no tier qualifies.
  hub.updateLevel();
  EXPECT_EQ(hub.User_Current_Level(), 2);
  EXPECT_FLOAT_EQ(hub.timeToCompleteDelayAdTimer, 20.0f);
}

// TestAds guards the AdMob ids alone; the MAX ids are taken from the document in both rounds. An
// empty id in the document counts as not given, for either network.
TEST(ConfigurationLoading, TestModeKeepsTheConfiguredAdmobIdsButTakesTheMaxIds) {
  const json ids = {{"AdIds",
                     {{"AdmobIds", {{"AdmobBannerId", "doc-banner"}, {"AdmobRewardedId", ""}}},
                      {"MaxIds", {{"MaxBannerId", "0123456789abcdef"}, {"MaxRewardedId", ""}}}}}};
  for (bool testAds : {false, true}) {
    FrameworkWorld run(Profile(ids), {}, [testAds](RemoteValues& hub) { hub.TestAds = testAds; });
    // Set after construction but before any time passes, so delivery finds configured ids to
    // replace or keep.
    run.Admob().Admob_Banner_Id = "configured-banner";
    run.Admob().Admob_Rewarded_Id = "configured-rewarded";
    run.Max().RewardedAdUnitId = "configured-max";
    run.Run(1.5);
    EXPECT_EQ(run.Admob().Admob_Banner_Id, testAds ? "configured-banner" : "doc-banner");
    EXPECT_EQ(run.Admob().Admob_Rewarded_Id, "configured-rewarded");  // empty ids change nothing
    EXPECT_EQ(run.Max().BannerAdUnitId, "0123456789abcdef");
    EXPECT_EQ(run.Max().RewardedAdUnitId, "configured-max");
  }
}

// Neither a failed initialization nor a failed sign-in ends the sequence: both are logged and the
// configuration is still requested. The setup hook turns logging on because the document's own
// flag arrives only with delivery, too late for these messages.
TEST(ConfigurationLoading, StartUpFailuresAreLoggedAndTheFetchStillHappens) {
  FrameworkWorld failing(
      Profile(
          kQuietDocument, nullptr,
          {{"configService", {{"initializationError", "no platform"}, {"authenticationError", "denied"}}}}),
      {}, [](RemoteValues& hub) { hub.ShowDebugLogs = true; });
  failing.Run(2);
  EXPECT_TRUE(failing.Log().Contains(log::Level::kInfo, "Service Initialization Failed: no platform"));
  EXPECT_TRUE(failing.Log().Contains(log::Level::kInfo, "Authentication Error: denied"));
  EXPECT_GT(failing.TimeOf("config", "fetch"), 0);
}

TEST(ConfigurationLoading, RequestFailureOfTheSignInIsLoggedToo) {
  FrameworkWorld run(
      Profile(kQuietDocument, nullptr, {{"configService", {{"signInRequestError", "offline"}}}}), {},
      [](RemoteValues& hub) { hub.ShowDebugLogs = true; });
  run.Run(2);
  EXPECT_TRUE(run.Log().Contains(log::Level::kInfo, "Request Failed: offline"));
}

// The document in the profile would switch banners off, so banners still being on shows that
// nothing of it was used. SDK start hangs on the apply step, so without a delivery neither SDK
// starts, even after 5 s.
TEST(ConfigurationLoading, FailedFetchAppliesNothingAndStartsNoSdk) {
  FrameworkWorld run(Profile({{"Main_Control_Switch", {{"All_Banner_Status", false}}}}, nullptr,
                             {{"configService", {{"fetchError", "timeout"}}}}));
  run.Run(5);
  EXPECT_TRUE(run.Hub().All_Banners_Status);
  EXPECT_FALSE(run.Admob().SdkInitialized);
  EXPECT_EQ(run.TimeOf("max", "initialize"), -1);
}

// The profile is written out by hand because Profile always adds the "RemoteJsonValues" key, which
// must be absent here. The hub then holds "{}", the apply step still runs and starts the SDKs, and
// no loaded value changes.
TEST(ConfigurationLoading, ConfigurationWithoutTheDocumentAppliesAnEmptyOne) {
  FrameworkWorld run(
      json{{"configService", {{"payloadSource", "inline"}, {"payload", "{\"other\": 1}"}}}}.dump());
  // Writing the whole record out as JSON compares every field the table covers at once.
  const json before = remote_config::RemoteValuesLoadTable().Write(run.Hub().LoadRemoteValues);
  run.Run(2);
  EXPECT_EQ(run.Hub().Remote_Values_Json, "{}");
  EXPECT_EQ(remote_config::RemoteValuesLoadTable().Write(run.Hub().LoadRemoteValues), before);
  EXPECT_TRUE(run.Admob().SdkInitialized);
}

// Uses a bare world in place of FrameworkWorld, so the hub wakes with no client beside it. The
// capture has to exist before the component is added, because the error is logged at that moment.
TEST(ConfigurationLoading, HubWithoutItsClientSaysSo) {
  log::ScopedCapture capture;
  engine::World world;
  world.GetSystem<services::ServiceHub>();
  world.CreateObject("hub").AddComponent<RemoteValues>();
  EXPECT_TRUE(capture.Contains(log::Level::kError, "Remote Config is null"));
}

// Class-wide instances belong to one run at a time, so each run below ends before the next starts.
TEST(ConfigurationLoading, AdvertisingIdComesFromTheBridgeOrIsNone) {
  // No value stands for an id that could not be had, either because the platform gave null or
  // because there is no current activity to ask.
  struct Case {
    json android;
    std::optional<std::string> id;
  };
  for (const Case& c :
       {Case{{{"advertisingId", "id-123"}}, "id-123"}, Case{{{"advertisingId", nullptr}}, std::nullopt},
        Case{{{"hasCurrentActivity", false}}, std::nullopt}}) {
    json profile = json::parse(Profile(kQuietDocument));
    profile["android"] = c.android;  // not merged: a merge would drop the null
    FrameworkWorld run(profile.dump());
    EXPECT_EQ(RemoteValues::GetAdvertisingID(run.World()), c.id) << c.android.dump();
    // Objects obtained through the bridge must be released on the failing paths as well as on
    // success.
    EXPECT_EQ(run.Services().Android().LiveObjects(), 0);
  }
}

// The document's two thresholds are in megabytes while the device reports bytes; 1536 shifted left
// by 20 bits is 1536 MB, short of the 2048 required. The first world sits in its own block so that
// it is gone before the second starts.
TEST(ConfigurationLoading, MemoryThresholdsReachTheGateWhichLatchesOnceQualified) {
  const json document = {{"Other_Varibles", {{"Min_Total_RAM", 2048}, {"Available_RAM_Threshold", 256}}}};
  {
    FrameworkWorld small(
        Profile(document, nullptr,
                {{"android", {{"totalMemoryBytes", 1536LL << 20}, {"availableMemoryBytes", 512LL << 20}}}}));
    small.Run(1.5);
    EXPECT_FLOAT_EQ(small.Memory().deviceMemNeeded, 2048.0f);
    EXPECT_FLOAT_EQ(small.Memory().totalMemoryMB, 1536.0f);
    EXPECT_FALSE(small.Memory().Ram_Ok);
  }
  // The sizes need the LL suffix: 4096 shifted left by 20 bits is 4294967296, which does not fit
  // in a 32-bit int.
  FrameworkWorld large(
      Profile(document, nullptr,
              {{"android", {{"totalMemoryBytes", 4096LL << 20}, {"availableMemoryBytes", 1024LL << 20}}}}));
  large.Run(1.5);
  EXPECT_TRUE(large.Memory().Ram_Ok);
  // No device could meet this threshold, so Ram_Ok staying true shows that Native_RAM_Check does
  // not withdraw an earlier pass. RamCheck does evaluate afresh and clears it.
  large.Memory().No_Ads_Threshold = 1e9f;
  large.Memory().Native_RAM_Check();
  EXPECT_TRUE(large.Memory().Ram_Ok);  // latched for the run
  large.Memory().RamCheck();
  EXPECT_FALSE(large.Memory().Ram_Ok);
}

TEST(ConfigurationLoading, GameAnalyticsThemeReachesTheHub) {
  FrameworkWorld run(
      Profile(kQuietDocument, nullptr, {{"gameAnalytics", {{"values", {{"gametheme", "Green"}}}}}}));
  run.Run(2);
  EXPECT_EQ(run.Hub().ThemeChangeValue, "Green");
}

// The first run only has to fetch and store Firebase's values, so its FireBase_Json is off. The
// second profile holds no Firebase document and its fetch takes 30 s, so rewarded ads can be
// switched off only by what was kept in the shared directory.
TEST(ConfigurationLoading, FirebaseValuesOfAnEarlierRunAreUsedBeforeThisRunFetches) {
  // Declared before both worlds so that the directory outlives them.
  testing::TempDir data;
  const json firebaseDocument = {{"Main_Control_Switch", {{"All_Rewarded_Status", false}}}};
  {
    FrameworkWorld first(Profile({{"Other_Varibles", {{"FireBase_Json", false}}}}, firebaseDocument),
                         data.Path());
    first.Run(3);
    ASSERT_TRUE(FirebaseHandler::RemoteFatched);
  }
  // Second run: Firebase is late, so the copy read 1 s after delivery is the one kept from the first run.
  FrameworkWorld second(Profile({{"Other_Varibles", {{"FireBase_Json", true}}}}, nullptr,
                                {{"firebase", {{"fetchLatencySeconds", 30.0}}}}),
                        data.Path());
  EXPECT_FALSE(FirebaseHandler::RemoteFatched);
  second.Run(2.5);
  EXPECT_FALSE(second.Hub().All_Rewarded_Status);
}

}  // namespace
}  // namespace lancer::ads

namespace lancer::ads {
namespace {

// One way a Firebase fetch can end, with the start of the message it must log. Only success may
// mark the values as fetched.
struct FetchOutcome {
  const char* outcome;
  const char* logged;
  bool fetched;
  friend void PrintTo(const FetchOutcome& c, std::ostream* os) { *os << c.outcome; }
};

class FirebaseFetchOutcome : public ::testing::TestWithParam<FetchOutcome> {};

TEST_P(FirebaseFetchOutcome, IsLoggedAndDecidesWhetherValuesWereFetched) {
  FrameworkWorld run(Profile(kQuietDocument, nullptr, {{"firebase", {{"fetchOutcome", GetParam().outcome}}}}),
                     {}, [](RemoteValues& hub) { hub.ShowDebugLogs = true; });
  run.Run(3);
  EXPECT_TRUE(run.Log().Contains(log::Level::kInfo, GetParam().logged)) << run.Describe("firebase");
  EXPECT_EQ(FirebaseHandler::RemoteFatched, GetParam().fetched);
  // Without a successful fetch the class-wide timer must read 0, not a 12 left behind by an
  // earlier case. Initialization, checked next, succeeds whatever the fetch does.
  EXPECT_EQ(FirebaseHandler::adTimer, GetParam().fetched ? 12.0f : 0.0f);
  EXPECT_TRUE(FirebaseHandler::Instance->firebaseInitialized());
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, FirebaseFetchOutcome,
    ::testing::Values(
        FetchOutcome{"success", "Firebase Remote data loaded and ready (last fetch time 2026-01-01T", true},
        FetchOutcome{"throttled", "Firebase Fetch throttled until 2026-12-24T00:00:00Z", false},
        FetchOutcome{"failure", "Firebase Fetch failed for unknown reason", false},
        FetchOutcome{"pending", "Latest Fetch call still pending.", false}),
    [](const auto& test) { return std::string(test.param.outcome); });

// Fractions are cut toward zero, so -3.9 gives -3. Values beyond the range stop at the nearest
// limit: 2147483648 is one more than the largest int and becomes that largest int. A value that is
// not a number becomes 0.
TEST(ConfigurationLoading, CharacterColorChangeIsTruncatedAndSaturated) {
  // A plain cast of a double outside the int range is undefined behaviour.
  const std::pair<const char*, int> cases[] = {
      {"3.9", 3},
      {"-3.9", -3},
      {"1e300", std::numeric_limits<int>::max()},
      {"-1e300", std::numeric_limits<int>::min()},
      {"2147483648", std::numeric_limits<int>::max()},
      {"nan", 0},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    FrameworkWorld run(
        Profile(kQuietDocument, nullptr, {{"firebase", {{"values", {{"CharacterColorChange", text}}}}}}));
    run.Run(3);
    // Without this, the 0 expected for "nan" could also be the untouched starting value.
    ASSERT_TRUE(FirebaseHandler::RemoteFatched);
    EXPECT_EQ(FirebaseHandler::CharacterColorChangeIndex, expected);
  }
}

// Missing dependencies keep Firebase from initializing, so no fetch is even attempted, yet the
// service's document must not wait for it.
TEST(ConfigurationLoading, FirebaseStaysOffWithoutItsDependencies) {
  FrameworkWorld run(Profile(kQuietDocument, nullptr, {{"firebase", {{"dependenciesAvailable", false}}}}));
  run.Run(3);
  EXPECT_FALSE(FirebaseHandler::Instance->firebaseInitialized());
  EXPECT_EQ(FirebaseHandler::Instance->dependencyStatus(), services::DependencyStatus::kUnavailableOther);
  EXPECT_FALSE(FirebaseHandler::RemoteFatched);
  EXPECT_TRUE(run.Services().Recorder().Find("firebase", "fetch").empty());
  // The document is applied all the same.
  EXPECT_TRUE(run.Admob().SdkInitialized);
}

}  // namespace
}  // namespace lancer::ads
