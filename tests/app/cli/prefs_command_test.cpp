/*
 * Runs the prefs subcommands on a preference store in a temporary folder and checks the exit
 * status, the output and what is really stored. A test changes the store through one command and
 * looks at it through another, or opens the file itself to read the value back. The last test puts
 * things that are not a store in its place and expects each command to refuse and to leave them
 * untouched.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "platform/store/data_dir.h"
#include "platform/store/prefs_store.h"
#include "prefs_command.h"
#include "support/temp_dir.h"

namespace lancer::cli {
namespace {

class PrefsCommand : public ::testing::Test {
 protected:
  // Parses a command line as `lancer` would and runs it on the temp folder.
  int Run(std::vector<std::string> args) {
    // A new parser and request for each call, so that a --type or --yes given earlier does not
    // carry over.
    CLI::App app;
    PrefsRequest request;
    AddPrefsCommand(app, request);
    // CLI11 expects the arguments in reverse order.
    std::reverse(args.begin(), args.end());
    app.parse(args);
    out_.str("");
    err_.str("");
    return RunPrefs(request, dir_.Path(), out_, err_);
  }
  // Opens the file anew at each call, so a check reads what the command has saved. The tests use
  // the pointer only within one expression, which closes the store again before the next command
  // runs.
  std::unique_ptr<store::PrefsStore> Stored() {
    return store::PrefsStore::Open(dir_.Path() / store::kPrefsFileName);
  }

  testing::TempDir dir_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(PrefsCommand, SetsTypedValuesThatListAndGetShow) {
  EXPECT_EQ(Run({"prefs", "set", "CurrentLevelNo", "5", "--type", "int"}), 0);
  EXPECT_EQ(Run({"prefs", "set", "Sound", "-20.5", "--type", "float"}), 0);
  // No type is given, so the value is stored as a string.
  EXPECT_EQ(Run({"prefs", "set", "Name", "it's \"quoted\""}), 0);
  EXPECT_EQ(Stored()->GetInt("CurrentLevelNo"), 5);
  // A float holds -20.5 exactly, so it can be compared directly and prints the same way again.
  EXPECT_EQ(Stored()->GetFloat("Sound"), -20.5f);

  EXPECT_EQ(Run({"prefs", "list"}), 0);
  // Sorted by key and not by order of setting: Name was set last but comes before Sound. The
  // quotes in the value are printed without escaping.
  EXPECT_EQ(out_.str(), "CurrentLevelNo\tint\t5\nName\tstring\tit's \"quoted\"\nSound\tfloat\t-20.5\n");
  EXPECT_EQ(Run({"prefs", "list", "--json"}), 0);
  EXPECT_EQ(nlohmann::json::parse(out_.str())["Name"], "it's \"quoted\"");
  EXPECT_EQ(Run({"prefs", "get", "Sound"}), 0);
  EXPECT_EQ(out_.str(), "-20.5\n");
}

struct BadSet {
  const char* type;
  const char* value;
  // GoogleTest finds this through the argument's type and uses it to show the type and value of a
  // failing case instead of raw bytes.
  friend void PrintTo(const BadSet& c, std::ostream* os) { *os << c.type << " " << c.value; }
};

class PrefsCommandBadValue : public PrefsCommand, public ::testing::WithParamInterface<BadSet> {};

TEST_P(PrefsCommandBadValue, IsRefusedAndChangesNothing) {
  // Gives the key a good value first, so the test can show that a refused set leaves the old one
  // in place.
  ASSERT_EQ(Run({"prefs", "set", "Key", "1", "--type", "int"}), 0);
  EXPECT_EQ(Run({"prefs", "set", "Key", GetParam().value, "--type", GetParam().type}), 2);
  EXPECT_NE(err_.str().find(GetParam().value), std::string::npos);
  EXPECT_EQ(Stored()->GetInt("Key"), 1);
}

// 2147483648 is one more than the largest 32-bit int, and 1e99 is far beyond the float limit of
// about 3.4e38. Infinity is refused although it is a float value, and so is a comma as the decimal
// point.
INSTANTIATE_TEST_SUITE_P(Values, PrefsCommandBadValue,
                         ::testing::Values(BadSet{"int", "1.5"}, BadSet{"int", "2147483648"},
                                           BadSet{"int", "five"}, BadSet{"int", ""}, BadSet{"float", "inf"},
                                           BadSet{"float", "1e99"}, BadSet{"float", "1,5"}));

TEST_F(PrefsCommand, MissingKeysAndUnconfirmedClearExitWithOne) {
  EXPECT_EQ(Run({"prefs", "get", "Nope"}), 1);
  EXPECT_NE(err_.str().find("no key 'Nope'"), std::string::npos);
  EXPECT_EQ(Run({"prefs", "delete", "Nope"}), 1);

  ASSERT_EQ(Run({"prefs", "set", "Sound", "-3", "--type", "float"}), 0);
  // Without --yes the command exits with 1 and keeps the data; 2 is the status for values that
  // cannot be used.
  EXPECT_EQ(Run({"prefs", "clear"}), 1);
  EXPECT_TRUE(Stored()->HasKey("Sound"));
  EXPECT_EQ(Run({"prefs", "clear", "--yes"}), 0);
  EXPECT_FALSE(Stored()->HasKey("Sound"));
}

TEST_F(PrefsCommand, DeleteRemovesOneKey) {
  ASSERT_EQ(Run({"prefs", "set", "A", "x"}), 0);
  ASSERT_EQ(Run({"prefs", "set", "B", "y"}), 0);
  EXPECT_EQ(Run({"prefs", "delete", "A"}), 0);
  EXPECT_FALSE(Stored()->HasKey("A"));
  EXPECT_TRUE(Stored()->HasKey("B"));
}

TEST_F(PrefsCommand, JsonListSurvivesKeysAndValuesThatAreNotUtf8) {
  // Neither 0xff nor 0xfe can occur in UTF-8, yet set accepts both. The list must replace them to
  // stay valid JSON; it warns on the error stream and still exits with 0.
  ASSERT_EQ(Run({"prefs", "set", "\xff", "v\xfe"}), 0);
  ASSERT_EQ(Run({"prefs", "set", "Plain", "ok"}), 0);
  EXPECT_EQ(Run({"prefs", "list", "--json"}), 0);
  const nlohmann::json all = nlohmann::json::parse(out_.str());
  EXPECT_EQ(all["\xEF\xBF\xBD"], "v\xEF\xBF\xBD");  // U+FFFD for each bad byte
  EXPECT_EQ(all["Plain"], "ok");
  EXPECT_NE(err_.str().find("not valid UTF-8"), std::string::npos) << err_.str();
}

// A store the command cannot use must not read as an empty one: every action says so, exits 1 and
// leaves the place as it found it.
TEST_F(PrefsCommand, AnUnusableStoreIsReportedAndLeftAlone) {
  const std::filesystem::path file = dir_.Path() / store::kPrefsFileName;
  // Each entry puts something else where the store file belongs. Opening a fifo can block until
  // another process writes to it, and the link points into a folder that does not exist.
  const struct {
    const char* name;
    std::function<void()> make;
  } damages[] = {
      {"folder", [&] { std::filesystem::create_directory(file); }},
      {"fifo", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }},
      {"dangling link",
       [&] { std::filesystem::create_symlink(dir_.Path() / "gone" / "prefs.sqlite", file); }},
  };
  const std::vector<std::vector<std::string>> actions = {
      {"prefs", "list"},          {"prefs", "list", "--json"}, {"prefs", "get", "A"},
      {"prefs", "set", "A", "1"}, {"prefs", "delete", "A"},    {"prefs", "clear", "--yes"},
  };
  log::ScopedCapture quiet;  // the store logs each refusal
  for (const auto& damage : damages) {
    SCOPED_TRACE(damage.name);
    damage.make();
    for (const auto& action : actions) {
      SCOPED_TRACE(action[1]);
      EXPECT_EQ(Run(action), 1);
      EXPECT_TRUE(out_.str().empty()) << out_.str();
      EXPECT_NE(err_.str().find("is unusable"), std::string::npos) << err_.str();
    }
    // The listing must hold the store's name alone, which rules out a backup copy, a side file and
    // the link's missing folder.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path()))
      names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{std::string(store::kPrefsFileName)})
        << "nothing created or moved aside";
    // Makes room for the next kind of damage. For the link this removes the link itself, not its
    // target.
    std::filesystem::remove(file);
  }
}

}  // namespace
}  // namespace lancer::cli
