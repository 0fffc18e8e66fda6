/*
 * Checks what GameAnalytics, AppMetrica and Firebase receive for the hub's logging operations.
 * Table rows pair one call with its expected reports, and a single parameterised test plays them
 * against a shared AnalyticsRun, using a mark to separate a call's records from earlier ones. The
 * same event is often spelled differently for each service, so rows write out all the texts
 * instead of deriving one from another. Custom events for one service, a run where Firebase is not
 * ready and texts with quotes have plain tests with a run of their own.
 */
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "analytics/analytics_run.h"

namespace lancer::ads {
namespace {

using analytics::testing::AnalyticsRun;
using nlohmann::json;

// One catalogue operation and what it must send: the GameAnalytics event, the texts given to AppMetrica
// (outermost key first) and the Firebase event, if any.
struct CatalogueCase {
  // Becomes part of the gtest name through CaseName, so it may hold only letters, digits and
  // underscores and must be unique within its instantiation.
  std::string operation;
  // A std::function lets rows mix lambdas without captures and the ones from FixedDesignCases,
  // which carry a member pointer.
  std::function<void(RemoteValues&)> call;
  std::string gaKind;
  json gaFields;
  std::vector<std::string> appMetrica;
  // An empty optional means that nothing may reach Firebase, and the test then expects one report
  // fewer.
  std::optional<std::string> firebase;
};

// gtest finds this by argument-dependent lookup and uses it to print a failing parameter;
// otherwise it would dump the struct's raw bytes.
void PrintTo(const CatalogueCase& c, std::ostream* out) {
  *out << c.operation;
}

std::string CaseName(const ::testing::TestParamInfo<CatalogueCase>& param) {
  return param.param.operation;
}

json Design(const std::string& id) {
  return {{"eventId", id}};
}
json Progress(const char* status, const std::string& id) {
  return {{"status", status}, {"progression01", id}};
}
// The score is an int because level scores arrive at GameAnalytics without their fraction: a call
// with 3.9f is expected as 3.
json Progress(const char* status, const std::string& id, int score) {
  return {{"status", status}, {"progression01", id}, {"score", score}};
}
// Task rows use this overload. Their score travels as text in progression02 and keeps its
// fraction, so 2.5f is expected as "2.5", not 2.
json Progress(const char* status, const std::string& id, const std::string& second) {
  return {{"status", status}, {"progression01", id}, {"progression02", second}};
}

// The texts of the nested JSON, read without the code that wrote it.
std::vector<std::string> Unnest(const std::string& text) {
  std::vector<std::string> texts;
  json node = json::parse(text);
  // Follows objects with exactly one key. {"Design":{"Selected_Mode":"Race"}} yields Design and
  // Selected_Mode, then the loop ends at the string "Race". An object with several keys or none
  // also ends it and fails the string check below.
  while (node.is_object() && node.size() == 1) {
    texts.push_back(node.begin().key());
    // Copies the child out first, because assigning to node destroys the parent object that owns
    // it.
    json inner = node.begin().value();
    node = std::move(inner);
  }
  // Must be EXPECT: ASSERT returns without a value and does not compile in a function that returns
  // one. The following check therefore guards get itself.
  EXPECT_TRUE(node.is_string()) << text;
  if (node.is_string()) texts.push_back(node.get<std::string>());
  return texts;
}

class Catalogue : public ::testing::TestWithParam<CatalogueCase> {
 protected:
  // Starting a run may mean waiting for Firebase, so the cases share one. gtest treats each
  // instantiation as a suite of its own, so this pair runs once per table, and the pointer is
  // reset for the next one.
  static void SetUpTestSuite() { run_ = new AnalyticsRun(); }
  static void TearDownTestSuite() {
    delete run_;
    run_ = nullptr;
  }
  static inline AnalyticsRun* run_ = nullptr;
};

TEST_P(Catalogue, SendsItsIdsToEachServiceInOrder) {
  const CatalogueCase& c = GetParam();
  // The shared run keeps the records of earlier cases; only those added after this point belong to
  // the call under test.
  const std::size_t mark = run_->Mark();
  c.call(run_->Hub());
  const auto reports = run_->ReportsSince(mark);
  const std::string all = AnalyticsRun::Describe(reports);
  // In order: the GameAnalytics event, the AppMetrica event, its flush and, where expected, the
  // Firebase event. This has to be an ASSERT because the lines below index the reports without
  // checking.
  ASSERT_EQ(reports.size(), c.firebase ? 4u : 3u) << all;
  EXPECT_EQ(reports[0].service, "gameanalytics") << all;
  EXPECT_EQ(reports[0].kind, c.gaKind) << all;
  // Compares JSON values, not text, so key order is irrelevant and an expected amount of 25 also
  // matches 25.0.
  EXPECT_EQ(reports[0].fields, c.gaFields) << all;
  EXPECT_EQ(reports[1].service + " " + reports[1].kind, "appmetrica report-event") << all;
  EXPECT_EQ(reports[1].fields["name"], "GameEvents") << all;
  // The json field is a string that itself contains JSON, hence the second parse in Unnest.
  EXPECT_EQ(Unnest(reports[1].fields["json"]), c.appMetrica) << all;
  EXPECT_EQ(reports[2].service + " " + reports[2].kind, "appmetrica flush") << all;
  if (c.firebase) {
    EXPECT_EQ(reports[3].service + " " + reports[3].kind, "firebase log-event") << all;
    // The Firebase event must carry an empty parameter list; all detail sits in its name.
    EXPECT_EQ(reports[3].fields, (json{{"name", *c.firebase}, {"params", json::array()}})) << all;
  }
}

std::vector<CatalogueCase> FixedDesignCases() {
  // Holds the operations that take no arguments and whose id is the same text everywhere. To cover
  // another such operation, add a row; one id serves as test name, GameAnalytics id, innermost
  // AppMetrica text and Firebase name.
  const std::pair<void (RemoteValues::*)(), const char*> table[] = {
      {&RemoteValues::LogOpenFirst, "Open_First"},
      {&RemoteValues::LogGameStart, "Game_Start"},
      {&RemoteValues::LogPlayerProfile, "Player_Profile"},
      {&RemoteValues::LogPlayButton, "Play_Button"},
      {&RemoteValues::LogCharacterSelected, "Character_Selected"},
      {&RemoteValues::LogVehicle_Selected, "Vehicle_Selected"},
      {&RemoteValues::LogWeapon_Selected, "Weapon_Selected"},
      {&RemoteValues::LogGameCompleteHome, "Game_Complete_Home"},
      {&RemoteValues::LogGameCompleteRestart, "Game_Complete_Restart"},
      {&RemoteValues::LogGameCompleteNext, "Game_Complete_Next"},
      {&RemoteValues::LogGameFailedHome, "Game_Failed_Home"},
      {&RemoteValues::LogGameFailedRestart, "Game_Failed_Restart"},
      {&RemoteValues::LogGamePauseHome, "Game_Pause_Home"},
      {&RemoteValues::LogGamePauseRestart, "Game_Pause_Restart"},
      {&RemoteValues::LogGamePauseResume, "Game_Pause_Resume"},
  };
  std::vector<CatalogueCase> cases;
  for (const auto& [operation, id] : table) {
    // The lambda copies the member pointer, since it is called long after this local table is
    // gone.
    cases.push_back({id,
                     [operation](RemoteValues& hub) { (hub.*operation)(); },
                     "design-event",
                     Design(id),
                     {"Design", id},
                     id});
  }
  // Built by hand because it differs from the table in one point: Firebase must not receive it.
  cases.push_back({"Open_First_FTUX",
                   [](RemoteValues& hub) { hub.LogOpenFirst_FTUX(); },
                   "design-event",
                   Design("Open_First_FTUX"),
                   {"Design", "Open_First_FTUX"},
                   std::nullopt});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(FixedDesign, Catalogue, ::testing::ValuesIn(FixedDesignCases()), CaseName);

// Marks rows that must stay away from Firebase. In the next table LogCustomFTUXEvent has it, while
// LogCustomEvent expects its id there too. That table also shows how ids split:
// LogSelectedLevel(12) gives Selected_Level_12 to GameAnalytics and Firebase, but AppMetrica gets
// 12 as a text of its own below Selected_Level. LogUserAgeEvent is the one row whose outermost key
// is not Design.
const std::nullopt_t kNone = std::nullopt;

// clang-format off
INSTANTIATE_TEST_SUITE_P(CustomAndSelection, Catalogue, ::testing::Values(
    CatalogueCase{"LogCustomEvent", [](RemoteValues& h) { h.LogCustomEvent("Boss_Beaten"); },
        "design-event", Design("Boss_Beaten"), {"Design", "Boss_Beaten"}, "Boss_Beaten"},
    CatalogueCase{"LogCustomFTUXEvent", [](RemoteValues& h) { h.LogCustomFTUXEvent("Tap_Hint"); },
        "design-event", Design("Tap_Hint"), {"Design", "Tap_Hint"}, kNone},
    CatalogueCase{"LogUserAgeEvent", [](RemoteValues& h) { h.LogUserAgeEvent("18-24"); },
        "design-event", Design("Age_Group: 18-24"), {"Age_Group: ", "18-24"}, "Age_Group: 18-24"},
    CatalogueCase{"LogSelectedLevel", [](RemoteValues& h) { h.LogSelectedLevel(12); },
        "design-event", Design("Selected_Level_12"), {"Design", "Selected_Level", "12"}, "Selected_Level_12"},
    CatalogueCase{"LogSelectedMode", [](RemoteValues& h) { h.LogSelectedMode("Race"); },
        "design-event", Design("Selected_Mode_Race"), {"Design", "Selected_Mode", "Race"}, "Selected_Mode_Race"},
    CatalogueCase{"LogModeNSelectedLevel", [](RemoteValues& h) { h.LogModeNSelectedLevel("Race", 12); },
        "design-event", Design("Mode_Race_Selected_Level_12"), {"Design", "Mode_Race", "Selected_Level12"},
        "Mode_Race_Selected_Level_12"},
    CatalogueCase{"LogSelectedEnviornment", [](RemoteValues& h) { h.LogSelectedEnviornment("Desert"); },
        "design-event", Design("Selected_Env_Desert"), {"Design", "Selected_EnvDesert"}, "Selected_Env_Desert"},
    CatalogueCase{"LogSelectedEnviornmentMode", [](RemoteValues& h) { h.LogSelectedEnviornmentMode("Desert", "Race"); },
        "design-event", Design("Selected_EnvDesert_Mode_Race"), {"Design", "Selected_EnvDesert", "Mode_Race"},
        "Selected_EnvDesert_Mode_Race"},
    CatalogueCase{"LogSelectedEnviornmentModeLevel",
        [](RemoteValues& h) { h.LogSelectedEnviornmentModeLevel("Race", "Desert", 12); },
        "design-event", Design("Mode_Race_Env_Desert_Selected_Level_12"),
        {"Design", "Mode_Race", "EnvDesert", "Selected_Level12"}, "Mode_Race_Env_Desert_Selected_Level_12"}),
    CaseName);

// Scores reach only GameAnalytics and are cut toward zero, so 3.9f becomes 3 and -3.9f becomes -3;
// the AppMetrica and Firebase texts are the same with or without a score. With a mode and an
// environment, the GameAnalytics id names the mode first, as in Mode_Race_Env_Desert, while the
// AppMetrica level key puts the environment first, as in Desert_Race_Level_12. Underscores before
// the level number also vary between texts, so copy each expected text exactly.
INSTANTIATE_TEST_SUITE_P(LevelProgression, Catalogue, ::testing::Values(
    CatalogueCase{"Start", [](RemoteValues& h) { h.LogLevelStart(7); },
        "progression-event", Progress("Start", "Start_Level_7"), {"Progression", "Start_Level_7", "Start"},
        "Start_Level_7"},
    CatalogueCase{"StartMode", [](RemoteValues& h) { h.LogLevelStart("Race", 12); },
        "progression-event", Progress("Start", "Mode_Race_Start_Level_12"),
        {"Progression", "Mode_Race", "Race_Level_12", "Start Level12"}, "Mode_Race_Start_Level12"},
    CatalogueCase{"StartModeEnv", [](RemoteValues& h) { h.LogLevelStart("Race", "Desert", 12); },
        "progression-event", Progress("Start", "Mode_Race_Env_Desert_Start_Level_12"),
        {"Progression", "Mode_Race", "Env_Desert", "Desert_Race_Level_12", "Start Level12"},
        "Mode_Race_Env_Desert_Start_Level_12"},
    CatalogueCase{"Complete", [](RemoteValues& h) { h.LogLevelCompleteSuccessful(12); },
        "progression-event", Progress("Complete", "Complete_Level_12"),
        {"Progression", "Complete_Level_12", "Complete"}, "Complete_Level_12"},
    CatalogueCase{"CompleteScore", [](RemoteValues& h) { h.LogLevelCompleteSuccessful(12, 3.9f); },
        "progression-event", Progress("Complete", "Complete_Level_12", 3),
        {"Progression", "Complete_Level_12", "Complete"}, "Complete_Level_12"},
    CatalogueCase{"CompleteMode", [](RemoteValues& h) { h.LogLevelCompleteSuccessful("Race", 12, 3.9f); },
        "progression-event", Progress("Complete", "Mode_Race_Complete_Level_12", 3),
        {"Progression", "Mode_Race", "Race_Level_12", "Complete Level12"}, "Mode_Race_Complete_Level_12"},
    CatalogueCase{"CompleteModeEnv", [](RemoteValues& h) { h.LogLevelCompleteSuccessful("Race", "Desert", 12, 3.9f); },
        "progression-event", Progress("Complete", "Mode_Race_Env_Desert_Complete_Level_12", 3),
        {"Progression", "Mode_Race", "Env_Desert", "Desert_Race_Level_12", "Complete Level12"},
        "Mode_Race_Env_Desert_Complete_Level_12"},
    CatalogueCase{"Failed", [](RemoteValues& h) { h.LogLevelCompleteFailed(12); },
        "progression-event", Progress("Fail", "Failed_Level_12"), {"Progression", "Failed_Level_12", "Fail"},
        "Failed_Level_12"},
    CatalogueCase{"FailedNegativeScore", [](RemoteValues& h) { h.LogLevelCompleteFailed(12, -3.9f); },
        "progression-event", Progress("Fail", "Failed_Level_12", -3), {"Progression", "Failed_Level_12", "Fail"},
        "Failed_Level_12"},
    CatalogueCase{"FailedMode", [](RemoteValues& h) { h.LogLevelCompleteFailed("Race", 12, 3.9f); },
        "progression-event", Progress("Fail", "Mode_Race_Failed_Level_12", 3),
        {"Progression", "Mode_Race", "Race_Level_12", "Fail Level12"}, "Mode_Race_Failed_Level_12"},
    CatalogueCase{"FailedModeEnv", [](RemoteValues& h) { h.LogLevelCompleteFailed("Race", "Desert", 12, 3.9f); },
        "progression-event", Progress("Fail", "Mode_Race_Env_Desert_Failed_Level_12", 3),
        {"Progression", "Mode_Race", "Env_Desert", "Desert_Race_Level_12", "Fail Level12"},
        "Mode_Race_Env_Desert_Failed_Level_12"}),
    CaseName);

// For tasks GameAnalytics gets the bare name, Boss, because the status field already tells start
// from failure; the other two services get the stage in the text, such as Task_Start. First-time
// levels join name and number for GameAnalytics, as in FTUX_Intro2, but give AppMetrica Intro and
// 2 separately. Their scores are cut to whole numbers, 9.99f to 9, unlike task scores. StartFTUX
// sends nothing to Firebase, while the failed and successful variants do.
INSTANTIATE_TEST_SUITE_P(TasksAndFirstTime, Catalogue, ::testing::Values(
    CatalogueCase{"TaskStart", [](RemoteValues& h) { h.LogTaskStart("Boss"); },
        "progression-event", Progress("Start", "Boss"), {"Progression", "Task_Start", "Boss"}, "Task_Start_Boss"},
    CatalogueCase{"TaskFailed", [](RemoteValues& h) { h.LogTaskFailed("Boss", 2.5f); },
        "progression-event", Progress("Fail", "Boss", std::string("2.5")), {"Progression", "Task_Fail", "Boss"},
        "Task_Fail_Boss"},
    CatalogueCase{"TaskSuccessful", [](RemoteValues& h) { h.LogTaskSuccessful("Boss", 40.0f); },
        "progression-event", Progress("Complete", "Boss", std::string("40")),
        {"Progression", "Task_Complete", "Boss"}, "Task_Complete_Boss"},
    CatalogueCase{"StartFTUX", [](RemoteValues& h) { h.LogLevelStart_FTUX("Intro", 2); },
        "progression-event", Progress("Start", "FTUX_Intro2"), {"Progression", "Start_FTUX", "Intro", "2"}, kNone},
    CatalogueCase{"FailedFTUX", [](RemoteValues& h) { h.LogLevelCompleteFailed_FTUX("Intro", 2, 1.5f); },
        "progression-event", Progress("Fail", "FTUX_Intro2", 1), {"Progression", "Fail_FTUX", "Intro", "2"},
        "Fail_FTUX_Intro2"},
    CatalogueCase{"SuccessfulFTUX", [](RemoteValues& h) { h.LogLevelCompleteSuccessful_FTUX("Intro", 2, 9.99f); },
        "progression-event", Progress("Complete", "FTUX_Intro2", 9), {"Progression", "Complete_FTUX", "Intro", "2"},
        "Complete_FTUX_Intro2"}),
    CaseName);

// Resource amounts keep their fraction, unlike level scores: 12.5f stays 12.5 in the GameAnalytics
// field and in the id Source_Coins_12.5, while 25.0f prints as 25. The bool selects the flow,
// false for Sink and true for Source. Purchases and rewards give AppMetrica one long joined text
// under ShopPurchase, and Firebase the same text as its name. The average-time rows separate parts
// with colons for GameAnalytics, nest them for AppMetrica and skip Firebase.
INSTANTIATE_TEST_SUITE_P(EconomyAndTime, Catalogue, ::testing::Values(
    CatalogueCase{"ResourceSink", [](RemoteValues& h) { h.LogResourceEvent(false, 25.0f, "Hint"); },
        "resource-event", {{"flowType", "Sink"}, {"currency", "Coins"}, {"amount", 25}, {"itemType", "Hint"}, {"itemId", ""}},
        {"Design", "Sink_Coins", "25"}, "Sink_Coins_25"},
    CatalogueCase{"ResourceSource", [](RemoteValues& h) { h.LogResourceEvent(true, 12.5f, "Reward"); },
        "resource-event", {{"flowType", "Source"}, {"currency", "Coins"}, {"amount", 12.5}, {"itemType", "Reward"}, {"itemId", ""}},
        {"Design", "Source_Coins", "12.5"}, "Source_Coins_12.5"},
    CatalogueCase{"ShopPurchase", [](RemoteValues& h) { h.LogShopPurchaseEvent(300, "skin_7", "Red Lancer"); },
        "business-event", {{"currency", "Virtual Currency"}, {"amount", 300}, {"itemType", "Shop Purchase"},
                           {"itemId", "skin_7"}, {"cartType", "Red Lancer"}},
        {"ShopPurchase", "Virtual Currency_300_Shop Purchase_skin_7_Item Name_Red Lancer"},
        "Virtual Currency_300_Shop Purchase_skin_7_Item Name_Red Lancer"},
    CatalogueCase{"IAPPurchase", [](RemoteValues& h) { h.LogIAPPurchaseEvent(199, "no_ads", "No Ads"); },
        "business-event", {{"currency", "USD"}, {"amount", 199}, {"itemType", "IAP Purchase"}, {"itemId", "no_ads"},
                           {"cartType", "No Ads"}},
        {"ShopPurchase", "USD_199_IAP Purchase__Item Id_no_ads_Item Name_No Ads"},
        "USD_199_IAP Purchase__Item Id_no_ads_Item Name_No Ads"},
    CatalogueCase{"Reward", [](RemoteValues& h) { h.LogRewardEvent(50.0f, "Coins"); },
        "resource-event", {{"flowType", "Sink"}, {"currency", "VirtualCurrency"}, {"amount", 50}, {"itemType", "Coins"}, {"itemId", ""}},
        {"ShopPurchase", "VirtualCurrency_50_Reward Type_Coins_"}, "VirtualCurrency_50_Reward Type_Coins_"},
    CatalogueCase{"AverageTime", [](RemoteValues& h) { h.LogAverageTimeEvent(12, 25); },
        "design-event", Design("AverageTime:_Level_12:_Time_25_Sec"),
        {"AverageTime", "AverageTime_Level_12", "AverageTime_25_Sec"}, kNone},
    CatalogueCase{"AverageTimeMode", [](RemoteValues& h) { h.LogAverageTimeEvent("Race", 12, 25); },
        "design-event", Design("AverageTime:_Mode_Race:_Level_12:_Time_25_Sec"),
        {"AverageTime", "Race", "AverageTime_Race_Level_12", "AverageTime_25_Sec"}, kNone},
    CatalogueCase{"AverageTimeModeEnv", [](RemoteValues& h) { h.LogAverageTimeEvent("Race", "Desert", 12, 25); },
        "design-event", Design("AverageTime:_Env_Desert:Mode_Race:_Level_12:_Time_25_Sec"),
        {"AverageTime", "Desert", "Race", "AverageTime_Desert_Race_Level_12", "AverageTime_25_Sec"}, kNone}),
    CaseName);
// clang-format on

TEST(CatalogueCustom, AppMetricaAndFirebaseCustomEventsGoToTheirOneService) {
  // The default options wait for Firebase, which the Firebase call below depends on.
  AnalyticsRun run;
  const std::size_t mark = run.Mark();
  run.Hub().Log_CustomAppMatrica_Event("Tutorial_Done");
  run.Hub().Log_CustomFireBase_Event("Shop_Open");
  // Comparing the whole list also proves absence: a GameAnalytics event would appear here as an
  // extra line. The AppMetrica event carries its own name, not GameEvents, and has no json field.
  EXPECT_EQ(AnalyticsRun::Describe(run.ReportsSince(mark)),
            "appmetrica report-event {\"name\":\"Tutorial_Done\"}\n"
            "appmetrica flush {\"events\":1}\n"
            "firebase log-event {\"name\":\"Shop_Open\",\"params\":[]}\n");
}

TEST(CatalogueCustom, BeforeFirebaseIsReadyOnlyGameAnalyticsAndAppMetricaHearOfALevel) {
  AnalyticsRun run({.waitForFirebase = false});
  // Guards the premise of the test. The constructor has stepped one frame, and had Firebase
  // finished starting in it, a fourth report would be legitimate.
  ASSERT_FALSE(run.Firebase().firebaseInitialized());
  const std::size_t mark = run.Mark();
  run.Hub().LogLevelStart(3);
  const auto reports = run.ReportsSince(mark);
  // No frame is stepped after the call, so this covers only what is sent at once, not what might
  // follow when Firebase becomes ready.
  ASSERT_EQ(reports.size(), 3u) << AnalyticsRun::Describe(reports);
  EXPECT_EQ(reports[0].service, "gameanalytics");
  EXPECT_EQ(reports[2].kind, "flush");
}

TEST(CatalogueCustom, QuotesInTextsStayValidJson) {
  AnalyticsRun run;
  const std::size_t mark = run.Mark();
  // At run time the text is Say "Go" \o/, with two quotes and one backslash, the characters that
  // would break the JSON if copied in unescaped.
  run.Hub().LogSelectedMode("Say \"Go\" \\o/");
  const auto reports = run.ReportsSince(mark);
  ASSERT_GE(reports.size(), 2u);
  // Parsing throws on malformed JSON, and getting the exact text back shows that it was escaped
  // once, not twice.
  EXPECT_EQ(Unnest(reports[1].fields["json"]),
            (std::vector<std::string>{"Design", "Selected_Mode", "Say \"Go\" \\o/"}));
}

}  // namespace
}  // namespace lancer::ads
