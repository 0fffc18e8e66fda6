// The search: runs of angles, the sweep of the open angles with its share of progress, and a solution
// for a level that one shot wins (none for a level no shot wins).

#include <gtest/gtest.h>

#include <cmath>

#include "tool_levels.h"
#include "tools/level_solver.h"

namespace lancer::tools {
namespace {

std::vector<SweptAngle> Angles(std::initializer_list<std::pair<double, int>> killsAt) {
  std::vector<SweptAngle> angles;
  for (const auto& [angle, kills] : killsAt) angles.push_back({angle, kills, false, false});
  return angles;
}

TEST(RunMiddles, WidestRunFirstAndGapsSplitRuns) {
  const auto kills = [](const SweptAngle& a) { return a.kills > 0; };
  struct Case {
    const char* name;
    std::vector<SweptAngle> angles;
    std::vector<double> middles;
  };
  const Case cases[] = {
      {"none", Angles({{0, 0}, {0.5, 0}}), {}},
      {"one run of three", Angles({{0, 0}, {0.5, 1}, {1, 1}, {1.5, 1}}), {1}},
      {"even run takes the lower middle", Angles({{0, 1}, {0.5, 1}, {1, 1}, {1.5, 1}}), {0.5}},
      {"wider run first", Angles({{0, 1}, {0.5, 0}, {1, 1}, {1.5, 1}, {2, 1}}), {1.5, 0}},
      // Angles beside each other in the list but not a step apart (a blocked stretch) are two runs.
      {"missing angle splits", Angles({{0, 1}, {0.5, 1}, {3, 1}}), {0, 3}},
  };
  for (const Case& c : cases) EXPECT_EQ(RunMiddles(c.angles, 0.5, kills), c.middles) << c.name;
  // A run's window is its count of angles times the step.
  const std::vector<AngleRun> runs = Runs(Angles({{0, 1}, {0.5, 0}, {1, 1}, {1.5, 1}, {2, 1}}), 0.5, kills);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_DOUBLE_EQ(runs[0].window, 1.5);
  EXPECT_DOUBLE_EQ(runs[1].window, 0.5);
}

TEST(ShotHardness, NarrowWindowsAndLongTurnsAreHarder) {
  EXPECT_DOUBLE_EQ(ShotHardness(5, 2), 2);
  EXPECT_GT(ShotHardness(1, 2), ShotHardness(5, 2));
  EXPECT_GT(ShotHardness(5, 4), ShotHardness(5, 2));
  EXPECT_DOUBLE_EQ(SteerSeconds(170, -175), 1) << "the short way round";
}

TEST(LevelSolver, SweepsTheOpenAnglesAndSolvesAOneShotLevel) {
  testing::ToolLevels levels;
  SolveOptions options;
  options.step = 1.5;  // a coarser sweep than the tool's keeps the test short
  LevelSolver solver(levels.Path(), 0, options);
  const Solution solution = solver.Solve();
  ASSERT_TRUE(solution.solved);
  ASSERT_EQ(solution.shots.size(), 1u);
  ASSERT_EQ(solution.sweeps.size(), 1u);
  const ShotSweep& sweep = solution.sweeps[0];
  // The shaft leaves some degrees open both ways, swept a step apart without a gap.
  ASSERT_GT(sweep.angles.size(), 8u);
  EXPECT_LT(sweep.angles.front().angle, -2);
  EXPECT_GT(sweep.angles.back().angle, 2);
  for (std::size_t i = 1; i < sweep.angles.size(); ++i)
    EXPECT_NEAR(sweep.angles[i].angle - sweep.angles[i - 1].angle, options.step, 1e-9);
  // The enemy straight above is hit near 0 and missed at the edges, so the share lies strictly between.
  EXPECT_GT(sweep.Progressing(), 0);
  EXPECT_LT(sweep.Progressing(), static_cast<int>(sweep.angles.size()));
  EXPECT_DOUBLE_EQ(sweep.ProgressShare(), double(sweep.Progressing()) / double(sweep.angles.size()));
  EXPECT_LT(std::abs(solution.shots[0].angle), 2.0);
  // One enemy, one run of winning angles: the shot's window is all of them.
  ASSERT_EQ(solution.windows.size(), 1u);
  EXPECT_DOUBLE_EQ(solution.windows[0], sweep.Progressing() * options.step);
  EXPECT_EQ(solution.games, solver.Games());
  EXPECT_GT(solution.games, static_cast<int>(sweep.angles.size()));
}

TEST(LevelSolver, ALevelNoOpenAngleWinsIsNotSolved) {
  testing::ToolLevels levels;
  SolveOptions options;
  options.maxShots = 1;
  options.step = 3;
  const Solution solution = LevelSolver(levels.Path(), 1, options).Solve();
  EXPECT_FALSE(solution.solved);
}

}  // namespace
}  // namespace lancer::tools
