// `lancer sim` and `lancer ads-sim` on a scenario that plays the game.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "command_line.h"
#include "support/temp_dir.h"

namespace lancer::cli {
namespace {

// The same scenario goes through both commands: the refusal must exit with 2 and point to the
// other command, the real run must exit with 0.
TEST(SimCommand, PlaysTheGameWhereAdsSimRefuses) {
  testing::TempDir dir;
  const std::string scenario = std::string(LANCER_SCENARIOS_DIR) + "/game_win_level_0.json";
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunCommandLine({"ads-sim", scenario}, "test", out, err, {}), 2);
  EXPECT_NE(err.str().find("lancer sim"), std::string::npos) << err.str();

  const std::filesystem::path folder = dir.Path() / "run";
  std::ostringstream summary;
  // The err stream is shared with the refused run, so a failure message here begins with that
  // earlier refusal.
  ASSERT_EQ(
      RunCommandLine({"sim", scenario, "--out", folder.string(), "--seed", "3"}, "test", summary, err, {}), 0)
      << err.str();
  // In the summary text checked below, the 0 after "Levels won" is a level's index, not a count.
  EXPECT_NE(summary.str().find("Scenario: game_win_level_0"), std::string::npos) << summary.str();
  // The summary says how the level went, and names the files by clean paths even for "run/".
  EXPECT_NE(summary.str().find("Levels won: 0; lost: none; at the end: level 1, playing"), std::string::npos)
      << summary.str();
  // Joining a file name to this folder with another slash would print "again//", which the search
  // below catches.
  std::ostringstream slashed;
  ASSERT_EQ(RunCommandLine({"sim", scenario, "--out", (dir.Path() / "again").string() + "/"}, "test", slashed,
                           err, {}),
            0);
  EXPECT_EQ(slashed.str().find("//"), std::string::npos) << slashed.str();
  std::ifstream finalFile(folder / "final.json");
  const nlohmann::json final = nlohmann::json::parse(finalFile);
  // The seed was passed as text and must come back as a number.
  EXPECT_EQ(final["seed"], 3);
  EXPECT_EQ(final["game"]["levelWon"], true);
  std::ifstream trace(folder / "trace.jsonl");
  std::string line;
  bool won = false;
  // This matches raw text, so it depends on kind directly following source, without spaces.
  while (std::getline(trace, line))
    won = won || line.find("\"source\":\"level\",\"kind\":\"won\"") != std::string::npos;
  EXPECT_TRUE(won);
}

}  // namespace
}  // namespace lancer::cli
