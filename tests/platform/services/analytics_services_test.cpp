// The analytics services' records: what a report looks like once it has left the program.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/services/adjust.h"
#include "platform/services/appmetrica.h"
#include "platform/services/firebase.h"
#include "platform/services/game_analytics.h"
#include "platform/services/hub_run.h"

namespace lancer::services {
namespace {

using nlohmann::json;
using testing::HubRun;

// Gives the fields of the last record of that kind, or a null json when there is none. A null
// never equals an object, so a missing record fails the caller's comparison instead of reading
// back() of an empty list.
json Last(HubRun& run, const std::string& service, const std::string& kind) {
  const auto records = run.Hub().Recorder().Find(service, kind);
  return records.empty() ? json() : records.back().fields;
}

TEST(FirebaseAnalytics, EventsKeepTheirParametersInOrderWithTheirTypes) {
  HubRun run;
  // The C++ type held by each value decides the "type" text in the record: std::string becomes
  // "string", double "double" and std::int64_t "long". The expected params form a JSON array, so a
  // change of order fails the comparison too.
  const AnalyticsParameter parameters[] = {
      {"ad_platform", std::string("AppLovin")}, {"value", 0.25}, {"count", std::int64_t{3}}};
  run.Hub().Firebase().LogEvent("ad_impression", parameters);
  run.Hub().Firebase().LogEvent("login");
  const auto events = run.Hub().Recorder().Find("firebase", "log-event");
  // An ASSERT, because the lines below index both events and must not run on a shorter list.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].fields, json::parse(R"({"name":"ad_impression","params":[
      {"key":"ad_platform","type":"string","value":"AppLovin"},
      {"key":"value","type":"double","value":0.25},
      {"key":"count","type":"long","value":3}]})"));
  // An event logged without parameters still has the "params" key, holding an empty array.
  EXPECT_EQ(events[1].fields, json::parse(R"({"name":"login","params":[]})"));
}

TEST(GameAnalyticsEvents, RecordEveryKindWithItsEnumeratorNames) {
  HubRun run;
  GameAnalyticsService& ga = run.Hub().GameAnalytics();
  ga.NewDesignEvent("Level:Boss", 2.5f);
  ga.NewAdEvent(GAAdAction::FailedShow, GAAdType::RewardedVideo, "Admob", "Rewarded");
  ga.NewErrorEvent(GAErrorSeverity::Critical, "Dispatcher failed");
  ga.NewProgressionEvent(GAProgressionStatus::Fail, "Boss", "3.5");
  // 2.5 is exact in binary, so the float argument equals the double in the expected JSON; 0.1f
  // would not equal 0.1. The extra parentheses keep the macro from splitting the braces at their
  // commas.
  EXPECT_EQ(Last(run, "gameanalytics", "design-event"), (json{{"eventId", "Level:Boss"}, {"value", 2.5}}));
  EXPECT_EQ(Last(run, "gameanalytics", "ad-event"), (json{{"adAction", "FailedShow"},
                                                          {"adType", "RewardedVideo"},
                                                          {"adSdkName", "Admob"},
                                                          {"adPlacement", "Rewarded"}}));
  EXPECT_EQ(Last(run, "gameanalytics", "error-event"),
            (json{{"severity", "Critical"}, {"message", "Dispatcher failed"}}));
  // The last argument was the text "3.5", so it must come back as a string and not as a number.
  EXPECT_EQ(Last(run, "gameanalytics", "progression-event"),
            (json{{"status", "Fail"}, {"progression01", "Boss"}, {"progression02", "3.5"}}));
}

TEST(AppMetrica, FlushesCountTheBufferedEventsAndRevenueSendsOnlyTheSetFields) {
  HubRun run;
  AppMetricaService& appMetrica = run.Hub().AppMetrica();
  appMetrica.ReportEvent("a");
  appMetrica.ReportEvent("b", R"({"x":"y"})");
  AppMetricaAdRevenue revenue;
  revenue.adRevenue = 1.5;
  revenue.currency = "USD";
  appMetrica.ReportAdRevenue(revenue);  // outside the buffer
  appMetrica.ReportError("Dispatcher", "boom");
  // Only the two ReportEvent calls count: neither the ad revenue nor the error adds to the buffer.
  EXPECT_EQ(appMetrica.BufferedEvents(), 2u);
  appMetrica.SendEventsBuffer();
  // The first flush empties the buffer, so this one finds nothing and still leaves a record, with
  // a count of 0.
  appMetrica.SendEventsBuffer();
  const auto flushes = run.Hub().Recorder().Find("appmetrica", "flush");
  ASSERT_EQ(flushes.size(), 2u);
  EXPECT_EQ(flushes[0].fields, (json{{"events", 2}}));
  EXPECT_EQ(flushes[1].fields, (json{{"events", 0}}));
  // The whole object is compared, so a revenue field that was never set would fail this if it were
  // written as null or as a default.
  EXPECT_EQ(Last(run, "appmetrica", "ad-revenue"), (json{{"adRevenue", 1.5}, {"currency", "USD"}}));
  EXPECT_EQ(Last(run, "appmetrica", "report-error"),
            (json{{"condition", "Dispatcher"}, {"message", "boom"}}));
}

TEST(Adjust, SharingRecordsKeepAnExplicitState) {
  HubRun run;
  AdjustThirdPartySharing sharing;
  // A state set to false must appear in the record as false, not be dropped as if it had never
  // been set.
  sharing.enabled = false;
  run.Hub().Adjust().TrackThirdPartySharing(sharing);
  EXPECT_EQ(Last(run, "adjust", "third-party-sharing"),
            (json{{"enabled", false}, {"granularOptions", json::array()}}));
}

}  // namespace
}  // namespace lancer::services
