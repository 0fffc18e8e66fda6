/*
 * Runs the simulator command inside the test process through RunAdsSim, with scenario files
 * written into temporary folders. Each test gives a scenario path, an output folder (empty for
 * none) and an optional seed, then checks the exit code, the two text streams and the files left
 * behind. Here 0 means the run finished, 1 that a folder for its output could not be used, and 2
 * that the scenario was refused. Several tests run the command more than once over the same
 * folder, because what an earlier run left there decides how the next one behaves.
 */
#include "ads_sim_command.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "sim/runner.h"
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
  // A refused scenario prints nothing to the normal output; everything goes to the error stream.
  EXPECT_TRUE(out.str().empty());
}

TEST(AdsSimCommand, WritesTheTraceAndFinalStateAndPrintsTheSummary) {
  testing::TempDir dir;
  const std::filesystem::path scenario = dir.Path() / "short.json";
  // Both steps, at 2 and 2.5, fall before the end at 3, so final.json must count two.
  std::ofstream(scenario) << R"({"name": "Short", "end": 3,
      "steps": [{"at": 2, "call": "Show_GamePlay_Banner_Ad"}, {"at": 2.5, "call": "LogLevelStart", "args": [1]}]})";
  const std::filesystem::path out = dir.Path() / "out";
  std::ostringstream summary;
  std::ostringstream err;
  // The 5 is the seed, which has to come back in final.json.
  ASSERT_EQ(RunAdsSim({scenario.string(), out.string(), 5}, summary, err), 0) << err.str();
  EXPECT_NE(summary.str().find("Scenario: Short"), std::string::npos) << summary.str();
  EXPECT_NE(summary.str().find("Analytics reports:"), std::string::npos) << summary.str();

  std::ifstream trace(out / "trace.jsonl");
  std::string line;
  std::size_t lines = 0;
  double lastReal = 0;
  while (std::getline(trace, line)) {
    // Each line must be a complete JSON value by itself; a broken one makes parse throw, which
    // fails the test.
    const nlohmann::json event = nlohmann::json::parse(line);
    for (const char* key : {"game", "real", "frame", "launch", "source", "kind", "fields"})
      ASSERT_TRUE(event.contains(key)) << key << " missing in " << line;
    // Real time may stand still between two events but never goes back, so the trace can be read
    // from top to bottom.
    EXPECT_GE(event["real"].get<double>(), lastReal) << line;
    lastReal = event["real"].get<double>();
    ++lines;
  }
  // Far more lines than the two steps: the trace also holds what the framework did, not just the
  // scenario.
  EXPECT_GT(lines, 10u);
  std::ifstream finalFile(out / "final.json");
  const nlohmann::json final = nlohmann::json::parse(finalFile);
  EXPECT_EQ(final["seed"], 5);
  EXPECT_EQ(final["counts"]["scenario.step"], 2);
  EXPECT_TRUE(final["state"]["hub"].is_object());
  EXPECT_TRUE(std::filesystem::exists(out / "store" / "prefs.sqlite"));
}

// The smallest scenario used here, with no steps and an end at 1, for tests that care about
// folders rather than events. It writes the same name each time, so a second call in one folder
// replaces the first file.
std::filesystem::path ShortScenario(const std::filesystem::path& dir) {
  const std::filesystem::path file = dir / "short.json";
  std::ofstream(file) << R"({"name": "Short", "end": 1})";
  return file;
}

TEST(AdsSimCommand, ASecondRunIntoAFolderInUseIsRefusedAndSpoilsNothing) {
  testing::TempDir dir;
  const std::filesystem::path scenario = ShortScenario(dir.Path());
  const std::filesystem::path out = dir.Path() / "out";
  std::ostringstream summary;
  std::ostringstream err;
  // This first run leaves the trace, the store and the lock file that the rest of the test works
  // on.
  ASSERT_EQ(RunAdsSim({scenario.string(), out.string(), std::nullopt}, summary, err), 0) << err.str();
  const std::uintmax_t traced = std::filesystem::file_size(out / "trace.jsonl");
  // Another process's run holds the folder, as a run under way does.
  const int held = ::open((out / sim::kRunLockName).c_str(), O_RDWR);
  ASSERT_GE(held, 0);
  // flock locks belong to the opened file, not to the process, so this second opening conflicts
  // with the command's own even within one process. Closing the descriptor gives the lock up.
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  summary.str("");
  EXPECT_EQ(RunAdsSim({scenario.string(), out.string(), std::nullopt}, summary, err), 1);
  ::close(held);
  EXPECT_NE(err.str().find("another run is writing into " + out.string()), std::string::npos) << err.str();
  EXPECT_TRUE(summary.str().empty()) << summary.str();
  // The refusal has to come before the trace is opened for writing, which would cut it to nothing.
  EXPECT_EQ(std::filesystem::file_size(out / "trace.jsonl"), traced) << "the first run's trace is untouched";
  EXPECT_TRUE(std::filesystem::exists(out / "store" / "prefs.sqlite"));
  // Once the folder is free again it is used as before.
  EXPECT_EQ(RunAdsSim({scenario.string(), out.string(), std::nullopt}, summary, err), 0) << err.str();
}

TEST(AdsSimCommand, AStepThatComesTooOftenInOneFrameStopsTheRunByName) {
  testing::TempDir dir;
  // Puts the given step into a scenario that ends at 3 and returns the exit code. The error stream
  // comes from the caller, so each run's messages stay apart.
  const auto run = [&](const std::string& steps, std::ostringstream& err) {
    const std::filesystem::path file = dir.Path() / "often.json";
    std::ofstream(file) << R"({"name": "Often", "end": 3, "steps": [)" + steps + "]}";
    std::ostringstream summary;
    return RunAdsSim({file.string(), "", std::nullopt}, summary, err);
  };
  // In double arithmetic 1 + 1e-300 is still 1: the repeats never get past the time they start at,
  // and "until" is never reached.
  std::ostringstream err;
  // Without a bound this would hold billions of trace lines for the one frame.
  EXPECT_EQ(run(R"({"at": 1, "every": 1e-300, "until": 2, "call": "updateLevel"})", err), 2);
  EXPECT_NE(err.str().find("steps[0] comes more than 10000 times in one frame"), std::string::npos)
      << err.str();
  std::ostringstream fine;
  // 5000 repeats a millionth of a second apart span 0.005 s. Even if all fall into one frame they
  // stay under 10000, so a dense step is accepted as long as it is bounded.
  EXPECT_EQ(run(R"({"at": 1, "every": 1e-6, "count": 5000, "call": "updateLevel"})", fine), 0) << fine.str();
}

TEST(AdsSimCommand, EmptiesOnlyAStoreFolderItMadeItself) {
  testing::TempDir dir;
  const std::filesystem::path scenario = ShortScenario(dir.Path());
  const std::filesystem::path out = dir.Path() / "out";
  std::ostringstream summary;
  std::ostringstream err;
  ASSERT_EQ(RunAdsSim({scenario.string(), out.string(), std::nullopt}, summary, err), 0) << err.str();
  // A second run over its own folder starts afresh.
  std::ofstream(out / "store" / "left-by-the-last-run") << "x";
  // The same command over its own folder succeeds and removes the marker file, so nothing stored
  // by one run leaks into the next.
  ASSERT_EQ(RunAdsSim({scenario.string(), out.string(), std::nullopt}, summary, err), 0) << err.str();
  EXPECT_FALSE(std::filesystem::exists(out / "store" / "left-by-the-last-run"));

  // A store folder the tool did not make holds someone's files: refused, nothing touched.
  const std::filesystem::path theirs = dir.Path() / "theirs";
  // The folder has the name the tool uses but was made by someone else: the name alone must not be
  // enough to empty it.
  std::filesystem::create_directories(theirs / "store" / "photos");
  std::ofstream(theirs / "store" / "photos" / "cat.jpg") << "meow";
  // Both streams are cleared so that text from the earlier runs can neither satisfy nor spoil the
  // checks below.
  summary.str("");
  err.str("");
  EXPECT_EQ(RunAdsSim({scenario.string(), theirs.string(), std::nullopt}, summary, err), 1);
  EXPECT_NE(err.str().find("refusing to empty it"), std::string::npos) << err.str();
  EXPECT_TRUE(summary.str().empty()) << summary.str();
  EXPECT_TRUE(std::filesystem::exists(theirs / "store" / "photos" / "cat.jpg"));
  // The refusal comes before any output is created, so not even an empty trace appears beside the
  // foreign store.
  EXPECT_FALSE(std::filesystem::exists(theirs / "trace.jsonl"));

  // An empty folder is as good as a new one.
  const std::filesystem::path empty = dir.Path() / "empty";
  // Not made by the tool either, but it holds nothing that could be lost, so the run goes ahead.
  std::filesystem::create_directories(empty / "store");
  EXPECT_EQ(RunAdsSim({scenario.string(), empty.string(), std::nullopt}, summary, err), 0) << err.str();
}

TEST(AdsSimCommand, AnUnwritableOutFolderNamesNoTraceAndExitsWith1) {
  testing::TempDir dir;
  const std::filesystem::path scenario = ShortScenario(dir.Path());
  const std::filesystem::path notAFolder = dir.Path() / "file";
  std::ofstream(notAFolder) << "x";
  // Two ways to fail: the output path is itself a regular file, or lies beneath one. Neither can
  // become a folder, even for the root user, whom missing write permission would not stop.
  for (const std::filesystem::path& out : {notAFolder, notAFolder / "below"}) {
    SCOPED_TRACE(out.string());
    std::ostringstream summary;
    std::ostringstream err;
    EXPECT_EQ(RunAdsSim({scenario.string(), out.string(), std::nullopt}, summary, err), 1);
    // The summary must not point to a trace that was never written.
    EXPECT_EQ(summary.str().find("Trace:"), std::string::npos) << summary.str();
    EXPECT_FALSE(err.str().empty());
  }
}

// A scratch folder is made for every run without --out; TMPDIR naming no folder must not end the program.
TEST(AdsSimCommand, ATempFolderThatIsNotThereIsReported) {
  testing::TempDir dir;
  const std::filesystem::path scenario = ShortScenario(dir.Path());
  const char* before = std::getenv("TMPDIR");
  // Copied before setenv, which may invalidate the text that getenv returned. Afterwards the old
  // pointer is only tested for null.
  const std::string saved = before ? before : "";
  // Changed only after TempDir has made its folder, since the test's own files must not depend on
  // the broken setting.
  setenv("TMPDIR", (dir.Path() / "nowhere").c_str(), 1);
  std::ostringstream summary;
  std::ostringstream err;
  const int noOut = RunAdsSim({scenario.string(), "", std::nullopt}, summary, err);
  const std::string noOutErr = err.str();
  err.str("");
  // With an output folder given, no scratch folder is needed, so the same broken TMPDIR must not
  // matter.
  const int withOut =
      RunAdsSim({scenario.string(), (dir.Path() / "out").string(), std::nullopt}, summary, err);
  // Restored before the checks, so that later tests in this process see the old value whatever the
  // outcome. A variable that was not set is removed again rather than left empty.
  before ? setenv("TMPDIR", saved.c_str(), 1) : unsetenv("TMPDIR");
  EXPECT_EQ(noOut, 1);
  EXPECT_NE(noOutErr.find("temporary files"), std::string::npos) << noOutErr;
  EXPECT_EQ(withOut, 0) << err.str();
}

TEST(AdsSimCommand, RefusesScenarioFilesThatNeverEnd) {
  testing::TempDir dir;
  const std::filesystem::path fifo = dir.Path() / "fifo.json";
  // Opening a FIFO to read normally blocks until someone writes to it. The kind of file must
  // therefore be checked first, or this test would hang.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::filesystem::path sparse = dir.Path() / "sparse.json";
  std::ofstream(sparse) << "{}";
  // 3 GiB in size while hardly using any disk space, as the added part is a hole on file systems
  // that support one. The wide type is needed because 3 << 30 does not fit in a 32-bit int.
  std::filesystem::resize_file(sparse, std::uintmax_t{3} << 30);
  const struct {
    std::string file;
    std::string reason;
  } cases[] = {
      {"/dev/zero", "not a regular file"},
      {fifo.string(), "not a regular file"},
      {sparse.string(), "the limit is 1048576"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::ostringstream out;
    std::ostringstream err;
    // All three count as unusable scenarios, hence 2 and not the 1 of a bad output folder. The
    // limit in the last message, 1048576 bytes, is 1 MiB.
    EXPECT_EQ(RunAdsSim({c.file, "", std::nullopt}, out, err), 2);
    EXPECT_NE(err.str().find(c.reason), std::string::npos) << err.str();
  }
}

}  // namespace
}  // namespace lancer::cli
