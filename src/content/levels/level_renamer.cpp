#include "content/levels/level_renamer.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <system_error>

#include <fcntl.h>

#include <nlohmann/json.hpp>

#include "platform/json/parse.h"
#include "platform/util/file_write.h"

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

struct Move {
  std::string from, temporary, to;
};

// The plan as written to the folder: the moves, and the pass under way. Once the second pass has begun a
// new name may be an old name of another move, so only the pass tells where a move's file is.
nlohmann::json PlanJson(const std::vector<Move>& moves, int pass) {
  nlohmann::json list = nlohmann::json::array();
  for (const Move& move : moves) list.push_back({move.from, move.temporary, move.to});
  return {{"pass", pass}, {"moves", list}};
}

// Completes the renumbering the plan describes, from wherever it was stopped: in the first pass a move's
// file is under its old name or its temporary one, in the second under its temporary name or its new one.
Result<std::vector<LevelRename>> Resume(const fs::path& dir, const fs::path& planFile) {
  const Result<std::string> text = json::ReadTextFile(planFile, json::Limits{}.maxBytes);
  const nlohmann::json plan = text ? nlohmann::json::parse(text.Value(), nullptr, false)
                                   : nlohmann::json(nlohmann::json::value_t::discarded);
  std::vector<Move> moves;
  const auto name = [](const nlohmann::json& value) {
    // Plain names inside the folder only: a plan that points elsewhere is not one this tool wrote.
    return value.is_string() && !value.get<std::string>().empty() &&
           value.get<std::string>().find('/') == std::string::npos && value != "." && value != "..";
  };
  const int pass = plan.is_object() ? plan.value("pass", 0) : 0;
  if ((pass == 1 || pass == 2) && plan.contains("moves") && plan["moves"].is_array()) {
    for (const nlohmann::json& move : plan["moves"]) {
      if (!move.is_array() || move.size() != 3 || !name(move[0]) || !name(move[1]) || !name(move[2])) {
        moves.clear();
        break;
      }
      moves.push_back({move[0].get<std::string>(), move[1].get<std::string>(), move[2].get<std::string>()});
    }
  }
  if (moves.empty())
    return Error{planFile.string() +
                 " is not a renumbering plan; nothing renamed (remove it once the files " +
                 "are named as they should be)"};
  std::error_code error;
  const auto at = [&](const std::string& file) { return fs::exists(fs::symlink_status(dir / file, error)); };
  const auto move = [&](const std::string& from, const std::string& to) -> std::optional<Error> {
    if (std::error_code failed = MoveNoReplace(dir / from, dir / to))
      return Error{"cannot rename " + (dir / from).string() + " to " + (dir / to).string() + ": " +
                   failed.message() + "; run again to go on from there"};
    return std::nullopt;
  };
  if (pass == 1) {
    for (const Move& m : moves) {
      if (at(m.temporary)) continue;
      if (!at(m.from))
        return Error{"the interrupted renumbering moved " + m.from + ", which is gone; nothing renamed"};
      if (std::optional<Error> failed = move(m.from, m.temporary)) return *failed;
    }
    if (Status written = WriteFileReplacing(planFile, PlanJson(moves, 2).dump(1)); !written)
      return written.GetError();
  }
  for (const Move& m : moves) {
    if (!at(m.temporary)) continue;  // moved on to its new name before the stop
    if (std::optional<Error> failed = move(m.temporary, m.to)) return *failed;
  }
  fs::remove(planFile, error);
  if (error) return Error{"renamed, but cannot remove " + planFile.string() + ": " + error.message()};
  std::vector<LevelRename> renames;
  for (const Move& m : moves) renames.emplace_back(m.from, m.to);
  return renames;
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

Result<std::vector<LevelRename>> RenameLevels(const fs::path& dir, bool* resumed) {
  if (resumed) *resumed = false;
  std::error_code error;
  const fs::path planFile = dir / kRenumberPlanName;
  if (fs::exists(fs::symlink_status(planFile, error))) {
    if (resumed) *resumed = true;
    return Resume(dir, planFile);
  }
  // Without its plan a temporary name cannot be put right for certain: say so rather than hide it.
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.starts_with(".renumber-") && name.ends_with(".tmp"))
      return Error{(dir / name).string() +
                   " is left from an interrupted renumbering whose plan is gone; give it " +
                   "its name back by hand; nothing renamed"};
  }
  Result<std::vector<std::string>> listed = LevelFilesInOrder(dir);
  if (!listed) return listed.GetError();
  const std::vector<std::string>& files = listed.Value();
  const std::set<std::string> levelNames(files.begin(), files.end());

  // Plan: every move, its temporary name, and every name it needs free.
  std::vector<Move> moves;
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::string to = "Level_" + std::to_string(i) + ".json";
    if (files[i] == to) continue;
    moves.push_back({files[i], ".renumber-" + std::to_string(i) + "-" + files[i] + ".tmp", std::move(to)});
  }
  for (const Move& move : moves) {
    if (!levelNames.count(move.to) && fs::exists(fs::symlink_status(dir / move.to, error))) {
      return Error{(dir / move.to).string() + " exists and is not a level file; nothing renamed"};
    }
    if (fs::exists(fs::symlink_status(dir / move.temporary, error))) {
      return Error{(dir / move.temporary).string() + " is in the way; nothing renamed"};
    }
  }
  if (moves.empty()) return std::vector<LevelRename>{};
  // The plan goes to disk first: a run killed midway is completed by the next one from it.
  if (Status written = WriteFileReplacing(planFile, PlanJson(moves, 1).dump(1)); !written)
    return Error{written.GetError().message + "; nothing renamed"};

  // Two passes through temporary names, so that shifting names never meets a file still to move.
  std::vector<std::pair<fs::path, fs::path>> done;
  auto rollBack = [&done] {
    for (auto it = done.rbegin(); it != done.rend(); ++it) MoveNoReplace(it->second, it->first);
  };
  auto step = [&](const fs::path& from, const fs::path& to) -> std::error_code {
    std::error_code moved = MoveNoReplace(from, to);
    if (!moved) done.emplace_back(from, to);
    return moved;
  };
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) {
      if (Status written = WriteFileReplacing(planFile, PlanJson(moves, 2).dump(1)); !written) {
        rollBack();
        fs::remove(planFile, error);
        return Error{written.GetError().message + "; every rename was undone"};
      }
    }
    for (const Move& move : moves) {
      const fs::path from = dir / (pass == 0 ? move.from : move.temporary);
      const fs::path to = dir / (pass == 0 ? move.temporary : move.to);
      if (std::error_code failed = step(from, to)) {
        rollBack();
        fs::remove(planFile, error);
        return Error{"cannot rename " + from.string() + " to " + to.string() + ": " + failed.message() +
                     "; every rename was undone"};
      }
    }
  }
  fs::remove(planFile, error);
  if (error) return Error{"renamed, but cannot remove " + planFile.string() + ": " + error.message()};
  std::vector<LevelRename> renames;
  for (const Move& move : moves) renames.emplace_back(move.from, move.to);
  return renames;
}

}  // namespace lancer::content
