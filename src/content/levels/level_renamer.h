#pragma once
// The level designer's renumbering aid (`LevelRenamer`): after levels are added, removed or reordered,
// give the level files of a folder the names "Level_0.json", "Level_1.json", ... in their order.

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/util/result.h"

namespace lancer::content {

/// Printed after a successful renumbering.
inline constexpr std::string_view kLevelsRenamedMessage = "✅ Levels renamed successfully in Editor!";

/// One rename: old file name, new file name (both inside the folder).
using LevelRename = std::pair<std::string, std::string>;

/// The level files of `dir` in their order: every regular file whose name ends in ".json", sorted by
/// name with runs of digits compared as numbers ("Level_2" before "Level_10", and "Level_2b" between
/// "Level_2" and "Level_3"). Symbolic links and folders are not level files.
Result<std::vector<std::string>> LevelFilesInOrder(const std::filesystem::path& dir);

/// The plan a renumbering writes into the folder before its first rename and removes after its last.
inline constexpr std::string_view kRenumberPlanName = ".renumber-plan";

/// Renames the level files of `dir` in their order to "Level_<index>.json" and returns the renames made
/// (files already named right are left alone). Every rename is planned before the first, and the plan
/// written to the folder; the files move through temporary names, so a renumbering that shifts names
/// never overwrites one of its own files. Refused with nothing changed when a new name is taken by
/// anything that is not one of the level files (a folder, a link), or when a temporary name is left
/// without its plan. A rename that fails midway is rolled back. A run that was killed midway is
/// completed from its plan by the next call (`resumed` then set). Never overwrites a file.
Result<std::vector<LevelRename>> RenameLevels(const std::filesystem::path& dir, bool* resumed = nullptr);

}  // namespace lancer::content
