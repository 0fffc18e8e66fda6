#pragma once
// Replaying the stored solutions of many levels at once, each in its own process (the game's class-wide
// instances are process-wide, so two games cannot share one).

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace lancer::tools {

struct LevelVerdict {
  int level = 0;
  bool won = false;
  /// Why the level failed: no solution, a solution that cannot be read or played, or no win.
  std::string problem;
};

/// Replays one level's solution in this process.
LevelVerdict VerifyLevel(int level, const std::filesystem::path& levelsFolder,
                         const std::filesystem::path& solutionsFolder);

/// Verifies `levels` with up to `jobs` child processes at a time (at least 1), calling `onDone` in this
/// process after each level, in the order they finish. Returns the verdicts in the order of `levels`.
/// Call it while no world lives in this process: the children are forked copies of it.
std::vector<LevelVerdict> VerifyLevels(const std::vector<int>& levels,
                                       const std::filesystem::path& levelsFolder,
                                       const std::filesystem::path& solutionsFolder, int jobs,
                                       const std::function<void(const LevelVerdict&, int done)>& onDone = {});

}  // namespace lancer::tools
