/*
 * Checks which folder DefaultDataDir picks from HOME and XDG_DATA_HOME, changing the process
 * environment through a scoped guard that puts it back.
 */
#include "platform/store/data_dir.h"

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace lancer::store {
namespace {

// Sets or clears an environment variable for one scope.
class ScopedEnv {
 public:
  // The old value is copied because setenv may invalidate what getenv returned. The name is kept
  // only as a pointer, so it must outlive the guard, as a literal does.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DefaultDataDir, FollowsXdgDataHomeOnlyWhenItIsAnAbsolutePath) {
  struct Case {
    std::optional<std::string> xdg;
    std::string expected;
  };
  const Case cases[] = {
      {"/srv/xdg", "/srv/xdg/lancer"},
      {std::nullopt, "/home/tester/.local/share/lancer"},
      {"", "/home/tester/.local/share/lancer"},
      {"relative/dir", "/home/tester/.local/share/lancer"},
  };
  ScopedEnv home("HOME", "/home/tester");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg.value_or("(unset)"));
    // Declared inside the loop, so each case is undone before the next.
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(DefaultDataDir(), std::filesystem::path(c.expected));
  }
}

}  // namespace
}  // namespace lancer::store
