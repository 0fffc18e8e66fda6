/*
 * Checks what the analytics classes hand to AppMetrica, Adjust, Firebase and GameAnalytics, by
 * calling them in a simulated world and reading the records it collects. The usual path is to
 * build a run, take a mark, call the class and compare everything recorded since the mark, so an
 * extra report fails as surely as a missing one. Runs are built without waiting for Firebase,
 * except where the events need it initialised. The GameAnalytics test uses a plain test world, so
 * that it can look at the service before the first frame.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "analytics/adjust_handler.h"
#include "analytics/analytics_run.h"
#include "analytics/app_matrica_events.h"
#include "analytics/appmetrica_analytics.h"
#include "analytics/ga_events.h"
#include "platform/services/game_analytics.h"

namespace lancer::analytics {
namespace {

using nlohmann::json;
using services::ServiceRecord;
using testing::AnalyticsRun;

// Firebase is not yet initialised in a run with these options, which one of the Firebase tests
// below relies on.
AnalyticsRun::Options NoFirebase() {
  return {.waitForFirebase = false};
}

// Joins the expected lines into one text and compares it with the description of the records, so
// number, order and wording must all match. JSON keys have to be written in alphabetical order,
// because nlohmann's json keeps object keys sorted.
void ExpectReports(const std::vector<ServiceRecord>& got, const std::vector<std::string>& expected) {
  std::string lines;
  for (const std::string& line : expected) lines += line + "\n";
  EXPECT_EQ(AnalyticsRun::Describe(got), lines);
}

// ---- AppMatricaEvents ----

TEST(AppMatricaEvents, GameEventsCarryTheNestedJsonAndAlwaysFlush) {
  AnalyticsRun run(NoFirebase());
  engine::World& world = run.World();
  std::size_t mark = run.Mark();
  AppMatricaEvents::Log_Design_Event(world, {"Design", "Open_First"});
  // The first text becomes the key and the last one the value. The JSON travels as a string inside
  // the record, hence the escaped quotes. The flush follows at once and counts the one event that
  // was waiting.
  ExpectReports(run.ReportsSince(mark),
                {R"(appmetrica report-event {"json":"{\"Design\":\"Open_First\"}","name":"GameEvents"})",
                 R"(appmetrica flush {"events":1})"});

  mark = run.Mark();
  AppMatricaEvents::Log_Progression_Event(world,
                                          {"Progression", "Mode_Race", "Race_Level_3", "Start Level3"});
  const auto reports = run.ReportsSince(mark);
  ASSERT_EQ(reports.size(), 2u);
  const std::string text = reports[0].fields["json"];
  // Four texts make three nested objects, since the last is a plain value, so the raw text must
  // hold three opening and three closing braces.
  EXPECT_EQ(std::count(text.begin(), text.end(), '{'), 3);
  EXPECT_EQ(std::count(text.begin(), text.end(), '}'), 3);
  EXPECT_EQ(json::parse(text),
            json::parse(R"({"Progression":{"Mode_Race":{"Race_Level_3":"Start Level3"}}})"));

  // Nothing to send still empties the buffer; a custom event with nothing does nothing at all.
  mark = run.Mark();
  AppMatricaEvents::ReportCustomEvent(world, AppMatricaEvents::AnalyticsType::Extra, Texts{});
  AppMatricaEvents::Log_Design_Event(world, Texts{});
  AppMatricaEvents::Log_Progression_Event(world, Texts{});
  // Both counts are 0 because the progression event above has already flushed itself.
  ExpectReports(run.ReportsSince(mark),
                {R"(appmetrica flush {"events":0})", R"(appmetrica flush {"events":0})"});
}

TEST(AppMatricaEvents, CustomEventsAreNamedAfterTheirTypeAndWaitForTheNextFlush) {
  AnalyticsRun run(NoFirebase());
  const std::size_t mark = run.Mark();
  AppMatricaEvents::ReportCustomEvent(run.World(), AppMatricaEvents::AnalyticsType::Extra, {"Shop", "Open"});
  AppMatricaEvents::ReportCustomEvent(run.World(), AppMatricaEvents::AnalyticsType::GameEvents, {"Hint"});
  AppMatricaEvents::Log_Design_Event(run.World(), {"Design", "Play_Button"});
  // The custom events do not flush, so the flush of the design event counts all three. A single
  // text has no key to stand under and stays a bare JSON string, as "Hint" shows.
  ExpectReports(run.ReportsSince(mark),
                {R"(appmetrica report-event {"json":"{\"Shop\":\"Open\"}","name":"Extra"})",
                 R"(appmetrica report-event {"json":"\"Hint\"","name":"GameEvents"})",
                 R"(appmetrica report-event {"json":"{\"Design\":\"Play_Button\"}","name":"GameEvents"})",
                 R"(appmetrica flush {"events":3})"});
}

TEST(AppMatricaEvents, AdEventsAreKeyedByTheFormatName) {
  using Format = AppMatricaEvents::AdFormat;
  const std::pair<Format, const char*> formats[] = {{Format::Admob_Banner, "Admob_Banner"},
                                                    {Format::Max_Banner, "Max_Banner"},
                                                    {Format::Admob_SquareBanner, "Admob_SquareBanner"},
                                                    {Format::Max_MREC, "Max_MREC"},
                                                    {Format::Admob_Interstitial, "Admob_Interstitial"},
                                                    {Format::Max_Interstitial, "Max_Interstitial"},
                                                    {Format::Admob_Rewarded, "Admob_Rewarded"},
                                                    {Format::Max_Rewarded, "Max_Rewarded"},
                                                    {Format::AppOpen, "AppOpen"}};
  AnalyticsRun run(NoFirebase());
  for (const auto& [format, name] : formats) {
    // A new mark for each format keeps the records of the earlier ones out, so that index 0 is the
    // event and index 1 its flush.
    const std::size_t mark = run.Mark();
    AppMatricaEvents::Log_AppMatrica_Ad_Event(run.World(), format, "AppOpen_FromBackGround");
    const auto reports = run.ReportsSince(mark);
    ASSERT_EQ(reports.size(), 2u) << name;
    EXPECT_EQ(reports[0].fields["name"], "Ads_Placements");
    // The field holds JSON as text, so it is parsed before it is compared with an object.
    EXPECT_EQ(json::parse(reports[0].fields["json"].get<std::string>()),
              (json{{name, "AppOpen_FromBackGround"}}));
    EXPECT_EQ(reports[1].kind, "flush");
  }
}

// ---- AppmetricaAnalytics ----

TEST(AppmetricaAnalytics, AdTypesMapAppOpenToOther) {
  using Format = AppmetricaAnalytics::AdFormat;
  using Type = services::AppMetricaAdType;
  // Only interstitial and rewarded ads count as having a placement name. The last row casts a
  // number that none of the other rows uses, to show that such a value falls back to kOther
  // instead of failing.
  const std::tuple<Format, Type, bool> cases[] = {{Format::Banner, Type::kBanner, false},
                                                  {Format::MREC, Type::kMrec, false},
                                                  {Format::Interstitial, Type::kInterstitial, true},
                                                  {Format::Rewarded, Type::kRewarded, true},
                                                  {Format::AppOpen, Type::kOther, false},
                                                  {Format::NativeAd, Type::kNative, false},
                                                  {static_cast<Format>(42), Type::kOther, false}};
  for (const auto& [format, type, placementNamed] : cases) {
    EXPECT_EQ(AppmetricaAnalytics::GetAdType(format), type) << static_cast<int>(format);
    EXPECT_EQ(AppmetricaAnalytics::isValidPlacementName(format), placementNamed) << static_cast<int>(format);
  }
}

TEST(AppmetricaAnalytics, RevenueOfBothNetworksGoesInDollarsWithTheLowerCasedPlacement) {
  AnalyticsRun run(NoFirebase());
  const std::size_t mark = run.Mark();
  // AdMob amounts come in millionths: 2,500,000 / 1,000,000 gives the 2.5 expected below.
  const services::AdValue paid{.valueMicros = 2'500'000, .currencyCode = "EUR"};
  AppmetricaAnalytics::ReportRevenue_Admob(run.World(), &paid, AppmetricaAnalytics::AdFormat::MREC,
                                           "ca-app/42", "GamePlay_SquareBanner");
  // This network gives its revenue in whole units, so 0.0123 is reported undivided. The network
  // name and the unit id are also taken from here, whereas AdMob's network name is fixed and its
  // unit id is an argument.
  services::AdInfo ad;
  ad.revenue = 0.0123;
  ad.networkName = "Unity Ads";
  ad.adUnitIdentifier = "max-unit-1";
  ad.adFormat = "INTER";
  // The reported type follows the format argument and not the ad's own text: AppOpen gives OTHER
  // although the ad says INTER.
  AppmetricaAnalytics::ReportRevenue_Applovin(run.World(), &ad, AppmetricaAnalytics::AdFormat::AppOpen,
                                              "AppOpen_Start");
  // Absent ad data reports nothing.
  AppmetricaAnalytics::ReportRevenue_Admob(run.World(), nullptr, AppmetricaAnalytics::AdFormat::Banner, "u",
                                           "p");
  AppmetricaAnalytics::ReportRevenue_Applovin(run.World(), nullptr, AppmetricaAnalytics::AdFormat::Banner,
                                              "p");
  ExpectReports(
      run.ReportsSince(mark),
      {R"(appmetrica ad-revenue {"adNetwork":"Admob_Native","adPlacementName":"gameplay_squarebanner","adRevenue":2.5,"adType":"MREC","adUnitId":"ca-app/42","currency":"USD"})",
       R"(appmetrica ad-revenue {"adNetwork":"Unity Ads","adPlacementName":"appopen_start","adRevenue":0.0123,"adType":"OTHER","adUnitId":"max-unit-1","currency":"USD"})"});
}

TEST(AppmetricaAnalytics, AdMobRevenueIsDividedInFloatPrecision) {
  AnalyticsRun run(NoFirebase());
  const std::size_t mark = run.Mark();
  const services::AdValue paid{.valueMicros = 1'234'567};
  AppmetricaAnalytics::ReportRevenue_Admob(run.World(), &paid, AppmetricaAnalytics::AdFormat::Banner, "u",
                                           "p");
  const auto reports = run.ReportsSince(mark);
  ASSERT_EQ(reports.size(), 1u);
  // 1234567 is below 2^24, so a float holds it exactly. The rounding comes from the division, and
  // widening the result to double keeps it. The expected value is worked out in the same way, so
  // the two can be compared exactly.
  EXPECT_EQ(reports[0].fields["adRevenue"].get<double>(), static_cast<double>(1234567.0f / 1000000.0f));
  // A division in double would give exactly 1.234567, so this line fails if the precision is ever
  // changed.
  EXPECT_NE(reports[0].fields["adRevenue"].get<double>(), 1.234567);
}

TEST(AppmetricaAnalytics, CustomEventsAndTheRemoteSettings) {
  AnalyticsRun run(NoFirebase());
  const std::size_t mark = run.Mark();
  // This is the namespace's own AnalyticsType, a different enum from the one inside
  // AppMatricaEvents: here the name is Extras, there it is Extra.
  AppmetricaAnalytics::ReportCustomEvent(run.World(), AnalyticsType::Extras, {"a", "b"});
  AppmetricaAnalytics::ReportCustomEvent(run.World(), AnalyticsType::GameData, {"c"});
  AppmetricaAnalytics::ReportCustomEvent(run.World(), AnalyticsType::Monetization, Texts{});
  // The settings go out as nested JSON under RemoteSettingsJson, not as a quoted string, and use
  // the Monetization name.
  AppmetricaAnalytics::ReportAdsRemoteConfig(run.World(), R"({"Banner":{"On":true}})");
  // Four calls give three lines, because the empty list reports nothing. No flush follows any of
  // them.
  ExpectReports(
      run.ReportsSince(mark),
      {R"(appmetrica report-event {"json":"{\"a\":\"b\"}","name":"Extras"})",
       R"(appmetrica report-event {"json":"\"c\"","name":"GameData"})",
       R"(appmetrica report-event {"json":"{\"RemoteSettingsJson\":{\"Banner\":{\"On\":true}}}","name":"Monetization"})"});
}

// ---- AdjustHandler ----

TEST(AdjustHandler, ConsentAnswersBecomeGoogleDmaOptions) {
  AnalyticsRun run(NoFirebase());
  auto& handler = run.World().CreateObject("Adjust").AddComponent<AdjustHandler>();
  const std::size_t mark = run.Mark();
  // The first argument is passed on as text, unchanged, for the eea option. The two characters are
  // turned into numbers, ad personalization first and ad user data second.
  handler.AdjustUpdateOption("1", '0', '1');
  EXPECT_EQ(handler.AdsPersonalized, 0);
  EXPECT_EQ(handler.AdUserData, 1);
  // 'y' is read as 0 here, so it does not count as consent. The second call also shows that both
  // fields are overwritten and not merged with the earlier answer.
  handler.AdjustUpdateOption("false", '1', 'y');
  EXPECT_EQ(handler.AdsPersonalized, 1);
  EXPECT_EQ(handler.AdUserData, 0);
  // Each call sends a full set of the three options, in the same order. The enabled flag stays
  // null, so the report sets only the options.
  ExpectReports(
      run.ReportsSince(mark),
      {R"(adjust third-party-sharing {"enabled":null,"granularOptions":[{"key":"eea","partner":"google_dma","value":"1"},{"key":"ad_personalization","partner":"google_dma","value":"0"},{"key":"ad_user_data","partner":"google_dma","value":"1"}]})",
       R"(adjust third-party-sharing {"enabled":null,"granularOptions":[{"key":"eea","partner":"google_dma","value":"false"},{"key":"ad_personalization","partner":"google_dma","value":"1"},{"key":"ad_user_data","partner":"google_dma","value":"0"}]})"});
}

TEST(AdjustHandler, RevenueOfBothNetworks) {
  AnalyticsRun run(NoFirebase());
  auto& handler = run.World().CreateObject("Adjust").AddComponent<AdjustHandler>();
  const std::size_t mark = run.Mark();
  // The micros are divided here as well, 2,500,000 giving 2.5, and the ad unit id goes out as the
  // unit without a prefix.
  handler.SendAdmobRevEvent({.valueMicros = 2'500'000, .currencyCode = "EUR"}, "ca-app/7");
  services::AdInfo ad;
  ad.revenue = 0.5;
  ad.networkName = "AppLovin";
  ad.adUnitIdentifier = "unit-9";
  ad.adFormat = "REWARDED";
  // The first argument does not appear in the report. The unit is built from the ad's format and
  // id, REWARDED and unit-9 giving REWARDED_unit-9, and both parts are sent again as partner
  // parameters.
  handler.SendMaxRevEvent("ignored", ad);
  ExpectReports(
      run.ReportsSince(mark),
      {R"(adjust ad-revenue {"currency":"USD","network":"Admob_Native","partnerParameters":[],"placement":null,"revenue":2.5,"source":"admob_sdk","unit":"ca-app/7"})",
       R"(adjust ad-revenue {"currency":"USD","network":"AppLovin","partnerParameters":[{"key":"ad_format","value":"REWARDED"},{"key":"ad_unit_id","value":"unit-9"}],"placement":null,"revenue":0.5,"source":"applovin_max_sdk","unit":"REWARDED_unit-9"})"});
}

// The first handler still exists when the second is added, so Instance means the newest handler
// and not the first. Code that needs a certain handler must keep its own reference to it.
TEST(AdjustHandler, EveryNewHandlerTakesTheInstanceOver) {
  AnalyticsRun run(NoFirebase());
  auto& first = run.World().CreateObject("A").AddComponent<AdjustHandler>();
  EXPECT_EQ(AdjustHandler::Instance.Get(), &first);
  auto& second = run.World().CreateObject("B").AddComponent<AdjustHandler>();
  EXPECT_EQ(AdjustHandler::Instance.Get(), &second);
}

// ---- FirebaseHandler's events ----

TEST(FirebaseHandlerEvents, WaitForFirebaseExceptTheLoginEvent) {
  AnalyticsRun run(NoFirebase());
  remote_config::FirebaseHandler& firebase = run.Firebase();
  // If Firebase were already up, the silence expected below would prove nothing, so the test stops
  // here in that case.
  ASSERT_FALSE(firebase.firebaseInitialized());
  std::size_t mark = run.Mark();
  firebase.Log_MyFireBase_Event("Early");
  firebase.LogFirebaseEvent(3.0f);
  firebase.LogFirebaseEvent();
  // Only the overload without an argument gets through this early; the named event and the
  // progress event leave no record.
  ExpectReports(run.ReportsSince(mark), {R"(firebase log-event {"name":"login","params":[]})"});
}

TEST(FirebaseHandlerEvents, SendNamedEventsOnceInitialisedAndTheTitledOverloadsNothing) {
  // Built with the default options, unlike its neighbours, so that Firebase is ready when the
  // events are sent.
  AnalyticsRun run;
  remote_config::FirebaseHandler& firebase = run.Firebase();
  const std::size_t mark = run.Mark();
  firebase.Log_MyFireBase_Event("Start_Level_7");
  firebase.LogFirebaseEvent(99.0f);
  firebase.LogFirebaseEvent("World 1");
  firebase.LogFirebaseEvent("World 1", 3);
  firebase.LogFirebaseEvent("World 1", 2.5f);
  firebase.LogFirebaseEvent("World 1", "Knight");
  // Six calls give two lines: the four overloads that take a title leave no record, whatever their
  // second argument is.
  ExpectReports(
      run.ReportsSince(mark),
      {R"(firebase log-event {"name":"Start_Level_7","params":[]})",
       R"(firebase log-event {"name":"progress","params":[{"key":"percent","type":"double","value":0.4}]})"});
}

// ---- GAEvents ----

TEST(GAEvents, StartsGameAnalyticsAndSendsItsTestEvent) {
  lancer::testing::TestWorld world;
  auto& ga = world.World().CreateObject("GA").AddComponent<GAEvents>();
  services::ServiceHub& hub = world.World().GetSystem<services::ServiceHub>();
  // Adding the component must not start the service; its first frame does. Checking on both sides
  // of the step pins the moment down.
  EXPECT_FALSE(hub.GameAnalytics().IsInitialized());
  world.StepFrames(1);
  EXPECT_TRUE(hub.GameAnalytics().IsInitialized());
  ga.EventTest();
  // Picks out design events only, so other records that the service may have made do not disturb
  // the count.
  const auto events = hub.Recorder().Find("gameanalytics", "design-event");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].fields, (json{{"eventId", "GA Is Working Properly"}}));
}

}  // namespace
}  // namespace lancer::analytics
