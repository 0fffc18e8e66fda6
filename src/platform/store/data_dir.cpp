#include "platform/store/data_dir.h"

#include <cstdlib>
#include <system_error>

#include <pwd.h>
#include <unistd.h>

namespace lancer::store {
namespace {

// The XDG rules say relative values are invalid and must be ignored.
bool IsUsableDir(const char* value) {
  return value != nullptr && value[0] == '/';
}

std::filesystem::path HomeDir() {
  if (const char* home = std::getenv("HOME"); IsUsableDir(home)) return home;
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && IsUsableDir(entry->pw_dir)) {
    return entry->pw_dir;
  }
  // Last resort for a stripped-down environment: under the working directory.
  std::error_code ignored;
  return std::filesystem::current_path(ignored);
}

}  // namespace

std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); IsUsableDir(xdg)) {
    return std::filesystem::path(xdg) / "lancer";
  }
  return HomeDir() / ".local" / "share" / "lancer";
}

}  // namespace lancer::store
