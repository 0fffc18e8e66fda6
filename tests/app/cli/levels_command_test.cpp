/*
 * Drives the `levels` subcommands (check, renumber, solve, verify, chart) on small level files
 * written to a scratch folder, and checks exit codes, printed text and the files left behind. The
 * fixture's `Run` parses and executes one command line and keeps its output for the assertions
 * that follow. Several tests run commands in sequence on the same folder, so a later step depends
 * on the files an earlier one wrote. The last test stands apart and compares the generated kinds
 * table with the format document.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "levels_command.h"
#include "support/temp_dir.h"

namespace lancer::cli {
namespace {

namespace fs = std::filesystem;

class LevelsCommand : public ::testing::Test {
 protected:
  // Parses a command line as `lancer` would and runs it.
  int Run(std::vector<std::string> args) {
    // A new parser and request for each run, so no option carries over from an earlier command
    // line. `levels` refers into `app`, which therefore has to outlive the `RunLevels` call.
    CLI::App app;
    LevelsRequest request;
    CLI::App& levels = AddLevelsCommand(app, request);
    std::reverse(args.begin(), args.end());
    app.parse(args);
    // Emptied on each run: assertions see the output of the latest command only, so check it
    // before calling `Run` again.
    out_.str("");
    err_.str("");
    return RunLevels(levels, request, out_, err_);
  }
  // Writes a file under the scratch folder and returns its full path. `name` may hold subfolders,
  // but they must exist already, since a file stream creates none. The temporary stream closes at
  // the end of its statement, so the file is complete when the path is returned.
  std::string Write(const std::string& name, const std::string& text) {
    const fs::path path = dir_.Path() / name;
    std::ofstream(path) << text;
    return path.string();
  }

  testing::TempDir dir_;
  std::ostringstream out_;
  std::ostringstream err_;
};

// One enemy and a counter of 1, so the check has nothing to report.
constexpr const char* kClean = R"({"EnemyCounter": 1, "objects": [
  {"kind": "spawn", "x": 0, "y": -7.5}, {"kind": "enemy", "x": 0, "y": 5},
  {"kind": "wall", "x": 0, "y": -9, "size": [10, 1]}]})";
// Differs from `kClean` only in its counter: 2 is asked for while one enemy stands in the level,
// which gives exactly one warning.
constexpr const char* kWarned = R"({"EnemyCounter": 2, "objects": [
  {"kind": "spawn", "x": 0, "y": -7.5}, {"kind": "enemy", "x": 0, "y": 5},
  {"kind": "wall", "x": 0, "y": -9, "size": [10, 1]}]})";

TEST_F(LevelsCommand, CheckExitsByTheWorstFile) {
  const std::string clean = Write("Level_0.json", kClean);
  const std::string warned = Write("Level_1.json", kWarned);
  // The object is never closed, so the text does not parse as JSON.
  const std::string broken = Write("Level_2.json", "{\"EnemyCounter\": 1,");
  EXPECT_EQ(Run({"levels", "check", clean}), 0);
  EXPECT_EQ(out_.str(), "levels check: 1 file, 1 clean; 0 errors, 0 warnings\n");
  EXPECT_EQ(Run({"levels", "check", clean, warned}), 1);
  // Line and column count from 1: the key's opening quote follows the brace, hence 1:2.
  EXPECT_NE(out_.str().find(warned + ":1:2: warning: key \"EnemyCounter\": EnemyCounter is 2 but 1 deaths"),
            std::string::npos)
      << out_.str();
  EXPECT_NE(out_.str().find(warned + ": problems (0 errors, 1 warning)"), std::string::npos);
  EXPECT_EQ(out_.str().find(clean + ":"), std::string::npos) << "a clean file has no line of its own";
  EXPECT_NE(out_.str().find("levels check: 2 files, 1 clean; 0 errors, 1 warning\n"), std::string::npos)
      << out_.str();
  // The broken file comes first and the merely warned one last, so an exit code taken from the
  // last file would give 1 instead of 2.
  EXPECT_EQ(Run({"levels", "check", broken, warned}), 2);
  EXPECT_EQ(Run({"levels", "check", (dir_.Path() / "absent.json").string()}), 2);
}

TEST_F(LevelsCommand, CheckOfAFolderCoversItsLevelFilesInOrderAsJson) {
  // Written in reverse, so that the order in the report cannot come from the order of creation.
  Write("Level_1.json", kWarned);
  Write("Level_0.json", kClean);
  Write("readme.txt", "not a level");
  EXPECT_EQ(Run({"levels", "check", "--json", dir_.Path().string()}), 1);
  const nlohmann::json report = nlohmann::json::parse(out_.str());
  EXPECT_EQ(report["status"], "problems");
  // Two entries for three files: the text file is passed over, not reported as a broken level.
  ASSERT_EQ(report["files"].size(), 2u);
  EXPECT_EQ(fs::path(report["files"][0]["file"].get<std::string>()).filename(), "Level_0.json");
  EXPECT_EQ(report["files"][0]["status"], "clean");
  const nlohmann::json& issue = report["files"][1]["issues"][0];
  EXPECT_EQ(issue["severity"], "warning");
  EXPECT_EQ(issue["key"], "EnemyCounter");
  EXPECT_EQ(issue["line"], 1);
  EXPECT_EQ(issue["column"], 2);
}

TEST_F(LevelsCommand, CheckOfAFolderWarnsOfLevelsTheGameWouldNotFind) {
  Write("Level_0.json", kClean);
  Write("Level_2.json", kClean);  // Level_1 is missing
  EXPECT_EQ(Run({"levels", "check", dir_.Path().string()}), 1);
  EXPECT_NE(
      out_.str().find("Level_2.json: warning: level 1 of its folder, but not named Level_1.json, so the game "
                      "does not find it"),
      std::string::npos)
      << out_.str();
  EXPECT_EQ(Run({"levels", "check", (dir_.Path() / "Level_2.json").string()}), 0);  // alone it is fine
}

TEST_F(LevelsCommand, CheckWithoutFilesChecksTheShippedLevels) {
  // The working directory belongs to the whole process, so it is put back straight after the run,
  // before later tests can depend on it.
  const fs::path before = fs::current_path();
  fs::current_path(LANCER_SOURCE_DIR);
  const int status = Run({"levels", "check"});
  fs::current_path(before);
  EXPECT_EQ(status, 0) << out_.str();
  EXPECT_NE(out_.str().find(" clean; 0 errors, 0 warnings\n"), std::string::npos) << out_.str();
  EXPECT_EQ(out_.str().find("Level_"), std::string::npos) << "no line for a clean level: " << out_.str();
}

TEST_F(LevelsCommand, RenumberPrintsItsRenamesAndTheEditorMessage) {
  // Numbers 0 and 4 leave a gap: the first file keeps its name and the second moves down to 1.
  Write("Level_0.json", kClean);
  Write("Level_4.json", kClean);
  EXPECT_EQ(Run({"levels", "renumber", dir_.Path().string()}), 0);
  EXPECT_EQ(out_.str(), "Level_4.json -> Level_1.json\n✅ Levels renamed successfully in Editor!\n");
  EXPECT_TRUE(fs::exists(dir_.Path() / "Level_1.json"));

  // The folder now holds levels 0 and 1, so level 7 would have to become Level_2.json, a name this
  // directory occupies. The command must then leave every file alone and print no success message.
  fs::create_directory(dir_.Path() / "Level_2.json");
  Write("Level_7.json", kClean);
  EXPECT_EQ(Run({"levels", "renumber", dir_.Path().string()}), 1);
  EXPECT_EQ(out_.str(), "");
  EXPECT_NE(err_.str().find("nothing renamed"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir_.Path() / "Level_7.json"));
}

// The lancer stands in a slot between walls that leaves only a few degrees of swing, and one enemy
// stands straight above it: a short sweep and a one-shot win.
constexpr const char* kSlot = R"({"EnemyCounter": 1, "objects": [
  {"kind": "spawn", "x": 0, "y": -7.5}, {"kind": "enemy", "x": 0, "y": 4},
  {"kind": "wall", "x": -0.95, "y": -7.5, "size": [0.5, 2]}, {"kind": "wall", "x": 0.95, "y": -7.5, "size": [0.5, 2]},
  {"kind": "wall", "x": 0, "y": -9, "size": [10, 1]}, {"kind": "wall", "x": 0, "y": 10, "size": [10, 1]},
  {"kind": "wall", "x": -5.5, "y": 0.5, "size": [1, 20]}, {"kind": "wall", "x": 5.5, "y": 0.5, "size": [1, 20]}]})";

TEST_F(LevelsCommand, SolveWritesASolutionThatVerifyReplaysAndABrokenLevelIsNamed) {
  // Both levels are the same, but only level 0 gets solved; level 1 stays without a solution for
  // the verify runs further down.
  Write("Level_0.json", kSlot);
  Write("Level_1.json", kSlot);
  const std::string levels = dir_.Path().string();
  ASSERT_EQ(Run({"levels", "solve", "0", "--levels", levels, "--shots", "1"}), 0) << out_.str() << err_.str();
  EXPECT_NE(out_.str().find("solved in 1 shot(s)"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("swept angles make progress"), std::string::npos) << out_.str();
  // No separate place is given for solutions, so they land in a subfolder of the levels folder.
  const fs::path solution = dir_.Path() / "solutions" / "Level_0.json";
  ASSERT_TRUE(fs::exists(solution));
  const nlohmann::json scenario = nlohmann::json::parse(std::ifstream(solution));
  EXPECT_EQ(scenario["startLevel"], 0);
  ASSERT_EQ(scenario["steps"].size(), 1u);
  EXPECT_TRUE(scenario["steps"][0]["swing"].contains("angle"));
  // The solver's measure is stored beside it, as printed.
  const nlohmann::json report =
      nlohmann::json::parse(std::ifstream(dir_.Path() / "solutions" / "reports" / "Level_0.json"));
  ASSERT_EQ(report["shots"].size(), 1u);
  const std::string printed =
      fmt::format("{} of {} swept angles", report["shots"][0]["progressing"].get<int>(),
                  report["shots"][0]["swept"].get<int>());
  EXPECT_NE(out_.str().find(printed), std::string::npos) << out_.str();
  // Compared exactly: the report and the scenario must store the same angle, without one of them
  // rounding it.
  EXPECT_EQ(report["shots"][0]["angle"], scenario["steps"][0]["swing"]["angle"]);

  // Naming level 0 limits the run to it, hence "1 of 1" although the folder holds two levels.
  EXPECT_EQ(Run({"levels", "verify", "0", "--levels", levels, "--jobs", "2"}), 0) << out_.str();
  EXPECT_NE(out_.str().find("1 of 1 levels win"), std::string::npos) << out_.str();

  // The enemy moved out of the shot's way: the level no longer wins; level 1 has no solution at all.
  std::string moved = kSlot;
  const std::string above = R"("x": 0, "y": 4)";
  // Only the enemy has this pair of coordinates, so nothing else moves. Should the text of `kSlot`
  // change so that the pair is not found, `replace` throws. The stored solution is left as it was
  // and still aims at the old spot.
  moved.replace(moved.find(above), above.size(), R"("x": -4, "y": 4)");
  Write("Level_0.json", moved);
  EXPECT_EQ(Run({"levels", "verify", "--levels", levels}), 1);
  EXPECT_NE(out_.str().find("Level 0 no longer wins: the solution no longer wins"), std::string::npos)
      << out_.str();
  EXPECT_NE(out_.str().find("Level 1 no longer wins: no solution"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("0 of 2 levels win"), std::string::npos) << out_.str();

  // A level the folder does not hold is refused, not reported as broken.
  EXPECT_EQ(Run({"levels", "verify", "5", "--levels", levels}), 2);
  EXPECT_NE(err_.str().find("there is no level 5"), std::string::npos) << err_.str();
  EXPECT_EQ(out_.str().find("Level 5 no longer wins"), std::string::npos) << out_.str();
}

TEST_F(LevelsCommand, ChartDrawsTheReportsOfTheFolder) {
  Write("Level_0.json", kSlot);
  Write("Level_1.json", kSlot);
  fs::create_directories(dir_.Path() / "solutions" / "reports");
  // The shot leaves out "start", "window" and "steer", yet the report still counts: only level 1
  // is listed as being without one.
  Write("solutions/reports/Level_0.json",
        R"({"level": 0, "shots": [{"angle": 3, "progressing": 5, "swept": 20}]})");
  const std::string png = (dir_.Path() / "chart.png").string();
  ASSERT_EQ(Run({"levels", "chart", "--levels", dir_.Path().string(), "--out", png}), 0) << err_.str();
  EXPECT_NE(out_.str().find("2 levels, 1 without a report"), std::string::npos) << out_.str();
  // Read as binary so that the line ends inside the eight-byte PNG signature arrive unchanged.
  std::ifstream file(png, std::ios::binary);
  std::string magic(8, '\0');
  file.read(magic.data(), 8);
  EXPECT_EQ(magic, "\x89PNG\r\n\x1a\n");
  // The command does not create the missing output folder; it fails with exit 1.
  EXPECT_EQ(Run({"levels", "chart", "--levels", dir_.Path().string(), "--out",
                 (dir_.Path() / "absent" / "chart.png").string()}),
            1);
  EXPECT_NE(err_.str().find("cannot write"), std::string::npos) << err_.str();
}

TEST(LevelsKinds, TheFormatDocumentListsTheKindsTableAsItIs) {
  std::ifstream in(fs::path(LANCER_SOURCE_DIR) / "docs" / "level-format.md");
  const std::string document(std::istreambuf_iterator<char>(in), {});
  // A plain substring search, so even a difference in spacing between the document and the
  // generated table fails the test.
  EXPECT_NE(document.find(KindsMarkdown()), std::string::npos)
      << "docs/level-format.md is out of date: paste the output of `lancer levels kinds` into its Kinds "
         "section";
}

}  // namespace
}  // namespace lancer::cli
