// Stored solutions: written and read back as game scenarios, refused when malformed, replayed from the
// app's start to a win (or not), and verified level by level in child processes.

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "tool_levels.h"
#include "tools/level_verifier.h"
#include "tools/solution_file.h"

namespace lancer::tools {
namespace {

namespace fs = std::filesystem;

void WriteSolution(const fs::path& folder, int level, const SolutionScenario& scenario) {
  fs::create_directories(folder);
  std::ofstream(SolutionPath(folder, level)) << SolutionJson(scenario).dump(2);
}

TEST(SolutionFile, WritesAGameScenarioAndReadsItBack) {
  lancer::testing::TempDir dir;
  const SolutionScenario written{7, {{4.5, {12.25, 0.2}}, {12, {-30, 0}}}, 24};
  WriteSolution(dir.Path(), 7, written);
  const nlohmann::json json = nlohmann::json::parse(std::ifstream(SolutionPath(dir.Path(), 7)));
  EXPECT_EQ(json["startLevel"], 7);
  EXPECT_EQ(json["steps"][0]["swing"]["angle"], 12.25);
  EXPECT_EQ(json["steps"][1]["at"], 12);

  std::string error;
  const std::optional<SolutionScenario> read = ReadSolution(SolutionPath(dir.Path(), 7), error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->startLevel, 7);
  EXPECT_EQ(read->end, 24);
  ASSERT_EQ(read->swings.size(), 2u);
  EXPECT_EQ(read->swings[0].at, 4.5);
  EXPECT_EQ(read->swings[0].swing.angle, 12.25);
  EXPECT_EQ(read->swings[0].swing.hold, 0.2);
  EXPECT_EQ(read->swings[1].swing.angle, -30);
}

TEST(SolutionFile, RefusesWhatIsNotASolution) {
  lancer::testing::TempDir dir;
  struct Case {
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {"[1, 2]", "not a JSON object"},
      {R"({"steps": []})", "startLevel"},
      {R"({"startLevel": 0})", "steps"},
      {R"({"startLevel": 0, "steps": [{"at": 1, "pointer": "down"}]})", "steps[0]"},
      {R"({"startLevel": 0, "steps": [{"at": 5, "swing": {"angle": 1}}, {"at": 2, "swing": {"angle": 2}}]})",
       "out of time order"},
  };
  for (const Case& c : cases) {
    std::ofstream(dir.Path() / "s.json") << c.text;
    std::string error;
    EXPECT_FALSE(ReadSolution(dir.Path() / "s.json", error)) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(ReadSolution(dir.Path() / "missing.json", error));
}

TEST(SolutionReplay, TimedShotsWinFromTheAppsStartAndAMissOrALateSwingDoesNot) {
  testing::ToolLevels levels;
  const std::optional<SolutionScenario> timed = TimeSolution(0, {{0.0, 0.2}}, levels.Path());
  ASSERT_TRUE(timed);
  ASSERT_EQ(timed->swings.size(), 1u);
  EXPECT_GT(timed->swings[0].at, 0.5) << "the splash comes first";
  EXPECT_GT(timed->end, timed->swings[0].at);
  const ReplayResult won = ReplaySolution(*timed, levels.Path());
  EXPECT_TRUE(won.won) << won.problem;
  ASSERT_EQ(won.angles.size(), 1u);
  EXPECT_NEAR(won.angles[0], 0.0, kSwingTolerance);

  SolutionScenario missed = *timed;
  missed.swings[0].swing.angle = 4;
  EXPECT_FALSE(ReplaySolution(missed, levels.Path()).won);

  SolutionScenario early = *timed;
  early.swings[0].at = 0.1;  // before the gameplay scene exists
  const ReplayResult refused = ReplaySolution(early, levels.Path());
  EXPECT_FALSE(refused.won);
  EXPECT_NE(refused.problem.find("swing 1"), std::string::npos) << refused.problem;
}

TEST(LevelVerifier, NamesEveryLevelThatDoesNotWinInTheOrderAsked) {
  testing::ToolLevels levels;
  levels.Write(2, testing::BoxLevel(1, std::string(testing::kShaftWalls) + R"(
    {"kind": "enemy", "x": 0, "y": 5},)"));
  const fs::path solutions = levels.Path() / "solutions";
  const std::optional<SolutionScenario> timed = TimeSolution(0, {{0.0, 0.2}}, levels.Path());
  ASSERT_TRUE(timed);
  WriteSolution(solutions, 0, *timed);
  SolutionScenario wrongLevel = *timed;  // level 1's file starting level 0
  WriteSolution(solutions, 1, wrongLevel);
  SolutionScenario missed = *timed;
  missed.startLevel = 2;
  missed.swings[0].swing.angle = -4;
  WriteSolution(solutions, 2, missed);

  std::vector<int> finished;
  const std::vector<LevelVerdict> verdicts =
      VerifyLevels({2, 0, 1, 5}, levels.Path(), solutions, 3, [&](const LevelVerdict& verdict, int done) {
        finished.push_back(verdict.level);
        EXPECT_EQ(done, static_cast<int>(finished.size()));
      });
  ASSERT_EQ(verdicts.size(), 4u);
  EXPECT_EQ(finished.size(), 4u);
  EXPECT_EQ(verdicts[0].level, 2);
  EXPECT_FALSE(verdicts[0].won);
  EXPECT_NE(verdicts[0].problem.find("no longer wins"), std::string::npos) << verdicts[0].problem;
  EXPECT_EQ(verdicts[1].level, 0);
  EXPECT_TRUE(verdicts[1].won) << verdicts[1].problem;
  EXPECT_FALSE(verdicts[2].won);
  EXPECT_NE(verdicts[2].problem.find("starts level 0"), std::string::npos) << verdicts[2].problem;
  EXPECT_FALSE(verdicts[3].won);
  EXPECT_NE(verdicts[3].problem.find("no solution"), std::string::npos) << verdicts[3].problem;
}

}  // namespace
}  // namespace lancer::tools
