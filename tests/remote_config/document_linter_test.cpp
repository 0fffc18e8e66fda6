/*
 * Lints remote-values documents and checks the report that comes back: clean, with problems, or
 * unreadable. The document shipped as the default must lint clean. A table of small documents,
 * each with a single mistake, then pins the path, the wording and the suggested replacement of the
 * issue found. The last tests cover values that must be accepted and input that cannot be read at
 * all.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "remote_config/document_linter.h"
#include "remote_config/remote_values_reader.h"

namespace lancer::remote_config {
namespace {

using Status = LintReport::Status;

TEST(DocumentLinter, ShippedDocumentIsClean) {
  const LintReport report = LintRemoteValues(DefaultRemoteValuesDocument());
  EXPECT_EQ(report.status, Status::kClean);
  EXPECT_TRUE(report.issues.Empty());
}

// One faulty document and the single issue expected from it. The name also becomes the test's
// name, so it must be unique and made of letters and digits. PrintTo makes failure output show
// that name in place of the raw struct.
struct Finding {
  const char* name;
  const char* document;
  const char* path;
  const char* says;        // part of the message
  const char* suggestion;  // "" when none
  friend void PrintTo(const Finding& c, std::ostream* os) { *os << c.name; }
};

class DocumentLinterFinds : public ::testing::TestWithParam<Finding> {};

TEST_P(DocumentLinterFinds, TheProblemAtItsPath) {
  const LintReport report = LintRemoteValues(GetParam().document);
  EXPECT_EQ(report.status, Status::kProblems);
  // Exactly one issue, so a mistake may not set off follow-up reports. The check is fatal because
  // the next line takes the first issue.
  ASSERT_EQ(report.issues.Size(), 1u) << report.issues.Lines().front();
  const json::Issue& issue = report.issues.Issues().front();
  EXPECT_EQ(issue.path, GetParam().path);
  // The path and suggestion must match exactly, but only a fragment of the message is compared, so
  // its other wording may change.
  EXPECT_NE(issue.message.find(GetParam().says), std::string::npos) << issue.message;
  EXPECT_EQ(issue.suggestion, GetParam().suggestion);
}

// The cases cover unknown keys, wrong types and words outside a field's vocabulary. Spelling
// follows the schema, odd as it is: SqaureBannerPosition is the known key. A word that falls back
// to the intended choice is still reported: "max" selects MAX, yet MAX is suggested.
INSTANTIATE_TEST_SUITE_P(
    Problems, DocumentLinterFinds,
    ::testing::Values(
        Finding{"MisspeltSquareBannerPosition",
                R"({"SquareBanner": {"Gameplay_SquareBanner": {"SquareBannerPosition": "Center"}}})",
                "SquareBanner.Gameplay_SquareBanner.SquareBannerPosition", "unknown key",
                "SqaureBannerPosition"},
        Finding{"UnknownRecord", R"({"Other_Timers": {}})", "Other_Timers", "unknown key", "Other_Timer"},
        Finding{"WrongType", R"({"Main_Control_Switch": {"All_Banner_Status": "true"}})",
                "Main_Control_Switch.All_Banner_Status", "expected true or false", ""},
        Finding{"LowerCaseNetwork", R"({"Interstitial": {"PauseButton_Interstitial": {"AdType": "max"}}})",
                "Interstitial.PauseButton_Interstitial.AdType", "it selects MAX", "MAX"},
        Finding{"AppOpenFallsToAdmob", R"({"AppOpen": {"RateUs_AppOpen": {"AdType": "Unity"}}})",
                "AppOpen.RateUs_AppOpen.AdType", "it selects AdMob", ""},
        Finding{"AdBreakTypeField", R"({"AdBreak_Interstitial": {"AdBreakBannerType": "AdMob"}})",
                "AdBreak_Interstitial.AdBreakBannerType", "it selects MAX", "Admob"},
        Finding{"BannerSize", R"({"Banner": {"GamePlay_Banner": {"AdSize": "Large"}}})",
                "Banner.GamePlay_Banner.AdSize", "standard banner", ""},
        Finding{"ScreenPosition", R"({"Banner": {"GamePlay_Banner": {"BannerPosition": "Bottom"}}})",
                "Banner.GamePlay_Banner.BannerPosition", "MAX top-centre", ""},
        Finding{"MaxIdInCapitals", R"({"AdIds": {"MaxIds": {"MaxRewardedId": "ABCDEF0123456789"}}})",
                "AdIds.MaxIds.MaxRewardedId", "16 lowercase hexadecimal digits", ""},
        Finding{"MaxIdTooShort", R"({"AdIds": {"MaxIds": {"MaxMRecId": "abc"}}})", "AdIds.MaxIds.MaxMRecId",
                "not a MAX ad unit id", ""},
        Finding{"RootNotAnObject", "[]", "", "root is an array", ""}),
    [](const auto& test) { return std::string(test.param.name); });

// An empty MAX id is accepted, while the short "abc" above is a problem. The filled id has the
// required 16 lowercase hexadecimal digits.
TEST(DocumentLinter, EmptyMaxIdAndEveryVocabularyWordAreFine) {
  const LintReport report = LintRemoteValues(R"({
    "AdIds": {"MaxIds": {"MaxBannerId": "", "MaxAppOpenId": "0123456789abcdef"}},
    "Banner": {"GamePlay_Banner": {"AdType": "Admob", "AdSize": "Collapsible", "BannerPosition": "CenterRight"}},
    "SquareBanner": {"GameOver_SquareBanner": {"AdType": "MAX", "SqaureBannerPosition": "BottomLeft"}}
  })");
  EXPECT_EQ(report.status, Status::kClean) << report.issues.Lines().front();
}

TEST(DocumentLinter, UnparsableDocumentIsUnreadable) {
  // Text cut off in the middle and a file that does not exist end in the same status, so a caller
  // need not tell them apart.
  EXPECT_EQ(LintRemoteValues("{\"a\": ").status, Status::kUnreadable);
  EXPECT_EQ(LintRemoteValuesFile("/nonexistent/doc.json").status, Status::kUnreadable);
}

}  // namespace
}  // namespace lancer::remote_config
