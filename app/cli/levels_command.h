#pragma once
// `lancer levels check [FILES...]` and `lancer levels renumber DIR`: tools for level designers.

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
};

/// Every kind a level file may place with its keys, types, defaults, ranges and references, as the
/// Markdown tables of docs/level-format.md.
std::string KindsMarkdown();

/// Adds `levels check`, `levels renumber` and `levels kinds` to `app`, writing into `request`. Returns the
/// `levels` command; its subcommands are named "check", "renumber" and "kinds".
CLI::App& AddLevelsCommand(CLI::App& app, LevelsRequest& request);

/// Runs whichever subcommand of `levels` was parsed; `levels kinds` prints KindsMarkdown() and returns 0.
/// `levels check` returns 0 when every file is clean, 1 when any has problems, 2 when any cannot be read or
/// is not JSON; `levels renumber` returns 0 when the files were renamed (or already were in order) and 1 when
/// it refused or failed, with nothing changed.
int RunLevels(const CLI::App& levels, const LevelsRequest& request, std::ostream& out, std::ostream& err);

}  // namespace lancer::cli
