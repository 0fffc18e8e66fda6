/*
 * Runs whole command lines, given as argument lists, through `RunCommandLine` with string streams
 * in place of the console, then checks the exit code and the captured text. Usage errors are kept
 * in tables that `ExpectUsageErrors` walks, leaving each test to judge the message. The seed test
 * goes one level lower and parses into an `AdsSimRequest`, so the range can be checked without
 * running a simulation. The last two tests give `config check` a scratch file with awkward bytes
 * in its name or contents.
 */
#include "command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "ads_sim_command.h"
#ifdef LANCER_HAS_DESKTOP
#include "desktop_commands.h"
#endif
#include "support/temp_dir.h"

namespace lancer::cli {
namespace {

// Each command line is a usage error (exit 2) whose message `check` looks at.
void ExpectUsageErrors(const std::vector<std::vector<std::string>>& cases,
                       const std::function<void(const std::string&)>& check) {
  // Stays empty without the desktop part; the `play` and `render` cases are compiled under the
  // same macro. Unregistered, `play` would be refused as an unknown command and its seed case
  // would pass without the seed being looked at.
  std::function<void(CLI::App&)> moreCommands;
#ifdef LANCER_HAS_DESKTOP
  moreCommands = desktop::AddDesktopCommands;
#endif
  for (const auto& args : cases) {
    // Names the arguments in a failure, also one raised inside `check`, whose line is the same for
    // every case.
    SCOPED_TRACE(::testing::PrintToString(args));
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunCommandLine(args, "1.0.0", out, err, moreCommands), 2);
    check(err.str());
  }
}

TEST(CommandLine, UsageErrorsExitWith2AndSayWhy) {
  // Should a case get past the parser, nothing is written beside the shipped levels.
  const testing::TempDir scratch;
  const std::string folder = scratch.Path().string();
  const std::vector<std::vector<std::string>> cases = {
      {"no-such-command"},
      {"--no-such-flag"},
      {"ads-sim"},
      {"prefs", "set", "Key", "v", "--type", "bool"},
      // The parser's own conversion turned these into 2^64 - 1 without a word.
      {"ads-sim", "x.json", "--seed", "-1"},
      {"ads-sim", "x.json", "--seed", "18446744073709551616"},
      {"ads-sim", "x.json", "--seed", "12abc"},
      {"ads-sim", "x.json", "--seed", ""},
      {"levels", "generate", "--levels", folder, "--count", "1", "--seed", "-1"},
      {"levels", "generate", "--levels", folder, "--count", "1", "--seed", "18446744073709551616"},
#ifdef LANCER_HAS_DESKTOP
      {"play", "--frames", "1", "--data-dir", folder, "--seed", "-1"},
      {"play", "--frames", "1", "--data-dir", folder, "--seed", "18446744073709551616"},
#endif
  };
  ExpectUsageErrors(cases, [](const std::string& err) { EXPECT_FALSE(err.empty()); });
}

TEST(CommandLine, WholeNumbersAreRefusedWithALimitAPersonCanRead) {
  const std::vector<std::vector<std::string>> cases = {
      {"levels", "verify", "--", "-3"},
      {"levels", "solve", "-1"},
      {"levels", "generate", "--count", "0"},
      {"levels", "verify", "--jobs", "99999999999"},
#ifdef LANCER_HAS_DESKTOP
      {"play", "--level", "-1"},
      {"render", "--frames", "0", "--out", "x.png"},
#endif
  };
  ExpectUsageErrors(cases, [](const std::string& err) {
    // The upper bound is the largest 32-bit int. The lower bound before "to" is left unchecked.
    EXPECT_NE(err.find("to 2147483647, got"), std::string::npos) << err;
    EXPECT_LT(err.size(), 200u) << err;
  });
}

TEST(CommandLine, HelpAndVersionExitWith0) {
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunCommandLine({"--version"}, "1.2.3", out, err), 0);
  EXPECT_NE(out.str().find("lancer 1.2.3"), std::string::npos) << out.str();
  out.str("");
  EXPECT_EQ(RunCommandLine({"ads-sim", "--help"}, "1.2.3", out, err), 0);
  EXPECT_NE(out.str().find("--seed"), std::string::npos) << out.str();
}

TEST(CommandLine, SeedTakesTheWholeUnsignedRange) {
  // Both ends of the range: the upper one, 18446744073709551615, is one below the seed refused as
  // a usage error.
  for (const std::uint64_t seed : {std::uint64_t{0}, std::numeric_limits<std::uint64_t>::max()}) {
    CLI::App app;
    AdsSimRequest request;
    AddAdsSimCommand(app, request);
    std::vector<std::string> args = {"ads-sim", "x.json", "--seed", std::to_string(seed)};
    // CLI11 takes a vector of arguments last first, so {"ads-sim", "x.json", "--seed", "0"} must
    // go in as {"0", "--seed", "x.json", "ads-sim"}.
    std::reverse(args.begin(), args.end());
    app.parse(args);
    EXPECT_EQ(request.seed, seed);
  }
}

TEST(CommandLine, ConfigCheckJsonSurvivesAFileNameThatIsNotUtf8) {
  testing::TempDir dir;
  const std::filesystem::path file = dir.Path() / "doc\xff.json";
  std::ofstream(file) << "{}";
  std::ostringstream out;
  std::ostringstream err;
  RunCommandLine({"config", "check", "--json", file.string()}, "1.0.0", out, err);
  const nlohmann::json report = nlohmann::json::parse(out.str());
  // EF BF BD is U+FFFD, the replacement character, in UTF-8. The raw byte 0xFF would have made the
  // parse above throw.
  EXPECT_NE(report["file"].get<std::string>().find("doc\xEF\xBF\xBD.json"), std::string::npos);
  EXPECT_EQ(report["utf8Replaced"], true);
}

TEST(CommandLine, ConfigCheckCallsBytesAfterANulUnreadable) {
  testing::TempDir dir;
  const std::filesystem::path file = dir.Path() / "doc.json";
  // The explicit length of 15 keeps the NUL and the text after it; built from the bare literal,
  // the string would end at "{}", which is valid JSON.
  std::ofstream(file, std::ios::binary) << std::string("{}\0 garbage {{{", 15);
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunCommandLine({"config", "check", file.string()}, "1.0.0", out, err), 2);
  EXPECT_NE(out.str().find("NUL byte"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace lancer::cli
