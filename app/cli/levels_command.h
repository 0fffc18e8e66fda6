#pragma once
// `lancer levels check [FILES...]` and `lancer levels renumber DIR`: tools for level designers.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace lancer::cli {

struct LevelsRequest {
  /// Level files or folders of level files; empty means the folder assets/levels.
  std::vector<std::string> files;
  bool json = false;
  /// The folder to renumber.
  std::string dir;
  /// `levels solve`: the level index.
  int level = 0;
  /// `levels solve`: shots searched at most.
  int maxShots = 3;
  /// `levels verify`: the level indices; empty means every level file of the folder.
  std::vector<int> levels;
  /// `levels solve` and `verify`: the folder of the level files (default: the shipped levels) and of the
  /// solutions (default: its solutions/ folder).
  std::string levelsDir;
  std::string solutionsDir;
  /// `levels verify`: processes at a time; 0 means one per core.
  int jobs = 0;
  /// `levels generate`: the first index made, how many, the seed and candidates tried per level.
  int from = 50;
  int count = 1;
  std::uint64_t seed = 1;
  int attempts = 60;
  /// `levels chart`: the PNG written.
  std::string out;
};

/// Every kind a level file may place with its keys, types, defaults, ranges and references, as the
/// Markdown tables of docs/level-format.md.
std::string KindsMarkdown();

/// Adds `levels check`, `levels renumber`, `levels kinds`, `levels solve`, `levels verify` and
/// `levels generate` and `levels chart` to `app`,
/// writing into `request`. Returns the `levels` command; its subcommands are named after them.
CLI::App& AddLevelsCommand(CLI::App& app, LevelsRequest& request);

/// Runs whichever subcommand of `levels` was parsed; `levels kinds` prints KindsMarkdown() and returns 0.
/// `levels check` returns 0 when every file is clean, 1 when any has problems, 2 when any cannot be read or
/// is not JSON; `levels renumber` returns 0 when the files were renamed (or already were in order) and 1 when
/// it refused or failed, with nothing changed. `levels solve` returns 0 when it wrote a solution that
/// replays to a win, 1 otherwise; `levels verify` 0 when every solution still wins, 1 naming each level
/// that does not; `levels generate` 0 when every level asked for was made, solved and written, 1 naming
/// each that was not; `levels chart` 0 when it wrote the chart. They play the game headless and must run
/// while no world lives in this process.
int RunLevels(const CLI::App& levels, const LevelsRequest& request, std::ostream& out, std::ostream& err);

}  // namespace lancer::cli
