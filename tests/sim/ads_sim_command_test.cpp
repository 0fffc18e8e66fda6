#include "ads_sim_command.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/temp_dir.h"

namespace lancer::cli {
namespace {

TEST(AdsSimCommand, AnUnreadableScenarioExitsWith2AndSaysWhere) {
  testing::TempDir dir;
  const std::filesystem::path file = dir.Path() / "broken.json";
  std::ofstream(file)
      << "{\n  \"end\": 10,\n  \"steps\": [{\"at\": 1, \"call\": \"NoSuchPlacement_Ad\"}]\n}\n";
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunAdsSim({file.string(), "", std::nullopt}, out, err), 2);
  EXPECT_NE(err.str().find("line 3, column"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("steps[0].call: unknown operation \"NoSuchPlacement_Ad\""), std::string::npos)
      << err.str();
  EXPECT_TRUE(out.str().empty());
}

TEST(AdsSimCommand, WritesTheTraceAndFinalStateAndPrintsTheSummary) {
  testing::TempDir dir;
  const std::filesystem::path scenario = dir.Path() / "short.json";
  std::ofstream(scenario) << R"({"name": "Short", "end": 3,
      "steps": [{"at": 2, "call": "Show_GamePlay_Banner_Ad"}, {"at": 2.5, "call": "LogLevelStart", "args": [1]}]})";
  const std::filesystem::path out = dir.Path() / "out";
  std::ostringstream summary;
  std::ostringstream err;
  ASSERT_EQ(RunAdsSim({scenario.string(), out.string(), 5}, summary, err), 0) << err.str();
  EXPECT_NE(summary.str().find("Scenario: Short"), std::string::npos) << summary.str();
  EXPECT_NE(summary.str().find("Analytics reports:"), std::string::npos) << summary.str();

  std::ifstream trace(out / "trace.jsonl");
  std::string line;
  std::size_t lines = 0;
  double lastReal = 0;
  while (std::getline(trace, line)) {
    const nlohmann::json event = nlohmann::json::parse(line);
    for (const char* key : {"game", "real", "frame", "launch", "source", "kind", "fields"})
      ASSERT_TRUE(event.contains(key)) << key << " missing in " << line;
    EXPECT_GE(event["real"].get<double>(), lastReal) << line;
    lastReal = event["real"].get<double>();
    ++lines;
  }
  EXPECT_GT(lines, 10u);
  std::ifstream finalFile(out / "final.json");
  const nlohmann::json final = nlohmann::json::parse(finalFile);
  EXPECT_EQ(final["seed"], 5);
  EXPECT_EQ(final["counts"]["scenario.step"], 2);
  EXPECT_TRUE(final["state"]["hub"].is_object());
  EXPECT_TRUE(std::filesystem::exists(out / "store" / "prefs.sqlite"));
}

}  // namespace
}  // namespace lancer::cli
