/*
 * Tests field tables, which map JSON keys to struct members, by reading documents over a filled
 * struct and writing it back. Text goes through Parse, then the table's ReadOver, which changes
 * the struct and collects issues in a Diagnostics. Structs are compared through their written
 * JSON, so the writer takes part in the reading tests too. The cases cover partial documents, bad
 * values, unknown keys, arrays of records, custom codecs and a table that refers to itself.
 */
#include "platform/json/field_table.h"

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/json/parse.h"

namespace lancer::json {
namespace {

// A small document in the shape of the real ones: nested records, an array of records, scalar arrays
// and a custom vector field.
struct Vec3 {
  float x = 0;
  float y = 0;
  float z = 0;
};

struct Switches {
  bool All_Banner_Status = false;
  bool All_Rewarded_Status = false;
};

struct Placement {
  bool AdStatus = false;
  std::string AdType;
  std::int32_t AdByLevelNumber = 0;
  float Timer = 0;
  // The table and the tests use this exact spelling as the key. The unknown-key test feeds a
  // neighbour one swap away from it, so a rename here has to be carried through both.
  std::string SqaureBannerPosition;
};

struct LevelEntry {
  std::string Name;
  std::int32_t Number = 0;
  Vec3 Position;
};

// Holds one member for each sort of field the tests need: nested records, an array of records, an
// array of strings, and custom codecs, one of which can throw.
struct Document {
  Switches Main_Control_Switch;
  Placement Banner;
  std::vector<LevelEntry> Levels;
  std::vector<std::string> Tags;
  Vec3 Origin;
  std::int32_t Explosive = 0;  // its codec throws on a string, as careless reader code might
};

// Returns nothing on success and the error of the first bad component otherwise. It writes
// straight into value, so [1, 2, "3"] has already stored 1 and 2 when it fails. Keeping the old
// vector in that case is left to the table, and the CustomFailingOnItsLastElement case checks that
// it does.
std::optional<ValueError> ReadVec3(const nlohmann::json& json, Vec3& value) {
  // Pointers in x, y, z order let the array form and the object form share the same indexing.
  float* parts[] = {&value.x, &value.y, &value.z};
  if (json.is_array()) {
    // The length must be exactly three. A shorter array is refused rather than filled up, unlike
    // the object form, which may leave components out.
    if (json.size() != 3) return WrongType("[x, y, z]", json);
    for (std::size_t i = 0; i < 3; ++i) {
      if (auto error = ReadFloat(json[i], *parts[i])) return error;
    }
    return std::nullopt;
  }
  if (json.is_object()) {
    const char* names[] = {"x", "y", "z"};
    for (std::size_t i = 0; i < 3; ++i) {
      // A component that is left out keeps its old value, so {} succeeds and changes nothing. The
      // check must come before the lookup: operator[] on a const nlohmann object requires the key
      // to exist. Keys other than x, y and z are not looked at, so they pass without a report.
      if (!json.contains(names[i])) continue;
      if (auto error = ReadFloat(json[names[i]], *parts[i])) return error;
    }
    return std::nullopt;
  }
  return WrongType("[x, y, z] or {x, y, z}", json);
}

// The text serves twice: the tests expect it in wrong-type messages and in the output of
// DescribeFields. Writing uses the array form whichever form was read.
const Codec<Vec3> kVec3{"[x, y, z] or {x, y, z}", ReadVec3, [](const Vec3& v) {
                          return nlohmann::json::array({v.x, v.y, v.z});
                        }};

// Has no type check of its own, so get() throws nlohmann's type_error on a string. The
// CustomReaderThatThrows case expects the table to turn that into a kRefused issue instead of
// letting it escape.
const Codec<std::int32_t> kExplosive{"number",
                                     [](const nlohmann::json& json, std::int32_t& value) {
                                       value = json.get<std::int32_t>();  // throws on a string
                                       return std::optional<ValueError>{};
                                     },
                                     [](const std::int32_t& value) { return nlohmann::json(value); }};

// Like the other table functions here, this returns a function-local static: it is built on the
// first call and the reference stays good until the program ends.
const FieldTable<Switches>& SwitchesTable() {
  static const FieldTable<Switches> table{
      Field("All_Banner_Status", &Switches::All_Banner_Status),
      Field("All_Rewarded_Status", &Switches::All_Rewarded_Status),
  };
  return table;
}

const FieldTable<Placement>& PlacementTable() {
  static const FieldTable<Placement> table{
      Field("AdStatus", &Placement::AdStatus),
      Field("AdType", &Placement::AdType),
      Field("AdByLevelNumber", &Placement::AdByLevelNumber),
      Field("Timer", &Placement::Timer),
      Field("SqaureBannerPosition", &Placement::SqaureBannerPosition),
  };
  return table;
}

const FieldTable<LevelEntry>& LevelTable() {
  static const FieldTable<LevelEntry> table{
      Field("Name", &LevelEntry::Name),
      Field("Number", &LevelEntry::Number),
      Field("Position", &LevelEntry::Position, kVec3),
  };
  return table;
}

// The nested tables are requested inside this initialiser, so they are complete before this one
// is. The order of the entries is the order in which DescribeFields lists them, and the expected
// list further down depends on it.
const FieldTable<Document>& DocumentTable() {
  static const FieldTable<Document> table{
      Field("Main_Control_Switch", &Document::Main_Control_Switch, SwitchesTable()),
      Field("Banner", &Document::Banner, PlacementTable()),
      Field("Levels", &Document::Levels, LevelTable()),
      Field("Tags", &Document::Tags),
      Field("Origin", &Document::Origin, kVec3),
      Field("Explosive", &Document::Explosive, kExplosive),
  };
  return table;
}

// Every field away from its default, so "unchanged" cannot pass by resetting to defaults.
Document Filled() {
  Document d;
  d.Main_Control_Switch = {true, true};
  d.Banner = {true, "MAX", 7, 2.5f, "TopLeft"};
  // Two entries with distinct values, so a test can tell a replaced vector from one whose old
  // elements were read over.
  d.Levels = {{"first", 1, {1, 2, 3}}, {"second", 2, {4, 5, 6}}};
  d.Tags = {"a", "b"};
  d.Origin = {9, 8, 7};
  d.Explosive = 5;
  return d;
}

// Stands in for an equality operator, which the structs do not have. A member left out of its
// table would escape the comparison, so new members need an entry there.
nlohmann::json Dump(const Document& d) {
  return DocumentTable().Write(d);
}

// Uses EXPECT and an if because ASSERT cannot be used in a function that returns a value. If the
// text does not parse, the failure is recorded and the struct stays as it was.
Diagnostics ReadText(Document& d, std::string_view text) {
  Result<nlohmann::json> parsed = Parse(text);
  EXPECT_TRUE(parsed.Ok()) << parsed.GetError().message;
  Diagnostics diagnostics;
  if (parsed.Ok()) DocumentTable().ReadOver(d, parsed.Value(), diagnostics);
  return diagnostics;
}

TEST(FieldTable, SecondDocumentChangesOnlyTheKeysItNames) {
  Document d = Filled();
  EXPECT_TRUE(ReadText(d, "{}").Empty());
  EXPECT_EQ(Dump(d), Dump(Filled()));

  // Timer accepts the whole number 4 although the member is a float. An empty array is a value, so
  // it clears Tags, whereas a missing key would leave them alone.
  Diagnostics first = ReadText(d, R"({"Banner": {"AdType": "Admob", "Timer": 4}, "Tags": []})");
  Diagnostics second = ReadText(d, R"({"Main_Control_Switch": {"All_Banner_Status": false}})");
  // gtest evaluates the streamed message only when the check fails, so Lines()[0] is not indexed
  // while the list is empty.
  EXPECT_TRUE(first.Empty()) << first.Lines()[0];
  EXPECT_TRUE(second.Empty()) << second.Lines()[0];

  Document expected = Filled();
  expected.Banner.AdType = "Admob";
  expected.Banner.Timer = 4;
  expected.Tags.clear();
  expected.Main_Control_Switch.All_Banner_Status = false;
  EXPECT_EQ(Dump(d), Dump(expected));
}

// One document with a single bad value and the issue it must give. The kind, path and message are
// compared exactly, so a change of wording in the reader shows up here. The name becomes part of
// the test name, so it must be unique and made of letters and digits.
struct BadValueCase {
  const char* name;
  std::string document;
  IssueKind kind;
  std::string path;
  std::string message;
  friend void PrintTo(const BadValueCase& c, std::ostream* os) { *os << c.name; }
};

class FieldTableBadValue : public ::testing::TestWithParam<BadValueCase> {};

TEST_P(FieldTableBadValue, LeavesTheWholeRecordUnchangedAndReportsThePath) {
  const BadValueCase& c = GetParam();
  Document d = Filled();
  const Diagnostics diagnostics = ReadText(d, c.document);
  // Must be an ASSERT: the next line takes the first issue, which does not exist if the bad value
  // went unreported.
  ASSERT_EQ(diagnostics.Size(), 1u) << ::testing::PrintToString(diagnostics.Lines());
  const Issue& issue = diagnostics.Issues()[0];
  EXPECT_EQ(issue.kind, c.kind) << IssueKindName(issue.kind);
  EXPECT_EQ(issue.path, c.path);
  EXPECT_EQ(issue.message, c.message);
  // Compares the whole document, so a half-applied value is caught as well. In
  // CustomPassingOnOutOfRange, x is read before z fails, and Origin must still be 9, 8, 7.
  EXPECT_EQ(Dump(d), Dump(Filled()));
}

// The integer range cases lie one step outside the 32-bit limits, and 1.0 is refused for an
// integer although its value is whole. One element that is not an object refuses the whole Levels
// array, just as one wrong scalar refuses Tags. In the last case the opening quote and 38 letters
// fill 39 bytes and the two-byte letter takes bytes 40 and 41; the message must stop before it, so
// that no half letter is shown.
INSTANTIATE_TEST_SUITE_P(
    ReadOver, FieldTableBadValue,
    ::testing::Values(
        BadValueCase{"IntGivenDecimal", R"({"Banner": {"AdByLevelNumber": 1.5}})", IssueKind::kWrongType,
                     "Banner.AdByLevelNumber", "expected a 32-bit integer, got a decimal (1.5)"},
        BadValueCase{"IntGivenWholeDecimal", R"({"Banner": {"AdByLevelNumber": 1.0}})", IssueKind::kWrongType,
                     "Banner.AdByLevelNumber", "expected a 32-bit integer, got a decimal (1.0)"},
        BadValueCase{"IntGivenFlag", R"({"Banner": {"AdByLevelNumber": true}})", IssueKind::kWrongType,
                     "Banner.AdByLevelNumber", "expected a 32-bit integer, got true"},
        BadValueCase{"IntGivenString", R"({"Banner": {"AdByLevelNumber": "3"}})", IssueKind::kWrongType,
                     "Banner.AdByLevelNumber", "expected a 32-bit integer, got a string (\"3\")"},
        BadValueCase{"IntAboveRange", R"({"Banner": {"AdByLevelNumber": 2147483648}})",
                     IssueKind::kOutOfRange, "Banner.AdByLevelNumber",
                     "2147483648 is out of range for a 32-bit integer (-2147483648 to 2147483647)"},
        BadValueCase{"IntBelowRange", R"({"Banner": {"AdByLevelNumber": -2147483649}})",
                     IssueKind::kOutOfRange, "Banner.AdByLevelNumber",
                     "-2147483649 is out of range for a 32-bit integer (-2147483648 to 2147483647)"},
        BadValueCase{"FloatGivenString", R"({"Banner": {"Timer": "1.5"}})", IssueKind::kWrongType,
                     "Banner.Timer", "expected a number, got a string (\"1.5\")"},
        BadValueCase{"FloatBeyondRange", R"({"Banner": {"Timer": 3.4028236e38}})", IssueKind::kOutOfRange,
                     "Banner.Timer",
                     "3.4028236e+38 is out of range for a 32-bit float (about -3.4e38 to 3.4e38)"},
        BadValueCase{"FlagGivenQuotedTrue", R"({"Main_Control_Switch": {"All_Banner_Status": "true"}})",
                     IssueKind::kWrongType, "Main_Control_Switch.All_Banner_Status",
                     "expected true or false, got a string (\"true\")"},
        BadValueCase{"FlagGivenNumber", R"({"Main_Control_Switch": {"All_Banner_Status": 0}})",
                     IssueKind::kWrongType, "Main_Control_Switch.All_Banner_Status",
                     "expected true or false, got a whole number (0)"},
        BadValueCase{"StringGivenNumber", R"({"Banner": {"AdType": 5}})", IssueKind::kWrongType,
                     "Banner.AdType", "expected a string, got a whole number (5)"},
        BadValueCase{"StringGivenNull", R"({"Banner": {"AdType": null}})", IssueKind::kWrongType,
                     "Banner.AdType", "expected a string, got null"},
        BadValueCase{"RecordGivenArray", R"({"Banner": ["AdStatus"]})", IssueKind::kWrongType, "Banner",
                     "expected an object, got an array"},
        BadValueCase{"RecordArrayGivenObject", R"({"Levels": {"Name": "x"}})", IssueKind::kWrongType,
                     "Levels", "expected an array of objects, got an object"},
        BadValueCase{"RecordArrayWithOneNonObject", R"({"Levels": [{"Name": "x"}, 3]})",
                     IssueKind::kWrongType, "Levels[1]", "expected an object, got a whole number (3)"},
        BadValueCase{"ScalarArrayWithOneWrongElement", R"({"Tags": ["x", 1, "y"]})", IssueKind::kWrongType,
                     "Tags[1]", "expected a string, got a whole number (1)"},
        BadValueCase{"ScalarArrayGivenString", R"({"Tags": "x"})", IssueKind::kWrongType, "Tags",
                     "expected an array, got a string (\"x\")"},
        BadValueCase{"CustomGivenString", R"({"Origin": "0,0,0"})", IssueKind::kWrongType, "Origin",
                     "expected [x, y, z] or {x, y, z}, got a string (\"0,0,0\")"},
        BadValueCase{"CustomFailingOnItsLastElement", R"({"Origin": [1, 2, "3"]})", IssueKind::kWrongType,
                     "Origin", "expected a number, got a string (\"3\")"},
        BadValueCase{"CustomPassingOnOutOfRange", R"({"Origin": {"x": 1, "z": -1e39}})",
                     IssueKind::kOutOfRange, "Origin",
                     "-1e+39 is out of range for a 32-bit float (about -3.4e38 to 3.4e38)"},
        BadValueCase{"CustomReaderThatThrows", R"({"Explosive": "boom"})", IssueKind::kRefused, "Explosive",
                     "reader failed: [json.exception.type_error.302] type must be number, but is string"},
        BadValueCase{"LongValueIsCutBeforeAnIncompleteLetter",
                     R"({"Banner": {"AdByLevelNumber": ")" + std::string(38, 'a') + "\xc3\xa9 and more\"}}",
                     IssueKind::kWrongType, "Banner.AdByLevelNumber",
                     "expected a 32-bit integer, got a string (\"" + std::string(38, 'a') + "...)"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(FieldTable, AcceptsTheEdgesOfEachNumberRange) {
  constexpr float kFloatMax = std::numeric_limits<float>::max();
  Document d;
  // As a double, 3.4028235e38 lies slightly above the largest float but rounds to it, so it must
  // be accepted. The bad-value case 3.4028236e38 is past the halfway point to the next step and
  // would round to infinity.
  const Diagnostics diagnostics = ReadText(d, R"({
    "Levels": [{"Number": 2147483647}, {"Number": -2147483648}, {"Number": 0}],
    "Banner": {"Timer": 3},
    "Origin": [3.4028235e38, -3.4028235e38, 16777217]})");
  EXPECT_TRUE(diagnostics.Empty()) << diagnostics.Lines()[0];
  // An ASSERT, since the lines below index into the vector.
  ASSERT_EQ(d.Levels.size(), 3u);
  EXPECT_EQ(d.Levels[0].Number, 2147483647);
  EXPECT_EQ(d.Levels[1].Number, std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(d.Banner.Timer, 3.0f);
  EXPECT_EQ(d.Origin.x, kFloatMax);
  EXPECT_EQ(d.Origin.y, -kFloatMax);
  // 16777217 is 2^24 + 1, which a float cannot hold. It lies halfway between two floats and rounds
  // to the even one; lost precision is not reported, only lost range.
  EXPECT_EQ(d.Origin.z, 16777216.0f);
}

TEST(FieldTable, UnknownKeysAreReportedWithTheNearestKnownKey) {
  Document d = Filled();
  const Diagnostics diagnostics = ReadText(d, R"({
    "Banner": {"SquareBannerPosition": "Center", "adstatus": false, "AdStatu": false,
               "Completely_Different": 1, "AdType": "Admob"},
    "Levels": [{"Nmae": "x"}]})");
  // nlohmann keeps object keys sorted by byte value, so capitals come before small letters and
  // adstatus is last within Banner, although the text has it second.
  ASSERT_EQ(diagnostics.Size(), 5u);
  EXPECT_EQ(diagnostics.Count(IssueKind::kUnknownKey), 5u);
  // Issues come in key order within an object.
  const std::vector<std::string> expected = {
      "Banner.AdStatu: unknown key (did you mean \"AdStatus\"?)",
      "Banner.Completely_Different: unknown key",
      "Banner.SquareBannerPosition: unknown key (did you mean \"SqaureBannerPosition\"?)",
      "Banner.adstatus: unknown key (did you mean \"AdStatus\"?)",
      "Levels[0].Nmae: unknown key (did you mean \"Name\"?)",
  };
  EXPECT_EQ(diagnostics.Lines(), expected);
  EXPECT_EQ(d.Banner.AdType, "Admob");  // known keys beside unknown ones still apply
  // Both near misses carried false. A suggestion is only part of the message; the value is not
  // applied to the suggested field.
  EXPECT_TRUE(d.Banner.AdStatus);
  EXPECT_EQ(d.Banner.SqaureBannerPosition, "TopLeft");
}

// Closeness is counted in edits, and the number allowed grows with the length of the key. An empty
// result means that nothing is close enough, and the message then has no suggestion.
TEST(NearestKey, SuggestsOnlyCloseKeys) {
  const std::vector<std::string_view> keys = {"AdStatus", "AdType", "BannerPosition", "X"};
  EXPECT_EQ(NearestKey("AdTyp", keys), "AdType");
  // Differences in case must not use up the allowance: nearly every letter differs here.
  EXPECT_EQ(NearestKey("BANNERPOSITION", keys), "BannerPosition");
  EXPECT_EQ(NearestKey("BanerPostion", keys), "BannerPosition");  // two edits within 12 letters
  EXPECT_EQ(NearestKey("BnrPstn", keys), "");
  EXPECT_EQ(NearestKey("Y", keys), "X");
  EXPECT_EQ(NearestKey("AdTy", keys), "");  // two edits are too many for a four-letter key
  EXPECT_EQ(NearestKey("anything", {}), "");
  // The nearest wins wherever it stands; a swap of neighbours is one edit; the limit itself still counts.
  EXPECT_EQ(NearestKey("BannerPositio", {"BannerPositionXY", "BannerPosition"}), "BannerPosition");
  // Swapping a and u is one edit and reaches the second key; the first key also needs the X, which
  // makes two.
  EXPECT_EQ(NearestKey("SqaureBanner", {"SquareBannerX", "SquareBanner"}), "SquareBanner");
  // Three letters are missing, a, e and o, and that is still accepted. The next line lacks five
  // and is refused.
  EXPECT_EQ(NearestKey("BnnrPositin", keys), "BannerPosition");
  EXPECT_EQ(NearestKey("BnnrPstin", keys), "");
}

// The array replaces the old elements, and each new one starts from a default-built record. A bad
// field inside an element costs only that field, whereas an element that is not an object refuses
// the whole array, as the bad-value cases show.
TEST(FieldTable, ArrayOfRecordsReplacesTheVectorReadingEachElementOverADefault) {
  Document d = Filled();
  const Diagnostics diagnostics = ReadText(d, R"({"Levels": [
    {"Number": 10, "Position": {"y": 2}},
    {"Name": 4, "Number": 11}]})");
  ASSERT_EQ(diagnostics.Size(), 1u);
  EXPECT_EQ(diagnostics.Issues()[0].path, "Levels[1].Name");
  ASSERT_EQ(d.Levels.size(), 2u);
  EXPECT_EQ(d.Levels[0].Name, "");  // not "first": elements start from defaults
  EXPECT_EQ(d.Levels[0].Number, 10);
  // The old first element had x = 1. Zero shows that nested values start from defaults too.
  EXPECT_EQ(d.Levels[0].Position.x, 0.0f);
  EXPECT_EQ(d.Levels[0].Position.y, 2.0f);
  EXPECT_EQ(d.Levels[1].Name, "");
  // Number stands beside the refused Name in the same object and is still applied.
  EXPECT_EQ(d.Levels[1].Number, 11);
}

TEST(FieldTable, CustomObjectFormKeepsTheComponentsItOmits) {
  Document d = Filled();
  EXPECT_TRUE(ReadText(d, R"({"Origin": {"y": -1}})").Empty());
  EXPECT_EQ(d.Origin.x, 9.0f);
  EXPECT_EQ(d.Origin.y, -1.0f);
  EXPECT_EQ(d.Origin.z, 7.0f);
}

TEST(FieldTable, NonObjectRootChangesNothing) {
  // Parses with nlohmann directly instead of ReadText, because the table is called twice per text,
  // the second time with a path prefix.
  for (const char* text : {"[]", "3", "\"x\"", "null"}) {
    Document d = Filled();
    Diagnostics diagnostics;
    DocumentTable().ReadOver(d, nlohmann::json::parse(text), diagnostics);
    DocumentTable().ReadOver(d, nlohmann::json::parse(text), diagnostics, "Remote");
    // Both calls add to the same Diagnostics, so earlier issues must be kept. Without a prefix the
    // path is printed as (root); with one, the prefix alone is the path.
    ASSERT_EQ(diagnostics.Size(), 2u);
    EXPECT_EQ(diagnostics.Issues()[0].kind, IssueKind::kWrongType);
    // rfind with position 0 can match only at the start, so this is a prefix test. The rest of the
    // line differs with the type of the root.
    EXPECT_EQ(diagnostics.Lines()[0].rfind("(root): expected an object, got ", 0), 0u)
        << diagnostics.Lines()[0];
    EXPECT_EQ(diagnostics.Issues()[1].path, "Remote");
    EXPECT_EQ(Dump(d), Dump(Filled()));
  }
}

// Goes through real text, with dump and then Parse, so number formatting and string escaping are
// tested along with the table. The values are chosen to be hard to print: the smallest and largest
// integers, the largest float, thirds, quotes, a newline and a two-byte letter.
TEST(FieldTable, WriteRoundTripsEveryField) {
  Document original = Filled();
  original.Banner.Timer = 0.1f;
  original.Banner.AdByLevelNumber = std::numeric_limits<std::int32_t>::min();
  original.Banner.AdType = "caf\xc3\xa9 \"quoted\"\n";
  original.Origin = {std::numeric_limits<float>::max(), -0.0f, 1e-30f};
  original.Levels.push_back({"third", 2147483647, {0.3f, 1.0f / 3.0f, 1e10f}});

  const nlohmann::json written = DocumentTable().Write(original);
  EXPECT_EQ(written["Banner"]["Timer"].dump(), "0.1");  // shortest float text, not 0.10000000149011612
  Document copy;
  EXPECT_TRUE(ReadText(copy, written.dump()).Empty());
  EXPECT_EQ(Dump(copy), written);
  // Exact comparison is intended here and below: the shortest text of a float must read back as
  // the same float.
  EXPECT_EQ(copy.Banner.Timer, 0.1f);
  EXPECT_EQ(copy.Origin.x, std::numeric_limits<float>::max());
  EXPECT_EQ(copy.Levels[2].Position.y, 1.0f / 3.0f);
  EXPECT_EQ(copy.Banner.AdType, original.Banner.AdType);
}

// A vector may be declared with the type that is still being defined, so a node can hold its own
// children.
struct Node {
  std::string Name;
  std::vector<Node> Children;
};

// The table is passed to its own initialiser, so Field may keep a reference to it but must not
// read it yet. Calling NodeTable() there instead would re-enter the initialisation of the static,
// which is undefined behaviour.
const FieldTable<Node>& NodeTable() {
  static const FieldTable<Node> table{
      Field("Name", &Node::Name),
      Field("Children", &Node::Children, table),
  };
  return table;
}

TEST(FieldTable, DescribesFieldsDepthFirstAndListsARecursiveTableOnce) {
  const std::vector<std::string> document = DescribeFields(DocumentTable());
  const std::vector<std::string> expectedDocument = {
      "Main_Control_Switch: record",
      "Main_Control_Switch.All_Banner_Status: bool",
      "Main_Control_Switch.All_Rewarded_Status: bool",
      "Banner: record",
      "Banner.AdStatus: bool",
      "Banner.AdType: string",
      "Banner.AdByLevelNumber: int32",
      "Banner.Timer: float",
      "Banner.SqaureBannerPosition: string",
      "Levels: array of record",
      "Levels[].Name: string",
      "Levels[].Number: int32",
      "Levels[].Position: custom [x, y, z] or {x, y, z}",
      "Tags: array of string",
      "Origin: custom [x, y, z] or {x, y, z}",
      "Explosive: custom number",
  };
  EXPECT_EQ(document, expectedDocument);
  // The fields of Children are not listed again, since they belong to the table already being
  // described; expanding them would not end.
  EXPECT_EQ(DescribeFields(NodeTable()),
            (std::vector<std::string>{"Name: string", "Children: array of record"}));

  // Reading does follow the recursion, as the data sets its depth. The bad Name sits two levels
  // down, and its path names both indexes.
  Node tree;
  Diagnostics diagnostics;
  NodeTable().ReadOver(tree,
                       nlohmann::json::parse(R"({"Name": "a", "Children": [{"Children": [{"Name": 1}]}]})"),
                       diagnostics);
  ASSERT_EQ(diagnostics.Size(), 1u);
  EXPECT_EQ(diagnostics.Issues()[0].path, "Children[0].Children[0].Name");
  ASSERT_EQ(tree.Children.size(), 1u);
  // The inner node is kept although its Name was refused, for the same reason as with Levels: a
  // bad field does not remove its record.
  EXPECT_EQ(tree.Children[0].Children.size(), 1u);
}

}  // namespace
}  // namespace lancer::json
