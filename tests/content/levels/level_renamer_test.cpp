/*
 * Checks on a real temporary folder that level files are renumbered without gaps and without their
 * contents being lost or mixed up. The fixture writes each file with its own name as content, so
 * after RenameLevels the tests can compare both which names exist and which file ended up under
 * each. The cases cover a normal run, a new name blocked by something that is not a level, a run
 * resumed from its written plan, and leftovers or folders that make the call fail.
 */
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <set>
#include <string>

#include "content/levels/level_renamer.h"
#include "support/temp_dir.h"

namespace lancer::content {
namespace {

namespace fs = std::filesystem;

class LevelRenamerTest : public ::testing::Test {
 protected:
  // Each file holds its own original name, so moves can be followed.
  void Write(const std::string& name) { std::ofstream(dir_.Path() / name) << name; }
  // A file that cannot be opened gives an empty string, which matches no written name, so a lost
  // file fails the comparison.
  std::string Content(const std::string& name) {
    std::ifstream in(dir_.Path() / name);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Lists every name in the folder, so a plan or temporary file left behind also fails a test; the
  // set makes the directory's own order irrelevant.
  std::set<std::string> Names() {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_.Path()))
      names.insert(entry.path().filename().string());
    return names;
  }

  testing::TempDir dir_;
};

TEST_F(LevelRenamerTest, RenamesInNaturalOrderThroughShiftedNames) {
  // A level inserted after Level_0 pushes Level_1 onto a name that another level still holds; a gap
  // before Level_10 pulls it down.
  for (const char* name :
       {"Level_0.json", "Level_0b.json", "Level_1.json", "Level_10.json", "Level_3.json"}) {
    Write(name);
  }
  Write("notes.txt");
  const Result<std::vector<LevelRename>> renamed = RenameLevels(dir_.Path());
  ASSERT_TRUE(renamed) << renamed.GetError().message;
  // By number the order is 0, 0b, 1, 3, 10, and the places 0 to 4 become the new names. Level_0
  // and Level_3 already have theirs and are not reported.
  EXPECT_EQ(renamed.Value(), (std::vector<LevelRename>{{"Level_0b.json", "Level_1.json"},
                                                       {"Level_1.json", "Level_2.json"},
                                                       {"Level_10.json", "Level_4.json"}}));
  EXPECT_EQ(Names(), (std::set<std::string>{"Level_0.json", "Level_1.json", "Level_2.json", "Level_3.json",
                                            "Level_4.json", "notes.txt"}));
  EXPECT_EQ(Content("Level_1.json"), "Level_0b.json");
  EXPECT_EQ(Content("Level_2.json"), "Level_1.json");
  EXPECT_EQ(Content("Level_3.json"), "Level_3.json");
  EXPECT_EQ(Content("Level_4.json"), "Level_10.json");

  const Result<std::vector<LevelRename>> again = RenameLevels(dir_.Path());
  ASSERT_TRUE(again);
  EXPECT_TRUE(again.Value().empty());
}

TEST_F(LevelRenamerTest, StopsUnchangedWhenANewNameIsTakenByWhatIsNotALevel) {
  Write("Level_0.json");
  Write("Level_5.json");
  Write("Level_7.json");
  // Levels 0, 5 and 7 would become 0, 1 and 2, so a folder on the name Level_1.json blocks the
  // first move; Level_7 must then stay as well.
  fs::create_directory(dir_.Path() / "Level_1.json");
  const std::set<std::string> before = Names();
  const Result<std::vector<LevelRename>> renamed = RenameLevels(dir_.Path());
  ASSERT_FALSE(renamed);
  EXPECT_NE(renamed.GetError().message.find("Level_1.json exists and is not a level file; nothing renamed"),
            std::string::npos)
      << renamed.GetError().message;
  EXPECT_EQ(Names(), before);
  EXPECT_EQ(Content("Level_5.json"), "Level_5.json");
}

TEST_F(LevelRenamerTest, ALinkIsNeitherALevelNorOverwritten) {
  Write("Level_0.json");
  Write("Level_3.json");
  Write("target.txt");
  // If the link counted as a level, Level_3 would become Level_2; as it does not, Level_3 needs
  // the link's name and the call fails.
  fs::create_symlink(dir_.Path() / "target.txt", dir_.Path() / "Level_1.json");
  EXPECT_FALSE(RenameLevels(dir_.Path()));
  EXPECT_TRUE(fs::is_symlink(dir_.Path() / "Level_1.json"));
  EXPECT_EQ(Content("Level_3.json"), "Level_3.json");
}

TEST_F(LevelRenamerTest, ARunKilledAtAnyStepIsCompletedByTheNext) {
  // The plan the run writes first, and its six steps: old to temporary names, then temporary to new.
  const std::vector<std::array<std::string, 3>> plan = {
      {"Level_0b.json", ".renumber-1-Level_0b.json.tmp", "Level_1.json"},
      {"Level_1.json", ".renumber-2-Level_1.json.tmp", "Level_2.json"},
      {"Level_10.json", ".renumber-4-Level_10.json.tmp", "Level_4.json"}};
  // Zero to six renames, so both ends are covered: a plan with nothing moved yet, and everything
  // moved but the plan still there.
  for (std::size_t killedAfter = 0; killedAfter <= 2 * plan.size(); ++killedAfter) {
    SCOPED_TRACE("killed after " + std::to_string(killedAfter) + " renames");
    for (const auto& entry : fs::directory_iterator(dir_.Path())) fs::remove_all(entry.path());
    for (const char* name :
         {"Level_0.json", "Level_0b.json", "Level_1.json", "Level_10.json", "Level_3.json"}) {
      Write(name);
    }
    // The pass the run had written down when it was killed.
    std::ofstream planFile(dir_.Path() / std::string(kRenumberPlanName));
    // After exactly three renames the plan still says pass 1: the first pass is finished but the
    // second not yet written down.
    planFile << "{\"pass\": " << (killedAfter > plan.size() ? 2 : 1) << ", \"moves\": [";
    for (std::size_t i = 0; i < plan.size(); ++i)
      planFile << (i ? "," : "") << "[\"" << plan[i][0] << "\",\"" << plan[i][1] << "\",\"" << plan[i][2]
               << "\"]";
    planFile << "]}";
    planFile.close();
    for (std::size_t step = 0; step < killedAfter; ++step) {
      const auto& move = plan[step % plan.size()];
      const bool second = step >= plan.size();
      // Step 4 is in the second pass and takes move 4 % 3 = 1, from .renumber-2-Level_1.json.tmp
      // to Level_2.json.
      fs::rename(dir_.Path() / (second ? move[1] : move[0]), dir_.Path() / (second ? move[2] : move[1]));
    }
    bool resumed = false;
    const Result<std::vector<LevelRename>> renamed = RenameLevels(dir_.Path(), &resumed);
    ASSERT_TRUE(renamed) << renamed.GetError().message;
    EXPECT_TRUE(resumed);
    EXPECT_EQ(Names(), (std::set<std::string>{"Level_0.json", "Level_1.json", "Level_2.json", "Level_3.json",
                                              "Level_4.json"}));
    EXPECT_EQ(Content("Level_1.json"), "Level_0b.json");
    EXPECT_EQ(Content("Level_2.json"), "Level_1.json");
    EXPECT_EQ(Content("Level_4.json"), "Level_10.json");
  }
}

TEST_F(LevelRenamerTest, ATemporaryNameWithoutItsPlanIsNotReportedAsSuccess) {
  Write("Level_0.json");
  // Level_0.json alone would need no renaming, so only this leftover can cause the error.
  Write(".renumber-1-Level_7.json.tmp");
  const std::set<std::string> before = Names();
  const Result<std::vector<LevelRename>> renamed = RenameLevels(dir_.Path());
  ASSERT_FALSE(renamed);
  EXPECT_NE(renamed.GetError().message.find("interrupted renumbering whose plan is gone"), std::string::npos)
      << renamed.GetError().message;
  EXPECT_EQ(Names(), before);
}

TEST_F(LevelRenamerTest, AMissingFolderIsAnError) {
  EXPECT_FALSE(RenameLevels(dir_.Path() / "absent"));
}

}  // namespace
}  // namespace lancer::content
