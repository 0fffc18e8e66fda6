/*
 * Feeds level JSON to the reader and checks both what it fills in and the exact text of its
 * complaints. ReadLevelFile returns either a LevelFile or one error whose message holds a line for
 * each fault, while ReadLevel returns the issues with a flag for input that could not be read at
 * all. Good text is checked entry by entry for defaults; bad text goes through a table that
 * compares the last error line, and a separate test covers several faults in one file. The
 * remaining tests cover the size and depth limits and files on disk.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/levels/level_reader.h"
#include "support/temp_dir.h"

#include <fstream>

namespace lancer::content {
namespace {

TEST(LevelReader, FillsEveryAbsentValueWithItsKindsDefault) {
  const Result<LevelFile> read = ReadLevelFile(R"({
    "EnemyCounter": 1, "bgChange": 3, "isTutorial": true,
    "objects": [
      {"kind": "enemy", "id": "e", "x": 1.5, "y": -2, "customColorChange": "Teal"},
      {"kind": "wall", "x": 0, "y": 0, "z": 1, "rotation": 90, "size": [4, 0.5]},
      {"kind": "ai_lancer", "x": 0, "y": 0, "aiAimHoldRange": [1, 1]}
    ]})",
                                               "defaults.json");
  // The assertions here and on the entry count stop the test before Value or an index is used on
  // something that is not there.
  ASSERT_TRUE(read) << read.GetError().message;
  const LevelFile& level = read.Value();
  EXPECT_EQ(level.bgChange, 3);
  EXPECT_TRUE(level.isTutorial);
  EXPECT_FALSE(level.isBgScaleChange);
  ASSERT_EQ(level.entries.size(), 3u);

  const LevelEntry& enemy = level.entries[0];
  EXPECT_EQ(enemy.id, "e");
  // No z is written, so the entry goes to the play plane; the wall below writes z 1 and keeps it.
  EXPECT_EQ(enemy.position, glm::vec3(1.5f, -2, kPlayPlaneZ));
  // An enum given by name is stored as its index, here 3 for Teal; customOutFitChange, left out,
  // gets 0.
  EXPECT_EQ(enemy.Int("customColorChange"), 3);
  EXPECT_EQ(enemy.Int("customOutFitChange"), 0);
  EXPECT_EQ(enemy.Float("FireBallSpeed"), 20);
  // An optional reference that is not written reads as an empty id, not as an error.
  EXPECT_EQ(enemy.RefId("dependentObject"), "");

  const LevelEntry& wall = level.entries[1];
  EXPECT_EQ(wall.position.z, 1);
  EXPECT_EQ(wall.rotation, 90);
  EXPECT_EQ(wall.size, glm::vec3(4, 0.5f, 1));  // an unwritten depth keeps the kind's

  const LevelEntry& lancer = level.entries[2];
  // Equal ends are a valid range: only a minimum above the maximum is refused, as BackwardsRange
  // shows with [2, 1].
  EXPECT_EQ(lancer.Vec2("aiAimHoldRange"), glm::vec2(1, 1));
  EXPECT_EQ(lancer.Vec2("aiIdleDelayRange"), glm::vec2(1.4f, 2.1f));
  EXPECT_EQ(lancer.Int("aiMaxBlockedFrames"), 2);
  EXPECT_EQ(lancer.Int("currentStuckFace"), 1);
}

// Each bad file's last error names the file, the entry and the key at their line and column.
struct BadLevel {
  const char* name;
  const char* text;
  const char* expected;  // the whole last line of the error
};

// gtest finds this overload by the parameter's type and prints the case name instead of the
// struct's raw contents.
void PrintTo(const BadLevel& c, std::ostream* os) {
  *os << c.name;
}

class LevelReaderErrors : public ::testing::TestWithParam<BadLevel> {};

TEST_P(LevelReaderErrors, NameFileEntryKeyLineAndColumn) {
  const Result<LevelFile> read = ReadLevelFile(GetParam().text, "L.json");
  ASSERT_FALSE(read);
  const std::string& message = read.GetError().message;
  // A message may hold several errors, one to a line, and the table compares the last. For "one",
  // a line break and "two", rfind gives 3 and the text from 4 on is "two"; with no line break the
  // whole message is compared.
  const std::size_t lastLine = message.rfind('\n');
  EXPECT_EQ(message.substr(lastLine == std::string::npos ? 0 : lastLine + 1), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LevelReaderErrors,
    ::testing::Values(
        BadLevel{
            "NotJson", "{\"EnemyCounter\": 1,\n \"objects\": [}",
            "L.json:2:14: error: syntax error while parsing value - unexpected '}'; expected '[', '{', or a "
            "literal"},
        BadLevel{"RootNotObject", "[1]", "L.json:1:1: error: expected an object at the root, got an array"},
        BadLevel{
            "RepeatedKey",
            "{\"EnemyCounter\": 1, \"objects\": [\n{\"kind\": \"enemy\", \"x\": 0, \"y\": 5, \"x\": 3}]}",
            "L.json:2:35: error: entry 0, key \"x\": given twice, at line 2, column 19 and at line 2, column "
            "35; give it once"},
        BadLevel{"MissingCounter", "{\"objects\": []}",
                 "L.json:1:1: error: missing \"EnemyCounter\": the kills needed to win"},
        BadLevel{"NegativeCounter", "{\"EnemyCounter\": -1, \"objects\": []}",
                 "L.json:1:2: error: key \"EnemyCounter\": must be at least 0, got -1"},
        BadLevel{"UnknownRootKey", "{\"EnemyCounter\": 0,\n  \"isTutorail\": true, \"objects\": []}",
                 "L.json:2:3: error: key \"isTutorail\": unknown key (did you mean \"isTutorial\"?)"},
        BadLevel{"UnknownTheme", "{\"EnemyCounter\": 0, \"bgChange\": \"Red\", \"objects\": []}",
                 "L.json:1:21: error: key \"bgChange\": expected one of White, Blue, Green, Purple, Yellow "
                 "(or its "
                 "number from 0 to 4), got a string (\"Red\")"},
        BadLevel{"EntryNotObject", "{\"EnemyCounter\": 0, \"objects\": [\n  3]}",
                 "L.json:1:21: error: entry 0: expected an object, got a whole number (3)"},
        BadLevel{"EntryAfterAScalarKeepsItsOwnPosition",
                 "{\"EnemyCounter\": 0, \"objects\": [1,\n  {\"kind\": \"wall\", \"y\": 0}]}",
                 "L.json:2:3: error: entry 1 (wall): missing \"x\""},
        BadLevel{
            "UnknownKind",
            "{\"EnemyCounter\": 0, \"objects\": [\n  {\"kind\": \"mirorr\", \"x\": 0, \"y\": 0}]}",
            "L.json:2:4: error: entry 0, key \"kind\": unknown kind \"mirorr\" (did you mean \"mirror\"?)"},
        BadLevel{"MissingPosition",
                 "{\"EnemyCounter\": 0, \"objects\": [\n  {\"kind\": \"wall\", \"x\": 0}]}",
                 "L.json:2:3: error: entry 0 (wall): missing \"y\""},
        BadLevel{
            "WrongType",
            "{\"EnemyCounter\": 0, \"objects\": [{\"kind\": \"wall\", \"x\": 0, \"y\": 0},\n"
            "  {\"kind\": \"drum\", \"id\": \"d\", \"x\": 0, \"y\": 0, \"blastRadius\": \"big\"}]}",
            "L.json:2:47: error: entry 1 (drum \"d\"), key \"blastRadius\": expected a number, got a string "
            "(\"big\")"},
        BadLevel{
            "UnknownKeyOfKind",
            "{\"EnemyCounter\": 0, \"objects\": [\n  {\"kind\": \"enemy\", \"x\": 0, \"y\": 0, "
            "\"HaveShield\": true}]}",
            "L.json:2:37: error: entry 0 (enemy), key \"HaveShield\": unknown key for a enemy (did you mean "
            "\"HaveSheild\"?)"},
        BadLevel{
            "OutOfRange",
            "{\"EnemyCounter\": 0, \"objects\": [\n  {\"kind\": \"multiplier\", \"x\": 0, \"y\": 0, "
            "\"multiplayerFactor\": 0}]}",
            "L.json:2:42: error: entry 0 (multiplier), key \"multiplayerFactor\": must be at least 1, got 0"},
        BadLevel{"BackwardsRange",
                 "{\"EnemyCounter\": 0, \"objects\": [\n  {\"kind\": \"ai_lancer\", \"x\": 0, \"y\": 0, "
                 "\"aiIdleDelayRange\": [2, 1]}]}",
                 "L.json:2:41: error: entry 0 (ai_lancer), key \"aiIdleDelayRange\": the minimum 2 is "
                 "greater than "
                 "the maximum 1"},
        BadLevel{"ZeroSize",
                 "{\"EnemyCounter\": 0, \"objects\": [\n  {\"kind\": \"wall\", \"x\": 0, \"y\": 0, \"size\": "
                 "[1, 0]}]}",
                 "L.json:2:36: error: entry 0 (wall), key \"size\": [1]: a size must be greater than 0"},
        BadLevel{"BadReference",
                 "{\"EnemyCounter\": 0, \"objects\": [\n  {\"kind\": \"ice_block\", \"x\": 0, \"y\": 0, "
                 "\"FreezedEnemy\": 7}]}",
                 "L.json:2:41: error: entry 0 (ice_block), key \"FreezedEnemy\": expected the id of another "
                 "entry (a "
                 "string), got a whole number (7)"},
        BadLevel{"MissingRequiredReference",
                 "{\"EnemyCounter\": 0, \"objects\": [\n  {\"kind\": \"balloon\", \"x\": 0, \"y\": 0}]}",
                 "L.json:2:3: error: entry 0 (balloon): missing \"enemy\": the enemy the balloons carry"},
        BadLevel{"EscapedQuoteInEarlierKey",
                 "{\"EnemyCounter\": 0, \"objects\": [\n  {\"kind\": \"wall\", \"id\": \"a\\\"b\", \"x\": 0, "
                 "\"y\": 0, "
                 "\"\\\"q\": 1}]}",
                 "L.json:2:50: error: entry 0 (wall \"a\"b\"), key \"\"q\": unknown key for a wall"}),
    [](const ::testing::TestParamInfo<BadLevel>& param) { return param.param.name; });

TEST(LevelReader, ReportsEveryErrorOfAFileInOrder) {
  const Result<LevelFile> read = ReadLevelFile(R"({"EnemyCounter": "one", "objects": [
    {"kind": "wall", "x": "left", "y": 0},
    {"kind": "enemy", "x": 0, "y": 0, "dontShock": 1}]})",
                                               "L.json");
  ASSERT_FALSE(read);
  const std::string& message = read.GetError().message;
  // The counter, x and dontShock are each wrong, which gives three lines; the line breaks only
  // separate them, hence 2.
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 2) << message;
  EXPECT_LT(message.find("EnemyCounter"), message.find("entry 0 (wall), key \"x\""));
  EXPECT_LT(message.find("entry 0 (wall)"), message.find("entry 1 (enemy), key \"dontShock\""));
}

TEST(LevelReader, RefusesFilesItCannotReadOrThatAreTooLarge) {
  testing::TempDir dir;
  const LevelRead missing = ReadLevel(dir.Path() / "Level_9.json");
  EXPECT_TRUE(missing.unreadable);
  ASSERT_EQ(missing.issues.size(), 1u);
  EXPECT_NE(missing.issues[0].ToString("x").find("cannot read"), std::string::npos);

  const auto big = dir.Path() / "big.json";
  // One byte over the limit. The unnamed stream closes at the end of the statement, so the file is
  // complete when ReadLevel opens it.
  std::ofstream(big) << std::string(LevelLimits().maxBytes + 1, ' ');
  EXPECT_TRUE(ReadLevel(big).unreadable);

  // One level deeper than allowed, with every bracket closed below, so the text is well-formed
  // JSON and fails by its depth, not its syntax.
  std::string deep(LevelLimits().maxDepth + 1, '[');
  deep += std::string(LevelLimits().maxDepth + 1, ']');
  EXPECT_TRUE(ReadLevel(deep, "deep").unreadable);
}

TEST(LevelReader, ShippedLevelsReadAndAreFoundByTheirResourceName) {
  for (int index = 0; index < 3; ++index) {
    const auto file = LevelFilePath(LANCER_LEVELS_DIR, index);
    const Result<LevelFile> read = ReadLevelFile(file);
    EXPECT_TRUE(read) << file << ": " << (read ? "" : read.GetError().message);
  }
  // The resource name has no extension, while the file name has; the number is written without
  // padding, so 12 gives Level_12.
  EXPECT_EQ(LevelResourceName(0), "Levels/Level_0");
  EXPECT_EQ(LevelFilePath("dir", 12), std::filesystem::path("dir/Level_12.json"));
}

}  // namespace
}  // namespace lancer::content
