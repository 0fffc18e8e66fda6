/*
 * Runs the whole ad framework against scripted service profiles and checks that one consent answer
 * ends up the same in the stored flags, the log, MAX, Firebase and Adjust. Each table row is
 * merged into a common profile, the world runs for eight simulated seconds, and only then are the
 * preferences and recorded service calls read. A separate test covers what happens once the form
 * is dismissed. Both tests empty the dispatcher before they build a world.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "ads/framework_world.h"
#include "ads/networks/ad_network_settings.h"
#include "ads/networks/thread_dispatcher.h"
#include "platform/services/max_sdk.h"

namespace lancer::player_services {
namespace {

using nlohmann::json;
using testing::FrameworkWorld;

// A null string and a denying one are different outcomes: null expects no record of that kind,
// while "denied" or "0" expects a record that carries the refusal.
struct ConsentCase {
  const char* name;
  json services;               // profile sections over the defaults
  bool maxStartsAfterTheForm;  // the configuration arrives late, so MAX initialises after the user answered
  int eurArea;                 // stored "Consent_isEurArea"
  int personalized;            // stored "Consent_isPersonalized"
  const char* purposes;        // the logged answers, null when none are asked
  bool maxConsent;             // what MAX is told
  const char* firebase;        // the status of all four consent types sent, null when none is sent
  const char* adjust;          // "ad_personalization" and "ad_user_data" sent to Adjust, null when none
  friend void PrintTo(const ConsentCase& c, std::ostream* os) { *os << c.name; }
};

class Consent : public ::testing::TestWithParam<ConsentCase> {};

TEST_P(Consent, IsGatheredStoredAndReportedAsTheUserChose) {
  const ConsentCase& c = GetParam();
  json profile = {
      {"configService",
       {{"payloadSource", "inline"},
        {"payload", json{{"RemoteJsonValues", {{"Other_Varibles", {{"ShowDebugLogs", true}}}}}}.dump()},
        {"fetchLatencySeconds", c.maxStartsAfterTheForm ? 4.0 : 0.4}}}};
  // A merge patch joins objects key by key, so a row that sets only "consent" or "firebase" leaves
  // configService as built above. An array would be replaced whole.
  profile.merge_patch(c.services);
  // The queue is reached without a world, so actions left by an earlier test must go before this
  // one is built.
  ads::ThreadDispatcher::Clear();
  FrameworkWorld run(profile.dump());
  run.Run(8);
  const services::ServiceRecorder& recorder = run.Services().Recorder();
  ASSERT_GE(run.TimeOf("max", "initialized"), 0);

  // The -1 default makes a flag that was never stored fail against both 0 and 1.
  EXPECT_EQ(run.Prefs().GetInt("Consent_isEurArea", -1), c.eurArea);
  EXPECT_EQ(run.Prefs().GetInt("Consent_isPersonalized", -1), c.personalized);
  EXPECT_TRUE(run.Log().Contains(log::Level::kInfo, std::string("isPersonalized = ") +
                                                        (c.personalized ? "True" : "False") +
                                                        ", isEurArea = " + (c.eurArea ? "True" : "False")));
  // The loop alone would pass if no purposes were logged, so the flag records that a line was
  // seen. Each such line must match, not just the first.
  bool purposesLogged = false;
  for (const log::Entry& entry : run.Log().Entries()) {
    if (!entry.message.starts_with("Consent AquiredPurpose : ")) continue;
    purposesLogged = true;
    EXPECT_EQ(entry.message, std::string("Consent AquiredPurpose : ") + (c.purposes ? c.purposes : ""));
  }
  EXPECT_EQ(purposesLogged, c.purposes != nullptr);
  // An empty optional equals neither true nor false, so MAX must have been told something even
  // when the answer is no.
  EXPECT_EQ(run.Services().Max().HasUserConsent(), std::optional<bool>(c.maxConsent));

  const auto firebase = recorder.Find("firebase", "set-consent");
  ASSERT_EQ(firebase.size(), c.firebase ? 1u : 0u) << run.Describe("firebase");
  if (c.firebase) {
    EXPECT_EQ(firebase[0].fields, json({{"analytics_storage", c.firebase},
                                        {"ad_storage", c.firebase},
                                        {"ad_user_data", c.firebase},
                                        {"ad_personalization", c.firebase}}));
  }
  const auto adjust = recorder.Find("adjust", "third-party-sharing");
  ASSERT_EQ(adjust.size(), c.adjust ? 1u : 0u) << run.Describe("adjust");
  if (c.adjust) {
    const std::string answer(c.adjust);
    // With "0" the array reads eea 1, ad_personalization 0, ad_user_data 0. Array order counts in
    // this comparison, so the options must be sent in this order.
    EXPECT_EQ(adjust[0].fields["granularOptions"],
              json::parse(R"([{"partner":"google_dma","key":"eea","value":"1"},
                              {"partner":"google_dma","key":"ad_personalization","value":")" +
                          answer + R"("},{"partner":"google_dma","key":"ad_user_data","value":")" + answer +
                          R"("}])"));
  }

  // One consent request, as the settings ask for it.
  const auto updates = recorder.Find("consent", "update");
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_EQ(updates[0].fields["tagForUnderAgeOfConsent"], false);
  EXPECT_EQ(updates[0].fields["debugGeography"], "disabled");
  EXPECT_EQ(updates[0].fields["testDeviceHashedIds"],
            json::array({ads::BuildAdNetworkSettings().consent.testDeviceHashedId}));
}

const json kOutsideGdpr = {{"consent", {{"gdprRegion", false}}}};
// Six purposes granted out of the seven logged give "1111110". One refusal is enough for
// isPersonalized 0 and a false to MAX.
const json kSixOfSeven = {
    {"consent", {{"answeredBefore", true}, {"answer", "custom"}, {"consentedPurposes", {1, 2, 3, 4, 7, 9}}}}};
const json kAcceptedBefore = {{"consent", {{"answeredBefore", true}, {"answer", "accept-all"}}}};
const json kDeclines = {{"consent", {{"answer", "reject-all"}}}};
const json kAccepts = {{"consent", {{"answer", "accept-all"}}}};
const json kShowFails = {{"consent", {{"answer", "accept-all"}, {"showFormError", "activity gone"}}}};
const json kNoForm = {{"consent", {{"formAvailable", false}}}};
const json kFirebaseDown = {{"consent", {{"answer", "accept-all"}}},
                            {"firebase", {{"dependenciesAvailable", false}}}};

// Firebase and Adjust hear something only in rows where the form is answered in this run; an
// answer kept from an earlier run sends nothing. In the last row Firebase gets nothing while
// Adjust still gets "1", so neither waits for the other.
INSTANTIATE_TEST_SUITE_P(
    Cases, Consent,
    ::testing::Values(
        ConsentCase{"OutsideGdpr", kOutsideGdpr, false, 0, 0, nullptr, true, nullptr, nullptr},
        ConsentCase{"SixOfSevenPurposes", kSixOfSeven, false, 1, 0, "1111110", false, nullptr, nullptr},
        ConsentCase{"AcceptedInAnEarlierRun", kAcceptedBefore, false, 1, 1, "1111111", true, nullptr,
                    nullptr},
        ConsentCase{"DeclinesInTheForm", kDeclines, true, 1, 0, "0000000", false, "denied", "0"},
        ConsentCase{"AcceptsInTheForm", kAccepts, true, 1, 1, "1111111", true, "granted", "1"},
        // MAX gathers before the user has answered, so the stored flags say nothing consented; the answer
        // reaches MAX itself when it comes.
        ConsentCase{"AcceptsAfterMaxStarted", kAccepts, false, 1, 0, "0000000", true, "granted", "1"},
        ConsentCase{"FormShowFails", kShowFails, true, 1, 0, "0000000", false, nullptr, nullptr},
        ConsentCase{"NoFormAvailable", kNoForm, true, 1, 0, "0000000", false, nullptr, nullptr},
        ConsentCase{"FirebaseNotReady", kFirebaseDown, true, 1, 1, "1111111", true, nullptr, "1"}),
    [](const auto& test) { return std::string(test.param.name); });

// Dismissing the first form causes a second load, hence two form-loaded records. There is still
// just one show-form, since a refusal also counts as consent obtained and must not bring the form
// up again.
TEST(ConsentForm, AfterADismissalAFreshFormIsLoadedButNotShownOnceConsentIsObtained) {
  ads::ThreadDispatcher::Clear();
  FrameworkWorld run(json{{"consent", {{"answer", "reject-all"}}}}.dump());
  run.Run(6);
  const services::ServiceRecorder& recorder = run.Services().Recorder();
  EXPECT_EQ(recorder.Find("consent", "show-form").size(), 1u) << run.Describe("consent");
  EXPECT_EQ(recorder.Find("consent", "form-loaded").size(), 2u);
}

}  // namespace
}  // namespace lancer::player_services
