/*
 * Renames a database file, together with whichever of its companion files exist, to one shared new
 * name. The name is settled before anything moves, by probing until neither it nor its companion
 * names are taken. The main file goes first, so an error there leaves the whole set where it was.
 */
#include "platform/store/corrupt_file.h"

#include <array>
#include <string_view>
#include <system_error>

namespace lancer::store {
namespace {

constexpr std::array<std::string_view, 3> kCompanionEndings = {"-wal", "-shm", "-journal"};
constexpr int kMaxAttempts = 1000;

std::filesystem::path WithEnding(const std::filesystem::path& file, std::string_view ending) {
  std::filesystem::path result = file;
  result += ending;
  return result;
}

bool Exists(const std::filesystem::path& path) {
  std::error_code ignored;
  // symlink_status: a dangling link still occupies the name.
  return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

bool SetIsFree(const std::filesystem::path& candidate) {
  if (Exists(candidate)) return false;
  for (std::string_view ending : kCompanionEndings) {
    if (Exists(WithEnding(candidate, ending))) return false;
  }
  return true;
}

}  // namespace

std::string CorruptSuffix(std::time_t when) {
  std::tm utc{};
  gmtime_r(&when, &utc);
  std::array<char, 32> text{};
  std::strftime(text.data(), text.size(), "%Y%m%dT%H%M%SZ", &utc);
  return std::string(".corrupt-") + text.data();
}

Result<std::filesystem::path> MoveCorruptFileAside(const std::filesystem::path& file, std::time_t when) {
  const std::filesystem::path base = WithEnding(file, CorruptSuffix(when));
  std::filesystem::path target = base;
  // The names tried are the bare stamp, then `-1` up to `-999`, 1000 in all. Each is built from
  // `base` again, so a second clash gives `-2` and not `-1-2`.
  for (int attempt = 1; !SetIsFree(target); ++attempt) {
    if (attempt >= kMaxAttempts) return Error{"no free name to move " + file.string() + " aside"};
    target = base;
    target += "-";
    target += std::to_string(attempt);
  }

  std::error_code error;
  std::filesystem::rename(file, target, error);
  if (error) return Error{"cannot move " + file.string() + " aside: " + error.message()};
  for (std::string_view ending : kCompanionEndings) {
    const std::filesystem::path companion = WithEnding(file, ending);
    // A database closed normally often has no companions, and renaming a missing file would fail
    // the whole move.
    if (!Exists(companion)) continue;
    std::filesystem::rename(companion, WithEnding(target, ending), error);
    if (error) {
      // A companion left behind would be read as part of the fresh database, so this is a failure.
      return Error{"cannot move " + companion.string() + " aside: " + error.message()};
    }
  }
  return target;
}

}  // namespace lancer::store
