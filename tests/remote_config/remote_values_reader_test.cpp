/*
 * Reads remote-values documents into a settings tree and checks what changed, what was logged and
 * what was reported. The fixture gives each test a tree filled with the shipped defaults and a log
 * capture. Most checks dump the tree to JSON before and after a read, so an unwanted change
 * elsewhere shows up too. A document that is refused must leave the tree untouched, whereas a
 * single bad value costs only its own field and the rest still applies.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "platform/log/log.h"
#include "remote_config/remote_values_reader.h"
#include "remote_config/remote_values_tables.h"

namespace lancer::remote_config {
namespace {

// Writes the tree through the field table, so a comparison of two dumps covers the fields that the
// table lists.
nlohmann::json Dump(const RemoteValuesLoad& tree) {
  return RemoteValuesLoadTable().Write(tree);
}

class RemoteValuesReader : public ::testing::Test {
 protected:
  RemoteValuesLoad tree_ = DefaultRemoteValuesLoad();
  log::ScopedCapture log_;
};

TEST_F(RemoteValuesReader, ShippedDocumentSetsEveryKeyAndReadsCleanly) {
  // A fresh tree is used instead of tree_, which already holds the defaults and would hide a key
  // that the reader missed.
  RemoteValuesLoad tree;
  const ReadOutcome outcome = ReadRemoteValues(DefaultRemoteValuesDocument(), tree);
  EXPECT_TRUE(outcome.applied);
  EXPECT_TRUE(outcome.issues.Empty()) << outcome.issues.Lines().front();
  // Every field is named by the shipped document, so a dump of the tree is the document itself.
  EXPECT_EQ(Dump(tree), nlohmann::json::parse(DefaultRemoteValuesDocument()));
  // These two fields are read straight from the struct, which checks the result without going
  // through the table's writer.
  EXPECT_TRUE(tree.Main_Control_Switch.All_Intersitial_Status);
  EXPECT_EQ(tree.DelayAds_Work.AdsDelay_Timer, 30.0f);
}

TEST_F(RemoteValuesReader, EmptyDocumentChangesNothing) {
  const nlohmann::json before = Dump(tree_);
  EXPECT_TRUE(ReadRemoteValues("{}", tree_).applied);
  EXPECT_EQ(Dump(tree_), before);
}

TEST_F(RemoteValuesReader, OneSwitchChangesOnlyThatField) {
  // The expected result is the old dump with one value edited, so a change to a second field would
  // fail the comparison.
  nlohmann::json expected = Dump(tree_);
  expected["Main_Control_Switch"]["All_Banner_Status"] = false;
  ReadRemoteValues(R"({"Main_Control_Switch": {"All_Banner_Status": false}})", tree_);
  EXPECT_EQ(Dump(tree_), expected);
}

TEST_F(RemoteValuesReader, KeysMustMatchExactlyIncludingTheirSpelling) {
  // Both fields are set to a value that the document does not contain, so a write through a
  // near-miss key would show.
  tree_.SquareBanner.Gameplay_SquareBanner.SqaureBannerPosition = "BottomCenter";
  tree_.AdBreak_Interstitial.SquareBannerPosition = "BottomCenter";
  // The two records spell the position key differently, and each is given the other's spelling.
  // Three keys are unknown: SquareBannerPosition and adstatus in the first record,
  // SqaureBannerPosition in the second.
  const ReadOutcome outcome = ReadRemoteValues(R"({
    "SquareBanner": {"Gameplay_SquareBanner": {"SquareBannerPosition": "TopLeft", "adstatus": false}},
    "AdBreak_Interstitial": {"SquareBannerPosition": "TopRight", "SqaureBannerPosition": "Center"}
  })",
                                               tree_);
  EXPECT_EQ(tree_.SquareBanner.Gameplay_SquareBanner.SqaureBannerPosition, "BottomCenter");
  EXPECT_TRUE(tree_.SquareBanner.Gameplay_SquareBanner.AdStatus);
  EXPECT_EQ(tree_.AdBreak_Interstitial.SquareBannerPosition, "TopRight");
  EXPECT_EQ(outcome.issues.Count(json::IssueKind::kUnknownKey), 3u);
  // Unknown keys are for the linter; the running game stays quiet about them.
  EXPECT_TRUE(log_.Entries().empty());
}

TEST_F(RemoteValuesReader, SecondDocumentChangesOnlyTheKeysItNames) {
  ReadRemoteValues(R"({"Banner": {"GamePlay_Banner": {"AdType": "Admob", "BannerPosition": "TopCenter"}},
                       "Other_Varibles": {"FireBase_Json": true}})",
                   tree_);
  // Dumped after the first document, so its values are part of what must survive. The second read
  // may not put BannerPosition back to its default.
  nlohmann::json expected = Dump(tree_);
  expected["Other_Varibles"]["FireBase_Json"] = false;
  ReadRemoteValues(R"({"Other_Varibles": {"FireBase_Json": false}})", tree_);
  EXPECT_EQ(Dump(tree_), expected);
  EXPECT_EQ(tree_.Banner.GamePlay_Banner.BannerPosition, "TopCenter");
}

// A text that must be refused whole. It is a std::string because some of the texts are built at
// run time; logged is a fragment of the expected error.
struct Refusal {
  const char* name;
  std::string text;
  const char* logged;
  friend void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }
};

// The fixture is already a gtest Test, so the parameter comes in through WithParamInterface.
// TestWithParam would bring in a second Test base.
class RemoteValuesRefusal : public RemoteValuesReader, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RemoteValuesRefusal, ChangesNothingAndLogsWhereItFailed) {
  const nlohmann::json before = Dump(tree_);
  const ReadOutcome outcome = ReadRemoteValues(GetParam().text, tree_);
  EXPECT_FALSE(outcome.applied);
  // Several of the texts carry a valid All_Banner_Status of false before the fault. A reader that
  // applied values as it went would leave that change behind.
  EXPECT_EQ(Dump(tree_), before);
  EXPECT_TRUE(log_.Contains(log::Level::kError, GetParam().logged)) << log_.Entries().back().message;
}

// The levels count the arrays alone, and the root object adds one more: Deep(40) nests 41 deep,
// over the limit of 32. The switch in front is well formed, so only the depth is at fault.
std::string Deep(int levels) {
  return R"({"Main_Control_Switch": {"All_Banner_Status": false}, "x": )" + std::string(levels, '[') +
         std::string(levels, ']') + "}";
}

// Lines and columns count from 1: two spaces put both oops and the stray array at column 3. The
// padding alone is 1 << 20 = 1048576 characters, so the text around it takes the document over the
// limit.
INSTANTIATE_TEST_SUITE_P(
    Texts, RemoteValuesRefusal,
    ::testing::Values(Refusal{"NotJson",
                              "{\n  \"Main_Control_Switch\": {\"All_Banner_Status\": false},\n  oops\n}",
                              "line 3, column 3"},
                      Refusal{"TruncatedAfterAGoodPart",
                              R"({"Main_Control_Switch": {"All_Banner_Status": false})", "line 1"},
                      Refusal{"RootIsAnArray", "  [ {\"Main_Control_Switch\": {}} ]",
                              "line 1, column 3: the root is an array"},
                      Refusal{"RootIsText", "\"{}\"", "the root is a string"},
                      Refusal{"DeeperThan32Levels", Deep(40), "nesting deeper than 32 levels"},
                      Refusal{"LargerThanOneMiB",
                              R"({"Main_Control_Switch": {"All_Banner_Status": false}, "pad": ")" +
                                  std::string(1 << 20, 'x') + "\"}",
                              "limit is 1048576"}),
    [](const auto& test) { return std::string(test.param.name); });

// A document with one unusable value and the path the warning must name. The unchanged function
// returns true while the field still has its default; as a plain function pointer it takes only
// lambdas without captures.
struct WrongValue {
  const char* name;
  const char* document;
  const char* path;
  bool (*unchanged)(const RemoteValuesLoad&);
  friend void PrintTo(const WrongValue& c, std::ostream* os) { *os << c.name; }
};

class RemoteValuesWrongValue : public RemoteValuesReader, public ::testing::WithParamInterface<WrongValue> {};

TEST_P(RemoteValuesWrongValue, LeavesTheFieldAndWarnsWithItsPath) {
  const ReadOutcome outcome = ReadRemoteValues(GetParam().document, tree_);
  EXPECT_TRUE(outcome.applied);
  EXPECT_TRUE(GetParam().unchanged(tree_));
  // The colon marks the end of the path, so a warning about DelayAds_Work.DelayTimer would not
  // pass for one about DelayAds_Work.
  EXPECT_TRUE(log_.Contains(log::Level::kWarning, std::string(GetParam().path) + ": "));
  // The rest of the document still applies.
  EXPECT_FALSE(tree_.Main_Control_Switch.All_Rewarded_Status);
}

// Each document also turns All_Rewarded_Status off, which the test uses to see that reading went
// on. 2.5 is refused, not cut to 2, and 2147483648 is one more than a 32-bit signed integer holds;
// both leave ShowAfterLevel at 5. Text in place of a record leaves the record as it was.
INSTANTIATE_TEST_SUITE_P(
    Values, RemoteValuesWrongValue,
    ::testing::Values(
        WrongValue{"QuotedFlag",
                   R"({"Main_Control_Switch": {"All_Banner_Status": "false", "All_Rewarded_Status": false}})",
                   "Main_Control_Switch.All_Banner_Status",
                   [](const RemoteValuesLoad& tree) { return tree.Main_Control_Switch.All_Banner_Status; }},
        WrongValue{
            "DecimalForInteger",
            R"({"RateUs_Panel": {"ShowAfterLevel": 2.5}, "Main_Control_Switch": {"All_Rewarded_Status": false}})",
            "RateUs_Panel.ShowAfterLevel",
            [](const RemoteValuesLoad& tree) { return tree.RateUs_Panel.ShowAfterLevel == 5; }},
        WrongValue{
            "IntegerOutOfRange",
            R"({"RateUs_Panel": {"ShowAfterLevel": 2147483648}, "Main_Control_Switch": {"All_Rewarded_Status": false}})",
            "RateUs_Panel.ShowAfterLevel",
            [](const RemoteValuesLoad& tree) { return tree.RateUs_Panel.ShowAfterLevel == 5; }},
        WrongValue{
            "ObjectForText",
            R"({"Banner": {"GamePlay_Banner": {"AdType": {"x": 1}}}, "Main_Control_Switch": {"All_Rewarded_Status": false}})",
            "Banner.GamePlay_Banner.AdType",
            [](const RemoteValuesLoad& tree) { return tree.Banner.GamePlay_Banner.AdType == "MAX"; }},
        WrongValue{"TextForRecord",
                   R"({"DelayAds_Work": "off", "Main_Control_Switch": {"All_Rewarded_Status": false}})",
                   "DelayAds_Work",
                   [](const RemoteValuesLoad& tree) { return tree.DelayAds_Work.DelayTimer; }}),
    [](const auto& test) { return std::string(test.param.name); });

// The conversion is one-way: 45 is taken for a decimal field without an issue, while a decimal for
// an integer field is refused in the cases above.
TEST_F(RemoteValuesReader, WholeNumbersAreAcceptedForDecimals) {
  const ReadOutcome outcome = ReadRemoteValues(R"({"DelayAds_Work": {"AdsDelay_Timer": 45}})", tree_);
  EXPECT_TRUE(outcome.issues.Empty());
  EXPECT_EQ(tree_.DelayAds_Work.AdsDelay_Timer, 45.0f);
}

}  // namespace
}  // namespace lancer::remote_config
