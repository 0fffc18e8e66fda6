#pragma once
// Moving a damaged database out of the way so a fresh one can take its place, keeping the old bytes
// for anyone who wants to look at them.

#include <ctime>
#include <filesystem>
#include <string>

#include "platform/util/result.h"

namespace lancer::store {

/// The suffix a moved-aside file gets: `.corrupt-YYYYMMDDTHHMMSSZ`, the time in UTC.
std::string CorruptSuffix(std::time_t when);

/// Renames `file` to `<file>.corrupt-<when>` (then `-1`, `-2`... while that name or one of its
/// companions is taken) and moves its SQLite companions (`-wal`, `-shm`, `-journal`) to the same new
/// name plus their own ending, so the moved set still opens as one database and no stale journal is
/// replayed into the fresh file. Returns the new path of `file`. The database must be closed.
Result<std::filesystem::path> MoveCorruptFileAside(const std::filesystem::path& file, std::time_t when);

}  // namespace lancer::store
