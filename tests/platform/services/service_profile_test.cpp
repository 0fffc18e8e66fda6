/*
 * Checks how service profile JSON is read over the built-in defaults, how bad fields are reported,
 * and which text is refused outright. Whole profiles are compared through
 * ServiceProfileTable().Write, which turns each one into JSON, so one equality covers the fields
 * the table writes. Problems inside a readable object go to json::Diagnostics while the Result
 * stays Ok; only text that does not parse to an object makes the Result fail. The tests therefore
 * check the Result first and the diagnostics second.
 */
#include "platform/services/service_profile.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/json/parse.h"

namespace lancer::services {
namespace {

// Assigning the two maps replaces them whole, so the expected profile holds exactly these entries,
// and the other fields keep the struct's own initializers. The map values are text even where they
// look like numbers or booleans.
ServiceProfile HeaderDefaultsWithShippedValues() {
  ServiceProfile profile;
  profile.firebase.values = {{"adTimer", "30"}, {"variationB", "false"}, {"CharacterColorChange", "0"}};
  profile.gameAnalytics.values = {{"gametheme", "Blue"}, {"ad_Frequency", "30"}};
  return profile;
}

// A file that cannot be opened is not reported here: it gives an empty string, which the caller
// has to check before parsing.
std::string ShippedText() {
  std::ifstream in(std::string(LANCER_SOURCE_DIR) + "/assets/services/default_profile.json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ServiceProfile, ShippedFileSetsEveryFieldToTheDefaultsAndReadsCleanly) {
  const std::string text = ShippedText();
  ASSERT_FALSE(text.empty());
  const nlohmann::json expected = ServiceProfileTable().Write(HeaderDefaultsWithShippedValues());

  // Written out whole, so a field missing from the file or a default changed on one side shows here.
  Result<nlohmann::json> parsed = json::Parse(text);
  ASSERT_TRUE(parsed.Ok());
  EXPECT_EQ(parsed.Value(), expected) << parsed.Value().dump(2);

  json::Diagnostics issues;
  Result<ServiceProfile> read = ReadServiceProfile(text, issues);
  ASSERT_TRUE(read.Ok());
  EXPECT_TRUE(issues.Empty()) << ::testing::PrintToString(issues.Lines());
  // DefaultServiceProfile() must agree as well, so the struct's initializers, the shipped file and
  // this function have to change together.
  EXPECT_EQ(ServiceProfileTable().Write(DefaultServiceProfile()), expected);
}

TEST(ServiceProfile, ReadsOverTheDefaultsWithTextMapsAndNullsAsAbsent) {
  json::Diagnostics issues;
  // The seed is 2^64 - 1, which a signed 64-bit integer or a double cannot hold exactly, so it
  // must be read as unsigned. The firebase values mix a number, a boolean and a string, and each
  // must end up as text: 12 becomes "12" and true becomes "true".
  Result<ServiceProfile> read = ReadServiceProfile(R"({
      "seed": 18446744073709551615,
      "firebase": {"fetchOutcome": "throttled",
                   "values": {"adTimer": 12, "variationB": true, "ratio": 1.5, "RemoteJsonValues": "{}"}},
      "gameAnalytics": {"updates": [{"atSeconds": 2, "values": {"ad_Frequency": "45"}}]},
      "android": {"advertisingId": null, "totalMemoryBytes": 3221225472}
    })",
                                                   issues);
  ASSERT_TRUE(read.Ok());
  EXPECT_TRUE(issues.Empty()) << ::testing::PrintToString(issues.Lines());
  const ServiceProfile& profile = read.Value();
  EXPECT_EQ(profile.seed, 18446744073709551615u);
  EXPECT_EQ(profile.firebase.fetchOutcome, "throttled");
  EXPECT_EQ(profile.firebase.fetchLatencySeconds, 0.6);  // untouched default
  const std::map<std::string, std::string> values{
      {"adTimer", "12"}, {"variationB", "true"}, {"ratio", "1.5"}, {"RemoteJsonValues", "{}"}};
  EXPECT_EQ(profile.firebase.values, values);
  ASSERT_EQ(profile.gameAnalytics.updates.size(), 1u);
  EXPECT_EQ(profile.gameAnalytics.updates[0].atSeconds, 2.0);
  EXPECT_EQ(profile.gameAnalytics.updates[0].values.at("ad_Frequency"), "45");
  EXPECT_FALSE(profile.android.advertisingId.has_value());
  // 3 * 2^30 is above the signed 32-bit maximum of 2147483647, so a narrower field would show
  // here.
  EXPECT_EQ(profile.android.totalMemoryBytes, 3221225472);
  // This key is missing from the text while advertisingId is an explicit null; both must leave the
  // optional empty.
  EXPECT_FALSE(profile.android.availableMemoryBytes.has_value());
}

TEST(ServiceProfile, ReportsBadFieldsWithTheirPathsAndKeepsTheDefaults) {
  struct Case {
    const char* text;
    const char* path;
    json::IssueKind kind;
  };
  // Each text has exactly one fault. Array positions in a path count from zero, so the second
  // update is updates[1], while a bad entry in a text map is reported at the map itself, not at
  // its key.
  const Case cases[] = {
      {R"({"configService": {"payloadSorce": "url"}})", "configService.payloadSorce",
       json::IssueKind::kUnknownKey},
      {R"({"android": {"hasCurrentActivity": "yes"}})", "android.hasCurrentActivity",
       json::IssueKind::kWrongType},
      {R"({"configService": {"httpTimeoutSeconds": "5"}})", "configService.httpTimeoutSeconds",
       json::IssueKind::kWrongType},
      {R"({"firebase": {"values": {"adTimer": [30]}}})", "firebase.values", json::IssueKind::kWrongType},
      {R"({"seed": -1})", "seed", json::IssueKind::kOutOfRange},
      {R"({"gameAnalytics": {"updates": [{"atSeconds": 1}, 5]}})", "gameAnalytics.updates[1]",
       json::IssueKind::kWrongType},
      {R"({"android": {"advertisingId": 7}})", "android.advertisingId", json::IssueKind::kWrongType},
      {R"({"max": {"closeButtonSeconds": -1}})", "max.closeButtonSeconds", json::IssueKind::kOutOfRange},
  };
  const nlohmann::json defaults = ServiceProfileTable().Write(ServiceProfile{});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    json::Diagnostics issues;
    Result<ServiceProfile> read = ReadServiceProfile(c.text, issues);
    ASSERT_TRUE(read.Ok());
    // Exactly one issue is required before Issues()[0] is read below.
    ASSERT_EQ(issues.Size(), 1u) << ::testing::PrintToString(issues.Lines());
    EXPECT_EQ(issues.Issues()[0].path, c.path);
    EXPECT_EQ(issues.Issues()[0].kind, c.kind);
    // Two of the texts also contain good data, such as the first update {"atSeconds": 1}. The
    // result must still equal the defaults, so one bad element discards the whole list.
    EXPECT_EQ(ServiceProfileTable().Write(read.Value()), defaults);
  }
  json::Diagnostics issues;
  (void)ReadServiceProfile(R"({"configService": {"payloadSorce": "url"}})", issues);
  EXPECT_EQ(issues.Issues()[0].suggestion, "payloadSource");
}

TEST(ServiceProfile, RefusesTextThatIsNotAnObjectNamingWhere) {
  // The first text is valid JSON with the wrong root type; the second is an object spoiled by a
  // trailing comma. Both must give an error that mentions a line.
  for (const char* text : {"[1, 2]", "{\n  \"seed\": 1,\n}"}) {
    SCOPED_TRACE(text);
    json::Diagnostics issues;
    Result<ServiceProfile> read = ReadServiceProfile(text, issues);
    ASSERT_FALSE(read.Ok());
    EXPECT_NE(read.GetError().message.find("line "), std::string::npos) << read.GetError().message;
  }
}

}  // namespace
}  // namespace lancer::services
