/*
 * Runs the level checker on small levels written as JSON text and compares its warnings word for
 * word, including line and column. Level wraps a test's entries in a root object, a spawn and a
 * floor, Warnings reads that text and turns the issues of CheckLevel into lines, and the tests
 * assert on those lines. Because the wrapper puts text before the entries, the positions and entry
 * numbers expected in the table depend on its exact layout. Two further tests go round this path:
 * one calls VisibleArea directly, the other checks the shipped level files from disk.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/levels/level_check.h"
#include "content/levels/level_reader.h"

namespace lancer::content {
namespace {

// A level around the given entries with a spawn point standing on a floor (the last entry) and a counter
// that matches one enemy.
std::string Level(const std::string& entries, const std::string& root = "\"EnemyCounter\": 1") {
  return "{" + root + ",\n\"objects\": [\n{\"kind\": \"spawn\", \"x\": 0, \"y\": -7.5},\n" + entries +
         ",\n{\"kind\": \"wall\", \"x\": 0, \"y\": -9, \"size\": [10, 1]}]}";
}

std::vector<std::string> Warnings(const std::string& text) {
  const Result<LevelFile> read = ReadLevelFile(text, "L.json");
  EXPECT_TRUE(read) << read.GetError().message;
  std::vector<std::string> lines;
  // EXPECT_TRUE does not stop the function, so a failed read has to return before Value is used;
  // the test is already marked as failed, even where an empty list is expected.
  if (!read) return lines;
  for (const LevelIssue& issue : CheckLevel(read.Value())) lines.push_back(issue.ToString("L.json"));
  return lines;
}

const std::string kEnemy = R"({"kind": "enemy", "id": "e", "x": 0, "y": 5})";

TEST(LevelCheck, AClearLevelHasNothingToSay) {
  EXPECT_TRUE(Warnings(Level(kEnemy)).empty());
}

struct Warned {
  // Becomes the end of the test's name through the lambda after the table, so it must be unique
  // and made of letters, digits or underscores.
  const char* name;
  std::string text;
  std::string expected;  // the one warning
};

void PrintTo(const Warned& c, std::ostream* os) {
  *os << c.name;
}

class LevelCheckWarnings : public ::testing::TestWithParam<Warned> {};

TEST_P(LevelCheckWarnings, SayWhatIsWrongAndWhere) {
  // Compares whole lists, so a second, unexpected warning fails a case just as a missing one does.
  EXPECT_EQ(Warnings(GetParam().text), std::vector<std::string>{GetParam().expected});
}

INSTANTIATE_TEST_SUITE_P(
    Table, LevelCheckWarnings,
    ::testing::Values(
        Warned{"CounterAboveTheDeaths", Level(kEnemy, "\"EnemyCounter\": 2"),
               "L.json:1:2: warning: key \"EnemyCounter\": EnemyCounter is 2 but 1 deaths can happen (1 "
               "enemies, 0 "
               "computer lancers with a duel trigger): the level cannot be won"},
        Warned{"CounterCountsDuelledLancersOnly",
               Level(kEnemy + R"(,
{"kind": "ai_lancer", "id": "bot", "x": 3, "y": -7.5},
{"kind": "duel_trigger", "x": 3, "y": -7.5, "ai": "bot"},
{"kind": "ai_lancer", "id": "idle", "x": -3, "y": -7.5, "AiCanNotMove": true})",
                     "\"EnemyCounter\": 2"),
               "L.json:7:1: warning: entry 4 (ai_lancer \"idle\"): no duel trigger names this computer "
               "lancer, so it "
               "cannot die"},
        Warned{"CounterBelowTheDeaths", Level(kEnemy + ",\n" + R"({"kind": "enemy", "x": 1, "y": 5})"),
               "L.json:1:2: warning: key \"EnemyCounter\": EnemyCounter is 1 but 2 deaths can happen (2 "
               "enemies, 0 "
               "computer lancers with a duel trigger): the level ends early"},
        Warned{"MissingId",
               Level(kEnemy + ",\n" + R"({"kind": "balloon", "x": 0, "y": 6, "enemy": "ghost"})"),
               "L.json:5:37: warning: entry 2 (balloon), key \"enemy\": refers to \"ghost\", which no entry "
               "has"},
        Warned{"WrongKind", Level(kEnemy + ",\n" + R"({"kind": "duel_trigger", "x": 0, "y": 6, "ai": "e"})"),
               "L.json:5:42: warning: entry 2 (duel_trigger), key \"ai\": refers to \"e\", a enemy; expected "
               "ai_lancer"},
        Warned{
            "DuplicateId", Level(kEnemy + ",\n" + R"({"kind": "wall", "id": "e", "x": 0, "y": 0})"),
            "L.json:5:18: warning: entry 2 (wall \"e\"), key \"id\": the id is also used by entry 1 (enemy "
            "\"e\"); references find that one"},
        Warned{
            "FlagWithoutReference",
            Level(kEnemy + ",\n" + R"({"kind": "fire_block", "x": 2, "y": 0, "haveDependentObject": true})"),
            "L.json:5:40: warning: entry 2 (fire_block), key \"haveDependentObject\": haveDependentObject is "
            "true "
            "but dependentObject is not set"},
        Warned{"ReferenceWithoutFlag",
               Level(kEnemy + ",\n" + R"({"kind": "fan", "x": 2, "y": 0, "CharAnim": "e"})"),
               "L.json:5:33: warning: entry 2 (fan), key \"CharAnim\": CharAnim is set but ChangeAnim is "
               "false, so it "
               "is ignored"},
        Warned{"OutsideThePlayArea",
               Level(kEnemy + ",\n" + R"({"kind": "drum", "x": 9, "y": 0, "size": [1, 1]})"),
               "L.json:5:18: warning: entry 2 (drum), key \"x\": at (9, 0), outside the play area x -6.5 to "
               "6.5, y "
               "-11.55 to 11.55"},
        Warned{"EnemyCentreOutside", Level(R"({"kind": "enemy", "x": 0, "y": 12})"),
               "L.json:4:19: warning: entry 1 (enemy), key \"x\": at (0, 12), outside the play area x -6.5 "
               "to 6.5, y "
               "-11.55 to 11.55"},
        Warned{"OverlappingSolids",
               Level(kEnemy + ",\n" + R"({"kind": "wall", "x": 0, "y": 0, "size": [2, 2]},
{"kind": "metal", "x": 1.2, "y": 1.2, "rotation": 45, "size": [1, 1]})"),
               "L.json:6:19: warning: entry 3 (metal), key \"x\": overlaps entry 2 (wall) by 0.22"},
        Warned{
            "EnemyOffThePlayPlane", Level(R"({"kind": "enemy", "id": "e", "x": 0, "y": 5, "z": 0})"),
            "L.json:4:46: warning: entry 1 (enemy \"e\"), key \"z\": at z 0, off the play plane (z -4.17) by "
            "more than half its depth: the spear never reaches it, so the level cannot be won"},
        Warned{"TutorialFlagWithoutOverlay", Level(kEnemy, "\"EnemyCounter\": 1, \"isTutorial\": true"),
               "L.json:1:21: warning: key \"isTutorial\": isTutorial is true but no tutorial entry exists"},
        Warned{"EventDeathOfAWall", Level(kEnemy + ",\n" + R"({"kind": "spring", "id": "s", "x": 2, "y": 0},
{"kind": "event", "when": "death", "source": "e2", "target": "s", "call": "PlaySpring"},
{"kind": "wall", "id": "e2", "x": -2, "y": 0})"),
               "L.json:6:36: warning: entry 3 (event), key \"source\": \"death\" waits for an enemy, and "
               "\"e2\" is a "
               "wall"},
        Warned{"EventWithoutSource", Level(kEnemy + ",\n" + R"({"kind": "spring", "id": "s", "x": 2, "y": 0},
{"kind": "event", "when": "landed", "target": "s", "call": "PlaySpring"})"),
               "L.json:6:19: warning: entry 3 (event), key \"when\": \"landed\" needs a source"},
        Warned{"SecondSpawn", Level(kEnemy + ",\n" + R"({"kind": "spawn", "x": 1, "y": -7.5})"),
               "L.json:5:2: warning: entry 2 (spawn), key \"kind\": a level has one spawn; entry 0 (spawn) "
               "is used"},
        Warned{
            "SpawnInTheAir", R"({"EnemyCounter": 1, "objects": [
{"kind": "spawn", "x": 0, "y": -7.3},
{"kind": "enemy", "x": 0, "y": 5},
{"kind": "wall", "x": 0, "y": -9, "size": [10, 1]}]})",
            "L.json:2:27: warning: entry 0 (spawn), key \"y\": neither end touches a wall, mirror or metal "
            "surface"},
        Warned{
            "ComputerLancerStuckByTheOtherEnd",
            Level(
                kEnemy + ",\n" +
                    R"({"kind": "ai_lancer", "id": "bot", "x": 3, "y": -7.5, "currentStuckFace": "TopIsStuck"},
{"kind": "duel_trigger", "x": 3, "y": -7.5, "ai": "bot"})",
                "\"EnemyCounter\": 2"),
            "L.json:5:44: warning: entry 2 (ai_lancer \"bot\"), key \"y\": the top end does not touch a "
            "wall, "
            "mirror or metal surface"},
        Warned{"CameraMovedAwayShowsAnotherArea",
               Level(kEnemy + ",\n" + R"({"kind": "camera", "x": 0, "y": -10})",
                     "\"EnemyCounter\": 1, \"isBgScaleChange\": true"),
               "L.json:4:30: warning: entry 1 (enemy \"e\"), key \"x\": at (0, 5), outside the play area x "
               "-6.5 to "
               "6.5, y -21.55 to 1.55"}),
    [](const ::testing::TestParamInfo<Warned>& param) { return param.param.name; });

TEST(LevelCheck, SolidsThatOnlyTouchOrLieAtOtherDepthsDoNotOverlap) {
  // The first two walls share the edge x = 1, and the mirror's bottom rests on their tops at y =
  // 1. The fourth solid covers the first in x and y but lies at z 3. The turned metal's corners
  // reach 0.99 from its centre, so its top is at y -1.51, under the walls' bottoms at -1.
  const std::string touching = R"({"kind": "wall", "x": 0, "y": 0, "size": [2, 2]},
{"kind": "wall", "x": 2, "y": 0, "size": [2, 2]},
{"kind": "mirror", "x": 1, "y": 2, "size": [4, 2]},
{"kind": "wall", "x": 0, "y": 0, "z": 3, "size": [2, 2]},
{"kind": "metal", "x": 2.5, "y": -2.5, "rotation": 45, "size": [1.4, 1.4]},)";
  EXPECT_TRUE(Warnings(Level(touching + kEnemy)).empty());
}

TEST(LevelCheck, AHeapOfOverlappingWallsGivesTheFirstOverlapsAndACount) {
  // 30 walls at one spot are 435 overlapping pairs; 10,000 once made millions of lines.
  std::string heap;
  for (int i = 0; i < 30; ++i)
    heap += R"({"kind": "wall", "x": 0, "y": 0, "size": [2, 2]},)"
            "\n";
  const std::vector<std::string> lines = Warnings(Level(heap + kEnemy));
  // Of the 435 pairs 20 are listed and 435 - 20 = 415 are counted, which makes 20 + 1 lines. The
  // assertion also stops the test before lines[0] is read from an empty list.
  ASSERT_EQ(lines.size(), 21u);
  // The count is the level's own line, first; then the overlaps in entry order.
  EXPECT_NE(lines[0].find("415 more overlaps between solids than the 20 shown"), std::string::npos)
      << lines[0];
  for (std::size_t i = 1; i < lines.size(); ++i)
    EXPECT_NE(lines[i].find(": overlaps entry"), std::string::npos);
}

TEST(LevelCheck, PlayAreaIsWhatThePortraitCameraShowsOfThePlayPlane) {
  const PlayArea area = VisibleArea(kDefaultCameraPosition);
  // 20 units in front of the plane with a 60 degree vertical view: half height 20 tan 30.
  EXPECT_NEAR(area.max.y, 11.547f, 1e-3f);
  EXPECT_NEAR(area.min.y, -11.547f, 1e-3f);
  // The portrait view is 9 wide to 16 high, so the half width is 11.547 * 9 / 16 = 6.495, shown as
  // 6.5 in the warnings above.
  EXPECT_NEAR(area.max.x, 11.547f * 9 / 16, 1e-3f);
  // With the plane at the camera's back, the area collapses to a point rather than turning inside
  // out.
  const PlayArea behind = VisibleArea({0, 0, 0});
  EXPECT_EQ(behind.min, behind.max);
}

TEST(LevelCheck, ShippedLevelsAreClean) {
  // Covers indexes 0 to 2; a further level is checked only once this bound is raised.
  for (int index = 0; index < 3; ++index) {
    const LevelReport report = CheckLevelFile(LevelFilePath(LANCER_LEVELS_DIR, index));
    EXPECT_EQ(report.status, LevelReport::Status::kClean) << report.file;
    for (const LevelIssue& issue : report.issues) ADD_FAILURE() << issue.ToString(report.file.string());
  }
}

}  // namespace
}  // namespace lancer::content
