// The level generator: repeatable candidates that read clean with enemies on solid ground, the layout
// comparison that keeps the set free of copies, and the shipped set itself held to both.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "content/game_scenes.h"
#include "content/levels/level_check.h"
#include "support/temp_dir.h"
#include "tools/level_generator.h"

namespace lancer::tools {
namespace {

namespace fs = std::filesystem;

// The checks are handed plain json while the generator returns ordered_json, so the level goes
// through its text to change type.
nlohmann::json Plain(const nlohmann::ordered_json& level) {
  return nlohmann::json::parse(level.dump());
}

// `objects` is a comma-separated list without a trailing comma; anything else makes the parse
// throw. The counter stays 1 however many enemies the list holds.
nlohmann::json Level(const std::string& objects) {
  return nlohmann::json::parse(R"({"EnemyCounter": 1, "objects": [)" + objects + "]}");
}

// Both sides are generated afresh, so equality also shows that nothing carries over from one call
// to the next. Then the seed and the index are changed one at a time.
TEST(LevelGenerator, SameIndexAndSeedGiveTheSameLevelOthersDiffer) {
  EXPECT_EQ(GenerateLevel(80, 3).level, GenerateLevel(80, 3).level);
  EXPECT_NE(GenerateLevel(80, 3).level, GenerateLevel(80, 4).level);
  EXPECT_NE(GenerateLevel(81, 3).level, GenerateLevel(80, 3).level);
}

// Every complete candidate over the generated indices: it reads without warnings, its counter is its
// deaths, its enemies stand on something, its theme follows the index.
TEST(LevelGenerator, CompleteCandidatesReadCleanWithEnemiesStanding) {
  lancer::testing::TempDir dir;
  std::set<LevelFamily> families;
  int complete = 0;
  // Steps of 3 give 47 indices, and two seeds make 94 candidates. As 3 shares no factor with 5 or
  // 10, the walk still meets all five themes and some of the tenth levels that bring twists.
  for (int index = 60; index < 199; index += 3) {
    for (std::uint64_t seed = 1; seed <= 2; ++seed) {
      const GeneratedLevel made = GenerateLevel(index, seed);
      // A candidate may come out incomplete; it is passed over here, and the count after the loops
      // makes sure enough are left.
      if (!made.complete) continue;
      ++complete;
      families.insert(made.family);
      // Every candidate overwrites the same file, so the level number in its name says nothing
      // about the index.
      const fs::path file = dir.Path() / "Level_0.json";
      // The stream is a temporary that closes at the end of this statement, so the text is on disk
      // before the check opens the file. A named stream would need closing first.
      std::ofstream(file) << LevelText(made.level);
      const content::LevelReport report = content::CheckLevelFile(file);
      std::string issues;
      for (const auto& issue : report.issues) issues += issue.ToString(file.string()) + "\n";
      EXPECT_EQ(report.status, content::LevelReport::Status::kClean)
          << "index " << index << " seed " << seed << "\n"
          << LevelText(made.level) << issues;
      EXPECT_TRUE(UnsupportedEnemies(Plain(made.level)).empty()) << LevelText(made.level);
      // The theme repeats every five indices: 63 % 5 is 3, which gives Purple.
      const char* themes[] = {"White", "Blue", "Green", "Purple", "Yellow"};
      EXPECT_EQ(made.level["bgChange"], themes[index % 5]);
    }
  }
  EXPECT_GT(complete, 50);
  // The fifteen families listed in EveryFamilyPlacesItsObject, and the twist.
  EXPECT_EQ(families.size(), 16u) << "every family turns up";
}

TEST(LevelGenerator, ScheduleKeepsNeighboursApartWithATwistEveryTenth) {
  // Starts at 61 because each index is compared with the one before it.
  for (int index = 61; index < 199; ++index) {
    EXPECT_NE(ScheduledFamily(index), ScheduledFamily(index - 1)) << index;
    const bool tenth = index % 10 == 0;
    // Comparing two booleans checks both directions: a twist at every tenth index, and none
    // anywhere else.
    EXPECT_EQ(ScheduledFamily(index) == LevelFamily::kTwist, tenth) << index;
    EXPECT_EQ(TwistAt(index).kinds.size() >= 2, tenth) << index;
  }
  std::set<std::string> names;
  // Indices 60, 70 and so on to 190 are fourteen, so a repeated name would leave the set smaller.
  for (int index = 60; index < 199; index += 10) names.insert(TwistAt(index).name);
  EXPECT_EQ(names.size(), 14u) << "no twist comes twice";
}

bool Holds(const std::vector<std::string>& kinds, const std::string& kind) {
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// Each family's candidates hold the object the family is about, the twists every kind they combine.
TEST(LevelGenerator, EveryFamilyPlacesItsObject) {
  // The twist has no entry, since its kinds change with the index; the second pair of loops checks
  // it against TwistAt. A trunk level must hold both a fire block and a tree trunk.
  struct Case {
    LevelFamily family;
    std::vector<std::string> kinds;
  };
  const Case cases[] = {
      {LevelFamily::kMirror, {"mirror"}},
      {LevelFamily::kMetal, {"metal"}},
      {LevelFamily::kFire, {"fire_block"}},
      {LevelFamily::kElectric, {"electric_block"}},
      {LevelFamily::kAimLock, {"aimlock_block"}},
      {LevelFamily::kIceLock, {"icelock_block"}},
      {LevelFamily::kTrunk, {"fire_block", "tree_trunk"}},
      {LevelFamily::kCrate, {"breakable"}},
      {LevelFamily::kIce, {"ice_block"}},
      {LevelFamily::kFan, {"fan"}},
      {LevelFamily::kDrum, {"drum"}},
      {LevelFamily::kSaw, {"saw"}},
      {LevelFamily::kBalloon, {"balloon"}},
      {LevelFamily::kDuel, {"ai_lancer", "duel_trigger"}},
      {LevelFamily::kGate, {"multiplier"}},
  };
  for (const Case& c : cases) {
    int complete = 0;
    // Goes through the whole schedule and keeps the indices that belong to this family, so the
    // test follows the schedule if it changes.
    for (int index = 60; index < 199; ++index) {
      if (ScheduledFamily(index) != c.family) continue;
      for (std::uint64_t seed = 1; seed <= 3; ++seed) {
        const GeneratedLevel made = GenerateLevel(index, seed);
        // Comes before the completeness check: even an unfinished candidate must report its
        // scheduled family.
        EXPECT_EQ(made.family, c.family);
        if (!made.complete) continue;
        ++complete;
        const std::vector<std::string> kinds = GameplayKinds(Plain(made.level));
        for (const std::string& kind : c.kinds)
          EXPECT_TRUE(Holds(kinds, kind)) << FamilyName(c.family) << " " << index << ": no " << kind;
      }
    }
    // Without this a family whose candidates all came out incomplete would pass with nothing
    // checked.
    EXPECT_GT(complete, 5) << FamilyName(c.family);
  }
  for (int index = 60; index < 199; index += 10) {
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
      const GeneratedLevel made = GenerateLevel(index, seed);
      if (!made.complete) continue;
      const std::vector<std::string> kinds = GameplayKinds(Plain(made.level));
      for (const std::string& kind : TwistAt(index).kinds)
        EXPECT_TRUE(Holds(kinds, kind)) << TwistAt(index).name << ": no " << kind;
    }
  }
}

TEST(LevelGenerator, LevelTextReadsBackAsTheLevel) {
  // Stays in ordered_json on both sides, where equality also depends on the order of the keys, so
  // the text must keep that order.
  const nlohmann::ordered_json level = GenerateLevel(120, 9).level;
  EXPECT_EQ(nlohmann::ordered_json::parse(LevelText(level)), level);
}

TEST(SameLayout, ComparesPlacesNotIdsOrderOrLooks) {
  const std::string wall = R"({"kind": "wall", "id": "a", "x": 0, "y": -9, "size": [10, 1]})";
  const std::string enemy = R"({"kind": "enemy", "id": "e", "x": 1, "y": -8.5})";
  const nlohmann::json base = Level(wall + "," + enemy);
  struct Case {
    const char* name;
    std::string objects;
    bool same;
  };
  // Each case changes one thing against the base of one wall and one enemy, apart from the first,
  // which changes only what must not count. A nudge of 0.4 still matches, a move of 1 does not.
  const Case cases[] = {
      {"reordered, renamed, recoloured",
       R"({"kind": "enemy", "id": "x", "x": 1, "y": -8.5, "customColorChange": "Red"}, )" +
           std::string(R"({"kind": "wall", "id": "b", "x": 0, "y": -9, "size": [10, 1]})"),
       true},
      {"nudged within half a unit", wall + R"(, {"kind": "enemy", "x": 1.4, "y": -8.5})", true},
      {"enemy moved", wall + R"(, {"kind": "enemy", "x": 2, "y": -8.5})", false},
      {"other kind", wall + R"(, {"kind": "saw", "x": 1, "y": -8.5})", false},
      {"wall resized", R"({"kind": "wall", "x": 0, "y": -9, "size": [8, 1]}, )" + enemy, false},
      {"one more object", wall + "," + enemy + "," + enemy, false},
      {"one fewer", wall, false},
  };
  // Run both ways because a one-sided search would miss an extra object: with a second enemy
  // added, everything in the base still finds a partner.
  for (const Case& c : cases) {
    EXPECT_EQ(SameLayout(base, Level(c.objects)), c.same) << c.name;
    EXPECT_EQ(SameLayout(Level(c.objects), base), c.same) << c.name << " (reversed)";
  }
  // Two enemies at one place in one level cannot both pair with the other's single enemy.
  EXPECT_FALSE(SameLayout(Level(enemy + "," + enemy + "," + wall), Level(enemy + "," + wall + "," + wall)));
}

TEST(UnsupportedEnemies, FindsEnemiesStandingOnNothing) {
  // Positions are centres and sizes are full extents. The floor's top is at -9 + 0.5 = -8.5, the
  // shelf's at 0.7 + 0.3 = 1 over x from 1 to 5, and the crate's at -7.5 + 1 = -6.5. The list ends
  // in a comma so that the enemies can follow.
  const std::string room = R"({"kind": "wall", "x": 0, "y": -9, "size": [10, 1]},
      {"kind": "wall", "x": 3, "y": 0.7, "size": [4, 0.6]},
      {"kind": "breakable", "x": -3, "y": -7.5, "size": [2, 2]},
      {"kind": "fan", "x": 0, "y": 4, "rotation": 180},)";
  // The shelf enemy at 4.9 is still over the shelf, the one at 5.5 is past its end, and the one at
  // 0.4 is at its underside. The floater hangs in the air but is held by the balloon that names
  // its id. The last enemy is half a unit above the floor and has no id, so it is reported by its
  // place in the list counted from 0: four room objects, then nine before it, make #13.
  const nlohmann::json level = Level(room + R"(
      {"kind": "enemy", "id": "floor", "x": 0, "y": -8.5},
      {"kind": "enemy", "id": "shelf", "x": 4.9, "y": 1},
      {"kind": "enemy", "id": "crate", "x": -3, "y": -6.5},
      {"kind": "enemy", "id": "fan", "x": 0.5, "y": 4.25},
      {"kind": "enemy", "id": "floater", "x": -2, "y": 2},
      {"kind": "balloon", "x": -2, "y": 5, "enemy": "floater"},
      {"kind": "enemy", "id": "past_the_end", "x": 5.5, "y": 1},
      {"kind": "enemy", "id": "under_shelf", "x": 3, "y": 0.4},
      {"kind": "enemy", "id": "in_the_air", "x": -4, "y": 3},
      {"kind": "enemy", "x": 0, "y": -8})");
  EXPECT_EQ(UnsupportedEnemies(level),
            (std::vector<std::string>{"past_the_end", "under_shelf", "in_the_air", "#13"}));
}

// The shipped set: no two levels alike, every enemy on solid ground or balloons.
TEST(ShippedLevels, AreDistinctAndTheirEnemiesStand) {
  const fs::path folder = content::DefaultLevelsFolder();
  std::vector<nlohmann::json> levels;
  // The levels must be numbered without gaps, as the first missing file ends the loop. A file that
  // is not valid JSON throws here and fails the test.
  for (int i = 0; fs::is_regular_file(folder / ("Level_" + std::to_string(i) + ".json")); ++i) {
    std::ifstream file(folder / ("Level_" + std::to_string(i) + ".json"));
    levels.push_back(nlohmann::json::parse(file));
    // The message is built only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(UnsupportedEnemies(levels.back()).empty())
        << "Level_" << i << ": " << UnsupportedEnemies(levels.back()).front();
  }
  ASSERT_GE(levels.size(), 50u);
  for (std::size_t a = 0; a < levels.size(); ++a) {
    // Each pair is compared once, starting after `a`, so no level meets itself. One direction is
    // enough while SameLayout gives the same answer both ways.
    for (std::size_t b = a + 1; b < levels.size(); ++b)
      EXPECT_FALSE(SameLayout(levels[a], levels[b])) << "Level_" << a << " and Level_" << b;
  }
}

// Does not throw: a missing or malformed file gives a discarded value, so callers must test
// is_object() before looking inside.
nlohmann::json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

// The generated levels vary: each holds an object beyond walls and enemies, every kind a level can hold
// turns up at least five times, neighbours come from different families, and each tenth level brings a
// combination the ten before it did not have.
TEST(ShippedLevels, GeneratedLevelsVary) {
  // Both ends are included, 139 levels. `gameplay` and `families` hold one entry a level, so level
  // i is at i - kFirst in both.
  constexpr int kFirst = 60, kLast = 198;
  const fs::path folder = content::DefaultLevelsFolder();
  std::vector<std::vector<std::string>> gameplay;
  std::map<std::string, int> levelsWith;
  std::vector<std::string> families;
  for (int i = kFirst; i <= kLast; ++i) {
    const nlohmann::json level = ReadJson(folder / ("Level_" + std::to_string(i) + ".json"));
    ASSERT_TRUE(level.is_object()) << "Level_" << i;
    gameplay.push_back(GameplayKinds(level));
    EXPECT_FALSE(gameplay.back().empty()) << "Level_" << i << " holds only walls and enemies";
    // A set, so a level counts once for a kind however many such objects it holds.
    std::set<std::string> kinds;
    for (const auto& e : level["objects"]) kinds.insert(e.value("kind", ""));
    for (const std::string& kind : kinds) ++levelsWith[kind];
    const nlohmann::json report =
        ReadJson(folder / "solutions" / "reports" / ("Level_" + std::to_string(i) + ".json"));
    // A missing report and a report without a family both become an empty name, which the next
    // check refuses.
    families.push_back(report.is_object() ? report.value("family", "") : "");
    EXPECT_FALSE(families.back().empty()) << "Level_" << i << ": its report names no family";
    if (i > kFirst) {
      EXPECT_NE(families.back(), families[families.size() - 2]) << "Level_" << i - 1 << " and " << i;
    }
  }
  // Looking up a kind that no level holds inserts it with 0, so it fails the comparison like any
  // rare kind.
  for (const char* kind :
       {"mirror",     "metal",        "fire_block",   "electric_block", "aimlock_block", "icelock_block",
        "breakable",  "ice_block",    "fan",          "drum",           "tree_trunk",    "saw",
        "balloon",    "ai_lancer",    "duel_trigger", "multiplier",     "blinker",       "bubble",
        "bubble_big", "spinner",      "spring",       "scroll_texture", "scroll_shader", "pop_up",
        "flip",       "auto_disable", "step_sound",   "event"})
    EXPECT_GE(levelsWith[kind], 5) << kind;
  for (int i = kFirst; i <= kLast; i += 10) {
    const std::vector<std::string>& twist = gameplay[std::size_t(i - kFirst)];
    EXPECT_EQ(families[std::size_t(i - kFirst)], "twist") << "Level_" << i;
    // The window is cut at the first generated level: level 60 has nothing to compare with, level
    // 70 looks at 60 to 69.
    for (int j = std::max(kFirst, i - 10); j < i; ++j) {
      const std::vector<std::string>& before = gameplay[std::size_t(j - kFirst)];
      // std::includes needs both lists sorted, so this relies on GameplayKinds returning them in
      // order. Extra kinds in the earlier level do not help: a twist of fan and saw counts as
      // already seen if that level held drum, fan and saw.
      EXPECT_FALSE(std::includes(before.begin(), before.end(), twist.begin(), twist.end()))
          << "Level_" << i << "'s twist was in Level_" << j;
    }
  }
}

}  // namespace
}  // namespace lancer::tools
