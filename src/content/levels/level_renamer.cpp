/*
 * Lists the level files of a folder in natural order and renumbers them to match their place in
 * that order. RenameLevels works in stages: list, plan every move, check that the names it needs
 * are free, then rename in two passes. Each move goes through MoveNoReplace, which refuses an
 * existing target, and completed moves are recorded so that a failure can be rolled back. It uses
 * renameat2 and so needs Linux.
 */
#include "content/levels/level_renamer.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <system_error>

#include <fcntl.h>

namespace lancer::content {
namespace {

namespace fs = std::filesystem;

// Names compared with runs of digits as numbers; ties broken by plain comparison so the order is total.
bool NaturalLess(const std::string& a, const std::string& b) {
  // The two positions advance separately because equal numbers can have different lengths, as in
  // "01" and "1". For "Level_2" and "Level_10" the runs are 1 and 2 digits long, so "Level_2"
  // comes first.
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    const bool da = std::isdigit(static_cast<unsigned char>(a[i]));
    const bool db = std::isdigit(static_cast<unsigned char>(b[j]));
    if (da && db) {
      std::size_t ei = i;
      std::size_t ej = j;
      while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) ++ei;
      while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) ++ej;
      // Compare without leading zeros: first by length, then digit by digit.
      std::size_t si = a.find_first_not_of('0', i);
      std::size_t sj = b.find_first_not_of('0', j);
      // A run of zeros has no other digit, so the search ends past the run or at npos. Clamping to
      // the run's end gives length 0, which makes "0" and "00" equal as numbers.
      si = std::min(si, ei);
      sj = std::min(sj, ej);
      if (ei - si != ej - sj) return ei - si < ej - sj;
      const int order = a.compare(si, ei - si, b, sj, ej - sj);
      if (order != 0) return order < 0;
      i = ei;
      j = ej;
      continue;
    }
    if (a[i] != b[j]) return a[i] < b[j];
    ++i;
    ++j;
  }
  if (a.size() - i != b.size() - j) return a.size() - i < b.size() - j;
  // Reached when the names differ at most in leading zeros: "Level_01" sorts before "Level_1"
  // here. Without it, std::sort would treat them as equivalent and their order would not be fixed.
  return a < b;
}

// Moves `from` to `to` unless `to` exists; the check and the move are one step.
std::error_code MoveNoReplace(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  return {errno, std::generic_category()};
}

}  // namespace

Result<std::vector<std::string>> LevelFilesInOrder(const fs::path& dir) {
  std::error_code error;
  fs::directory_iterator it(dir, error);
  if (error) return Error{dir.string() + ": cannot list: " + error.message()};
  std::vector<std::string> names;
  // A failed increment turns the iterator into the end iterator, so the loop stops and the check
  // after it reports the error.
  for (; it != fs::directory_iterator(); it.increment(error)) {
    const fs::file_status status = it->symlink_status(error);
    if (error) break;
    const std::string name = it->path().filename().string();
    // The length test excludes a file named just ".json".
    if (fs::is_regular_file(status) && name.size() > 5 && name.ends_with(".json")) names.push_back(name);
  }
  if (error) return Error{dir.string() + ": cannot list: " + error.message()};
  std::sort(names.begin(), names.end(), NaturalLess);
  return names;
}

Result<std::vector<LevelRename>> RenameLevels(const fs::path& dir) {
  Result<std::vector<std::string>> listed = LevelFilesInOrder(dir);
  if (!listed) return listed.GetError();
  const std::vector<std::string>& files = listed.Value();
  const std::set<std::string> levelNames(files.begin(), files.end());

  // Plan: every move, its temporary name, and every name it needs free.
  struct Move {
    std::string from, temporary, to;
  };
  std::vector<Move> moves;
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::string to = "Level_" + std::to_string(i) + ".json";
    // Such a file never moves, and its name can't be another's target because each index gives a
    // different name.
    if (files[i] == to) continue;
    // The index keeps temporary names distinct, and the ".tmp" ending keeps them out of
    // LevelFilesInOrder.
    moves.push_back({files[i], ".renumber-" + std::to_string(i) + "-" + files[i] + ".tmp", std::move(to)});
  }
  for (const Move& move : moves) {
    std::error_code error;
    // A target held by a level file is no obstacle: if it sits at another index it is itself due
    // to move, and the first pass clears it.
    if (!levelNames.count(move.to) && fs::exists(fs::symlink_status(dir / move.to, error))) {
      return Error{(dir / move.to).string() + " exists and is not a level file; nothing renamed"};
    }
    if (fs::exists(fs::symlink_status(dir / move.temporary, error))) {
      return Error{(dir / move.temporary).string() + " is in the way; nothing renamed"};
    }
  }

  // Two passes through temporary names, so that shifting names never meets a file still to move.
  std::vector<std::pair<fs::path, fs::path>> done;
  auto rollBack = [&done] {
    // Undone last first, so each file returns to a name that the later moves have already given
    // up.
    for (auto it = done.rbegin(); it != done.rend(); ++it) MoveNoReplace(it->second, it->first);
  };
  auto step = [&](const fs::path& from, const fs::path& to) -> std::error_code {
    std::error_code error = MoveNoReplace(from, to);
    // Only completed moves are recorded, so rolling back never touches a file that stayed in
    // place.
    if (!error) done.emplace_back(from, to);
    return error;
  };
  for (int pass = 0; pass < 2; ++pass) {
    for (const Move& move : moves) {
      const fs::path from = dir / (pass == 0 ? move.from : move.temporary);
      const fs::path to = dir / (pass == 0 ? move.temporary : move.to);
      if (std::error_code error = step(from, to)) {
        rollBack();
        return Error{"cannot rename " + from.string() + " to " + to.string() + ": " + error.message() +
                     "; every rename was undone"};
      }
    }
  }
  std::vector<LevelRename> renames;
  // Reports the original and final names; the temporary ones stay internal.
  for (const Move& move : moves) renames.emplace_back(move.from, move.to);
  return renames;
}

}  // namespace lancer::content
