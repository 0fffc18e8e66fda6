// Stored solutions: game scenarios of swing steps, replayed through the scenario runner to a win (or
// not), and verified level by level in child processes.

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "sim/scenario.h"
#include "tool_levels.h"
#include "tools/level_verifier.h"
#include "tools/solution_file.h"

namespace lancer::tools {
namespace {

namespace fs = std::filesystem;

// The file name comes from `level`, not from the scenario's own start level, so a test can store a
// mismatched pair. The temporary stream closes at the end of its statement, which leaves the whole
// file on disk before anyone reads it.
void WriteSolution(const fs::path& folder, int level, const SolutionScenario& scenario) {
  fs::create_directories(folder);
  std::ofstream(SolutionPath(folder, level)) << SolutionJson(scenario).dump(2);
}

TEST(SolutionFile, IsAGameScenarioOfSwingSteps) {
  // Start level 7, then each swing as its time and {angle, hold}, then the end time 24. The
  // negative angle and the zero hold of the second swing go through the JSON too.
  const SolutionScenario written{7, {{4.5, {12.25, 0.2}}, {12, {-30, 0}}}, 24};
  const sim::ScenarioRead read = sim::ReadScenario(SolutionJson(written).dump(), {});
  ASSERT_TRUE(read.scenario) << (read.issues.empty() ? "" : read.issues[0].ToString());
  EXPECT_EQ(read.scenario->startLevel, 7);
  EXPECT_EQ(read.scenario->end, 24);
  ASSERT_EQ(read.scenario->realSteps.size(), 2u);
  const sim::Step& first = read.scenario->realSteps[0];
  EXPECT_EQ(first.kind, sim::Step::Kind::kSwing);
  // Exact comparison is fine here: the JSON library prints doubles with enough digits to read back
  // the same value, even for 0.2.
  EXPECT_EQ(first.at, 4.5);
  EXPECT_EQ(first.swingAngle, 12.25);
  EXPECT_EQ(first.swingHold, 0.2);
  EXPECT_EQ(read.scenario->realSteps[1].swingAngle, -30);
  EXPECT_EQ(SolutionPath("solutions", 7), fs::path("solutions") / "Level_7.json");
}

TEST(SolutionReplay, TimedShotsWinThroughTheScenarioRunnerAndAMissOrAnEarlySwingDoesNot) {
  testing::ToolLevels levels;
  const std::optional<SolutionScenario> timed = TimeSolution(0, {{0.0, 0.2}}, levels.Path());
  ASSERT_TRUE(timed);
  ASSERT_EQ(timed->swings.size(), 1u);
  EXPECT_GT(timed->swings[0].at, 0.5) << "the splash comes first";
  EXPECT_GT(timed->end, timed->swings[0].at);
  const ReplayResult won = ReplaySolution(SolutionJson(*timed).dump(), levels.Path());
  EXPECT_TRUE(won.won) << won.problem;
  EXPECT_EQ(won.envelope, "");
  ASSERT_EQ(won.angles.size(), 1u);
  EXPECT_NEAR(won.angles[0], 0.0, kSwingTolerance);

  // Each variant copies the winning scenario and changes one field, so a lost replay can only come
  // from that field. The shaft lets a swing reach 4 degrees, so this one is a real shot that
  // misses rather than a blocked swing.
  SolutionScenario missed = *timed;
  missed.swings[0].swing.angle = 4;
  EXPECT_FALSE(ReplaySolution(SolutionJson(missed).dump(), levels.Path()).won);

  SolutionScenario early = *timed;
  early.swings[0].at = 0.1;  // before the gameplay scene exists: the runner refuses the swing
  EXPECT_FALSE(ReplaySolution(SolutionJson(early).dump(), levels.Path()).won);

  // The swing is a bare number instead of an object. The check looks only for the step's place in
  // the message, leaving the wording free to change.
  const ReplayResult unreadable =
      ReplaySolution(R"({"startLevel": 0, "end": 5, "steps": [{"swing": 3}]})", levels.Path());
  EXPECT_FALSE(unreadable.won);
  EXPECT_NE(unreadable.problem.find("steps[0]"), std::string::npos) << unreadable.problem;
  const ReplayResult noLevel = ReplaySolution(R"({"end": 5})", levels.Path());
  EXPECT_NE(noLevel.problem.find("startLevel"), std::string::npos) << noLevel.problem;
}

TEST(FingerEnvelope, ARecordedReleaseKeepsItOrSaysHowItBrokeIt) {
  // Builds a release record from the two values the cases vary. The box reads left, top, right,
  // bottom: on the 1080 wide screen below, 1090 as third number is off the right, and -2 as second
  // is off the top.
  const auto release = [](double speed, nlohmann::json box) {
    return nlohmann::json{{"angle", 10}, {"finger", {{"maxSpeed", speed}, {"box", box}, {"path", 300}}}};
  };
  struct Case {
    const char* name;
    nlohmann::json release;
    const char* breach;  // a part of the message; "" when kept
  };
  // A speed of 1200 is still kept and 1250 is not.
  const Case cases[] = {
      {"kept", release(1200, {24, 900, 700, 960}), ""},
      {"too fast", release(1250, {24, 900, 700, 960}), "1250"},
      {"off the right", release(900, {400, 900, 1090, 960}), "left the screen"},
      {"off the top", release(900, {400, -2, 700, 960}), "left the screen"},
      {"lifted at the edge",
       [&] {
         // Speed and box are those of a kept release, so only the reason can cause the breach.
         nlohmann::json r = release(900, {24, 900, 700, 960});
         r["reason"] = "the finger reached the screen's edge";
         return r;
       }(),
       "edge"},
      {"no finger", nlohmann::json{{"angle", 10}}, "no finger"},
  };
  for (const Case& c : cases) {
    const std::string breach = EnvelopeBreach(c.release, {1080, 1920});
    // The kept case needs its own branch: searching for an empty string succeeds in every message,
    // so `find` would pass even on a breach.
    if (std::string(c.breach).empty()) {
      EXPECT_EQ(breach, "") << c.name;
    } else {
      EXPECT_NE(breach.find(c.breach), std::string::npos) << c.name << ": " << breach;
    }
  }
}

TEST(LevelVerifier, NamesEveryLevelThatDoesNotWinInTheOrderAsked) {
  testing::ToolLevels levels;
  // Same layout as level 0, so the level can be won and only the changed angle loses it. The added
  // text must end in a comma, because BoxLevel puts more objects after it.
  levels.Write(2, testing::BoxLevel(1, std::string(testing::kShaftWalls) + R"(
    {"kind": "enemy", "x": 0, "y": 5},)"));
  const fs::path solutions = levels.Path() / "solutions";
  const std::optional<SolutionScenario> timed = TimeSolution(0, {{0.0, 0.2}}, levels.Path());
  ASSERT_TRUE(timed);
  WriteSolution(solutions, 0, *timed);
  SolutionScenario wrongLevel = *timed;  // level 1's file starting level 0
  WriteSolution(solutions, 1, wrongLevel);
  SolutionScenario missed = *timed;
  // Without this the file would start level 0 and fail for that reason, as level 1's does, and
  // never show a replay that loses.
  missed.startLevel = 2;
  missed.swings[0].swing.angle = -4;
  WriteSolution(solutions, 2, missed);

  std::vector<int> finished;
  // Level 5 has neither a level file nor a solution. The callback pushes before it compares, so
  // `done` must count 1, 2, 3, 4, whichever level finishes first; only the returned verdicts are
  // held to the order asked.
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
