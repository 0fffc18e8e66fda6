#pragma once
// The game's levels: the files of one folder, read once, built into the gameplay scene with the game's
// object templates and a LevelData on each level's root.

#include <filesystem>
#include <map>
#include <memory>

#include "content/levels/level_builder.h"
#include "content/levels/level_file.h"
#include "game_core/game_manager.h"
#include "platform/util/result.h"

namespace lancer::content {

/// Main thread only. Files are read on first use and kept; a file that fails to read is tried again at
/// the next request (a designer may be fixing it).
class LevelLibrary {
 public:
  LevelLibrary(std::filesystem::path folder, std::shared_ptr<const LevelBuilder> builder);

  /// Levels Level_0 … Level_<n-1> present in the folder without a gap.
  int Count() const;
  const std::filesystem::path& Folder() const { return folder_; }

  /// The file of level `index`, read (once) or an error naming the file and every problem.
  Result<std::shared_ptr<const LevelFile>> Read(int index);
  /// Creates level `index` in `world` at the scene root, with its LevelData filled from the file.
  Result<engine::Ref<engine::GameObject>> Create(engine::World& world, int index);

  /// GameManager's level source over this library.
  static game_core::LevelSource SourceOf(std::shared_ptr<LevelLibrary> library);

 private:
  std::filesystem::path folder_;
  std::shared_ptr<const LevelBuilder> builder_;
  std::map<int, std::shared_ptr<const LevelFile>> files_;
};

}  // namespace lancer::content
