/*
 * Feeds scenario texts to ReadScenario and checks both outcomes: a refused text must give no
 * scenario and issues that point at the fault, and an accepted one must give a fully built
 * Scenario. The refusals are mostly a table of BrokenCase rows, which two instantiations pass
 * through one shared parameterised test body. Refusals that do not fit that table, an embedded NUL
 * and several faults in one text, have tests of their own. The last test reads one rich text and
 * follows each section into the fields where it lands. No scenario is run here, so only reading
 * and validation are under test.
 */
#include "sim/scenario.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace lancer::sim {
namespace {

// One row of the refusal table. Rows are built by position, so a new or reordered field means
// touching both instantiations below.
struct BrokenCase {
  // Also becomes the suffix of the generated test's name, so it must be non-empty, made of letters
  // and digits, and unique within its instantiation.
  const char* name;
  // A plain C string ends at its first NUL, so a text holding one cannot be a row here and is
  // tested separately below.
  const char* text;
  // Keys are joined by dots and array elements are counted from 0, so "steps[1].call" is the
  // second step's call. It is empty when the fault belongs to no key, as with a syntax error.
  const char* path;     // of the first issue
  const char* message;  // part of its message
  // Lines count from 1, which leaves 0 free to mean "skip". A non-zero value also demands that the
  // issue carries a position at all.
  std::size_t line;     // 0: not checked
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in BrokenCase's namespace. Without it a failing row would be shown as the raw bytes of the
// struct.
void PrintTo(const BrokenCase& c, std::ostream* out) {
  *out << c.name;
}

// Has no state of its own. It exists so that both instantiations can share the test body below,
// each under its own prefix.
class BrokenScenario : public ::testing::TestWithParam<BrokenCase> {};

// Runs once per row. The fatal ASSERT checks guard the accesses that follow them, while the EXPECT
// checks let one run show a wrong path, message and line together.
TEST_P(BrokenScenario, IsRefusedWithThePathOfTheFault) {
  const BrokenCase& c = GetParam();
  const ScenarioRead read = ReadScenario(c.text, ".");
  ASSERT_FALSE(read.scenario.has_value());
  // front() on an empty vector is undefined, so a refusal that gives no issue has to stop the test
  // here.
  ASSERT_FALSE(read.issues.empty());
  // Only the first issue is compared. If a text has several faults, the row must describe the one
  // that is reported first.
  const ScenarioIssue& issue = read.issues.front();
  // The path must match in full, so blaming the parent instead of the exact element fails. In
  // ConsentFormPurposeOutOfRange the purposes are [2, 12]: 2 is within 1 to 11, so index 1 must be
  // named.
  EXPECT_EQ(issue.path, c.path) << issue.ToString();
  // A substring is enough, so the wording around it may change without breaking the row. The parts
  // chosen are the ones that help the reader of the error, such as a suggested key or the allowed
  // range.
  EXPECT_NE(issue.message.find(c.message), std::string::npos) << issue.ToString();
  if (c.line) {
    // The position is optional, so it must be known to exist before it is dereferenced on the next
    // line.
    ASSERT_TRUE(issue.position.has_value()) << issue.ToString();
    EXPECT_EQ(issue.position->line, c.line) << issue.ToString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenScenario,
    ::testing::Values(
        BrokenCase{"NotJson", "{\n  \"end\": 10,\n  \"steps\": [\n}", "", "syntax error", 4},
        BrokenCase{"UnknownTopKey", "{\"end\": 10,\n \"stpes\": []}", "stpes", "did you mean \"steps\"", 2},
        BrokenCase{"EndOfWrongType", "{\"end\": \"60\"}", "end", "expected a number", 1},
        BrokenCase{"EndMissing", "{\"steps\": []}", "end", "missing", 0},
        BrokenCase{"EndNotPositive", "{\"end\": 0}", "end", "greater than 0", 0},
        BrokenCase{"UnknownOperation",
                   "{\"end\": 10, \"steps\": [\n  {\"at\": 1, \"call\": \"LogLevelStart\", \"args\": [1]},\n"
                   "  {\"at\": 2, \"call\": \"GameOverStart_Interstital_Ad\"}\n]}",
                   "steps[1].call", "did you mean \"GameOverStart_Interstitial_Ad\"", 3},
        BrokenCase{"ArgumentCount", "{\"end\": 10, \"steps\": [{\"at\": 1, \"call\": \"LogLevelStart\"}]}",
                   "steps[0].args", "LogLevelStart(int)", 0},
        BrokenCase{"ArgumentType",
                   "{\"end\": 10, \"steps\": [{\"at\": 1, \"call\": \"RateUs\",\n \"args\": [\"3\"]}]}",
                   "steps[0].args[0]", "expected a 32-bit integer", 2},
        BrokenCase{"DecimalForInt",
                   "{\"end\": 10, \"steps\": [{\"at\": 1, \"call\": \"RateUs\", \"args\": [3.5]}]}",
                   "steps[0].args[0]", "RateUs(int)", 0},
        BrokenCase{"TwoActions",
                   "{\"end\": 10, \"steps\": [{\"at\": 1, \"pause\": true, \"restart\": true}]}", "steps[0]",
                   "one action", 0},
        BrokenCase{"NoAction", "{\"end\": 10, \"steps\": [{\"at\": 1}]}", "steps[0]", "needs one action", 0},
        BrokenCase{"StepTimeMissing", "{\"end\": 10, \"steps\": [{\"pause\": true}]}", "steps[0].at",
                   "missing", 0},
        BrokenCase{"NegativeTime", "{\"end\": 10, \"steps\": [{\"at\": -1, \"pause\": true}]}", "steps[0].at",
                   "negative", 0},
        BrokenCase{"UnknownClock",
                   "{\"end\": 10, \"steps\": [{\"at\": 1, \"clock\": \"wall\", \"pause\": true}]}",
                   "steps[0].clock", "\"real\" or \"game\"", 0},
        BrokenCase{"UnknownAdAction", "{\"end\": 10, \"steps\": [{\"at\": 1, \"ad\": \"skip\"}]}",
                   "steps[0].ad", "\"close\" or \"click\"", 0},
        BrokenCase{"ArgsOutsideACall",
                   "{\"end\": 10, \"steps\": [{\"at\": 1, \"pause\": true, \"args\": []}]}", "steps[0].args",
                   "only a call", 0},
        BrokenCase{"UnknownStepKey", "{\"end\": 10, \"steps\": [{\"at\": 1, \"pause\": true, \"when\": 3}]}",
                   "steps[0].when", "unknown key", 0},
        BrokenCase{"RepeatWithoutBound",
                   "{\"end\": 10, \"steps\": [{\"at\": 1, \"every\": 2, \"pause\": true}]}", "steps[0]",
                   "needs \"until\" or \"count\"", 0},
        BrokenCase{"RepeatEveryZero",
                   "{\"end\": 10, \"steps\": [{\"at\": 1, \"every\": 0, \"count\": 2, \"pause\": true}]}",
                   "steps[0].every", "more than 0", 0},
        BrokenCase{"RepeatUntilBeforeAt",
                   "{\"end\": 10, \"steps\": [{\"at\": 5, \"every\": 1, \"until\": 4, \"pause\": true}]}",
                   "steps[0].until", "before", 0},
        BrokenCase{"RepeatCountZero",
                   "{\"end\": 10, \"steps\": [{\"at\": 1, \"every\": 1, \"count\": 0, \"pause\": true}]}",
                   "steps[0].count", "at least 1", 0},
        BrokenCase{"UntilWithoutEvery",
                   "{\"end\": 10, \"steps\": [{\"at\": 1, \"until\": 4, \"pause\": true}]}", "steps[0].until",
                   "repeats", 0},
        BrokenCase{"BadConnectivity",
                   "{\"end\": 10, \"steps\": [{\"at\": 1, \"connectivity\": {\"status\": \"offline\"}}]}",
                   "steps[0].connectivity.status", "no-dns", 0},
        BrokenCase{"ConsentFormWithoutScriptedMode",
                   "{\"end\": 10, \"steps\": [{\"at\": 1, \"consentForm\": {\"answer\": \"reject-all\"}}]}",
                   "steps[0].consentForm", "answerMode", 0},
        BrokenCase{"ConsentFormUnknownAnswer",
                   "{\"end\": 10, \"profile\": {\"consent\": {\"answerMode\": \"scripted\"}},\n"
                   " \"steps\": [{\"at\": 1, \"consentForm\": {\"answer\": \"deny\"}}]}",
                   "steps[0].consentForm.answer", "reject-all", 0},
        BrokenCase{"ConsentFormPurposeOutOfRange",
                   "{\"end\": 10, \"profile\": {\"consent\": {\"answerMode\": \"scripted\"}},\n"
                   " \"steps\": [{\"at\": 1, \"consentForm\": {\"answer\": \"custom\", "
                   "\"consentedPurposes\": [2, 12]}}]}",
                   "steps[0].consentForm.consentedPurposes[1]", "from 1 to 11", 0},
        BrokenCase{"MemoryFigureMissing",
                   "{\"end\": 10, \"steps\": [{\"at\": 1, \"memory\": {\"totalBytes\": 1024}}]}",
                   "steps[0].memory.availableBytes", "missing", 0},
        BrokenCase{"MemoryNegative",
                   "{\"end\": 10, \"steps\": [{\"at\": 1, \"memory\": {\"totalBytes\": 1024, "
                   "\"availableBytes\": -1}}]}",
                   "steps[0].memory.availableBytes", "negative", 0},
        BrokenCase{"MemoryAvailableAboveTotal",
                   "{\"end\": 10, \"steps\": [{\"at\": 1, \"memory\": {\"totalBytes\": 1024, "
                   "\"availableBytes\": 2048}}]}",
                   "steps[0].memory.availableBytes", "exceed", 0},
        BrokenCase{"ProfileUnknownKey", "{\"end\": 10,\n \"profile\": {\"admob\": {\"bannr\": {}}}}",
                   "profile.admob.bannr", "unknown key", 2},
        BrokenCase{"ProfileFileMissing", "{\"end\": 10, \"profile\": \"no-such-profile.json\"}", "profile",
                   "cannot read", 0},
        BrokenCase{"DocumentWrongType",
                   "{\"end\": 10, \"hub\": {\"LoadRemoteValues\": {\"Main_Control_Switch\": "
                   "{\"All_Banner_Status\": 1}}}}",
                   "hub.LoadRemoteValues.Main_Control_Switch.All_Banner_Status", "expected", 0},
        BrokenCase{"StoreValue", "{\"end\": 10, \"store\": {\"Sound\": true}}", "store.Sound",
                   "32-bit integer", 0},
        BrokenCase{"SourceWrongType", "{\"end\": 10, \"sources\": {\"firebase\": \"{}\"}}",
                   "sources.firebase", "an object", 0},
        // At 60 frames a second such a run would never end.
        BrokenCase{"EndBeyondADay", "{\"end\": 1e300}", "end", "at most 86400", 0},
        // The HTTP client throws on a worker thread for schemes it does not support.
        BrokenCase{"ProfileUrlScheme",
                   "{\"end\": 10, \"profile\": {\"configService\": {\"payloadUrl\": \"ftp://h/c.json\"}}}",
                   "profile.configService.payloadUrl", "scheme \"ftp\" is not supported", 0},
        BrokenCase{"ProfileUrlNotAbsolute",
                   "{\"end\": 10, \"profile\": {\"configService\": {\"payloadUrl\": \"h/c.json\"}}}",
                   "profile.configService.payloadUrl", "not an absolute", 0},
        BrokenCase{"GameTimeScaleHuge",
                   "{\"end\": 10, \"startLevel\": 0, \"steps\": [{\"at\": 1, \"timeScale\": 3.4e38}]}",
                   "steps[0].timeScale", "at most 100 in a scenario that plays the game", 0},
        BrokenCase{"ProfileTimeoutHuge",
                   "{\"end\": 10, \"profile\": {\"configService\": {\"httpTimeoutSeconds\": 1e300}}}",
                   "profile.configService.httpTimeoutSeconds", "from 0.01 to 300", 0},
        BrokenCase{"ProfileTimeoutNegative",
                   "{\"end\": 10, \"profile\": {\"configService\": {\"httpTimeoutSeconds\": -1}}}",
                   "profile.configService.httpTimeoutSeconds", "from 0.01 to 300", 0}),
    [](const auto& test) { return std::string(test.param.name); });

// The player's steps and the game's settings.
INSTANTIATE_TEST_SUITE_P(
    PlayersSteps, BrokenScenario,
    ::testing::Values(
        BrokenCase{"PointerNeitherDownNorUp",
                   "{\"end\": 5, \"steps\": [\n{\"at\": 1, \"pointer\": \"press\"}]}", "steps[0].pointer",
                   "\"down\" or \"up\"", 2},
        BrokenCase{"PositionNotAPair",
                   "{\"end\": 5, \"steps\": [{\"at\": 1, \"pointer\": \"down\", \"pos\": [1]}]}",
                   "steps[0].pos", "two numbers", 0},
        BrokenCase{"PositionOutsideAPointer",
                   "{\"end\": 5, \"steps\": [{\"at\": 1, \"button\": \"next\", \"pos\": [1, 2]}]}",
                   "steps[0].pos", "only a pointer", 0},
        BrokenCase{"DragWithoutMotion", "{\"end\": 5, \"steps\": [{\"at\": 1, \"drag\": {\"frames\": 3}}]}",
                   "steps[0].drag.by", "missing", 0},
        BrokenCase{"DragOverNoFrames",
                   "{\"end\": 5, \"steps\": [{\"at\": 1,\n \"drag\": {\"by\": [1, 2],\n \"frames\": 0}}]}",
                   "steps[0].drag.frames", "at least 1", 3},
        BrokenCase{"DragUnknownKey",
                   "{\"end\": 5, \"steps\": [{\"at\": 1, \"drag\": {\"by\": [1, 2], \"frame\": 2}}]}",
                   "steps[0].drag.frame", "did you mean \"frames\"", 0},
        BrokenCase{"SwingWithoutAngle", "{\"end\": 5, \"steps\": [{\"at\": 1, \"swing\": {\"hold\": 1}}]}",
                   "steps[0].swing.angle", "missing", 0},
        BrokenCase{"SwingNegativeHold",
                   "{\"end\": 5, \"steps\": [{\"at\": 1, \"swing\": {\"angle\": 0, \"hold\": -1}}]}",
                   "steps[0].swing.hold", "negative", 0},
        BrokenCase{"SwingAngleAsText",
                   "{\"end\": 5, \"steps\": [{\"at\": 1, \"swing\": {\"angle\": \"up\"}}]}",
                   "steps[0].swing.angle", "expected a number", 0},
        BrokenCase{"ButtonWithoutName", "{\"end\": 5, \"steps\": [{\"at\": 1, \"button\": \"\"}]}",
                   "steps[0].button", "must name", 0},
        BrokenCase{"SwingAndPointer",
                   "{\"end\": 5, \"steps\": [{\"at\": 1, \"swing\": {\"angle\": 0}, \"pointer\": \"up\"}]}",
                   "steps[0]", "one action", 0},
        BrokenCase{"NegativeStartLevel", "{\"end\": 5,\n \"startLevel\": -1}", "startLevel", "negative", 2},
        BrokenCase{"ScreenNotPositive", "{\"end\": 5, \"screen\": [1080, 0]}", "screen", "more than 0", 0}),
    [](const auto& test) { return std::string(test.param.name); });

// Valid JSON followed by a NUL and junk must not pass as the valid part alone.
TEST(ScenarioRead, RefusesBytesAfterANul) {
  // The explicit length keeps the bytes after the NUL, since construction from the bare literal
  // would stop there. The object takes 11 bytes, the NUL 1 and the tail 12, which makes 24.
  // Editing the text means recounting.
  const std::string text("{\"end\": 10}\0 garbage {{{", 24);
  const ScenarioRead read = ReadScenario(text, ".");
  ASSERT_FALSE(read.scenario.has_value());
  // Exactly one issue is expected: the junk after the NUL must not add errors of its own.
  ASSERT_EQ(read.issues.size(), 1u);
  EXPECT_NE(read.issues[0].message.find("NUL byte"), std::string::npos) << read.issues[0].message;
  ASSERT_TRUE(read.issues[0].position.has_value());
  // Columns count from 1. The object fills columns 1 to 11, so the NUL is at 12.
  EXPECT_EQ(read.issues[0].position->column, 12u);
}

// Reading must carry on after a fault, so that an author can mend a whole file in one pass.
TEST(ScenarioRead, ReportsEveryProblemNotOnlyTheFirst) {
  const ScenarioRead read = ReadScenario(
      R"({"end": 10, "steps": [{"at": 1, "call": "Nope"}, {"at": 2, "ad": "swipe"}], "colour": 1})", ".");
  // The three are the unknown operation "Nope", the unknown ad action "swipe" and the unknown
  // top-level key "colour". They sit in two different steps and outside the steps, so stopping
  // early at either level would lower the count.
  ASSERT_EQ(read.issues.size(), 3u);
}

// The steps are deliberately out of time order, on both clocks and with a tie at 1 s, so that the
// sorting and splitting can be seen in the result.
TEST(ScenarioRead, BuildsTheRunFromTheFile) {
  const ScenarioRead read = ReadScenario(R"({
    "name": "n", "seed": 9, "end": 30, "endClock": "game",
    "profile": {"max": {"interstitial": {"fillRate": 0}}},
    "hub": {"TestAds": true},
    "store": {"CurrentLevelNo": 4, "Volume": 0.5, "Name": "x"},
    "sources": {
      "configService": {"RemoteJsonValues": {"Other_Varibles": {"FireBase_Json": true}}},
      "firebase": {"RemoteJsonValues": {"DelayAds_Work": {"AdsDelay_Timer": 5}}, "adTimer": "20"},
      "gameAnalytics": {"ad_Frequency": 12}
    },
    "steps": [
      {"at": 5, "call": "LogLevelStart", "args": ["Race", 2]},
      {"at": 2, "clock": "game", "timeScale": 0.5},
      {"at": 1, "call": "Revive_Rewarded_Ad", "args": ["revive"]},
      {"at": 1, "restart": true}
    ]})",
                                         ".");
  // Everything below reads through a reference into the optional, so a refused text has to end the
  // test here, with its first issue shown.
  ASSERT_TRUE(read.scenario.has_value()) << (read.issues.empty() ? "" : read.issues.front().ToString());
  const Scenario& s = *read.scenario;
  // The seed is written at the top level of the text but is stored in the profile.
  EXPECT_EQ(s.profile.seed, 9u);
  EXPECT_EQ(s.profile.max.interstitial.fillRate, 0);
  EXPECT_EQ(s.hub.TestAds, std::optional<bool>(true));
  // A hub key that the text leaves out stays unset, which keeps "not given" apart from an explicit
  // false.
  EXPECT_FALSE(s.hub.ShowDebugLogs.has_value());
  // The JSON type picks the stored type: 4 becomes an integer, 0.5 a float and "x" a string.
  // std::get throws if the variant holds another type, so these lines check the type as well as
  // the value.
  EXPECT_EQ(std::get<std::int32_t>(s.store.at("CurrentLevelNo")), 4);
  EXPECT_EQ(std::get<float>(s.store.at("Volume")), 0.5f);
  EXPECT_EQ(std::get<std::string>(s.store.at("Name")), "x");
  EXPECT_FALSE(s.embeddedConfiguration);
  EXPECT_EQ(s.profile.configService.payloadSource, "inline");
  // The inline object is carried as JSON text. Parsing it before comparing keeps the check
  // independent of spacing and key order.
  EXPECT_EQ(nlohmann::json::parse(
                s.profile.configService.payload)["RemoteJsonValues"]["Other_Varibles"]["FireBase_Json"],
            true);
  // Firebase values are held as strings, so a nested object is stored as its JSON text and has to
  // be parsed again here.
  EXPECT_EQ(nlohmann::json::parse(
                s.profile.firebase.values.at("RemoteJsonValues"))["DelayAds_Work"]["AdsDelay_Timer"],
            5);
  // A value that is already a string is kept as it is, without added quotes, while the number 12
  // on the next line becomes the text "12".
  EXPECT_EQ(s.profile.firebase.values.at("adTimer"), "20");
  EXPECT_EQ(s.profile.gameAnalytics.values.at("ad_Frequency"), "12");
  EXPECT_EQ(s.endClock, Clock::kGame);

  // Real-clock steps in time order, ties in file order; the game-clock step apart.
  ASSERT_EQ(s.realSteps.size(), 3u);
  // The path keeps the step's index in the file after sorting, so messages still lead to the right
  // place. The real steps are due at 5, 1 and 1 s, which gives the order steps[2], steps[3],
  // steps[0].
  EXPECT_EQ(s.realSteps[0].path, "steps[2]");
  EXPECT_EQ(s.realSteps[1].kind, Step::Kind::kRestart);
  EXPECT_EQ(s.realSteps[2].path, "steps[0]");
  ASSERT_EQ(s.gameSteps.size(), 1u);
  // This is steps[1], the only one on the game clock. 0.5 is exact in binary, so comparing floats
  // for equality is sound here.
  EXPECT_EQ(s.gameSteps[0].timeScale, 0.5f);
  // The overload of LogLevelStart is picked by its arguments.
  ASSERT_NE(s.realSteps[2].call.operation, nullptr);
  // The arguments ["Race", 2] select the text-and-integer form. The ArgumentCount row above shows
  // that a form taking a single integer exists too.
  EXPECT_EQ(s.realSteps[2].call.operation->args, (std::vector<ArgKind>{ArgKind::kText, ArgKind::kInt}));
  // A reward label is written as a JSON string just like a text argument. It is the operation's
  // declared kind, not the JSON type, that makes it a reward.
  EXPECT_EQ(s.realSteps[0].call.operation->args, (std::vector<ArgKind>{ArgKind::kReward}));
}

}  // namespace
}  // namespace lancer::sim
