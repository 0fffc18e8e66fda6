/*
 * Counts, reads and caches numbered level files, and turns one into a level root in a world.
 * Create gets the file through Read, asks the shared builder for a recipe, wraps that recipe so
 * the root also gains a LevelData, and instantiates the result. An error from the read or the
 * recipe is returned before the world is touched.
 */
#include "content/level_library.h"

#include <system_error>

#include "content/levels/level_reader.h"
#include "game_core/level_data.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"

namespace lancer::content {

LevelLibrary::LevelLibrary(std::filesystem::path folder, std::shared_ptr<const LevelBuilder> builder)
    : folder_(std::move(folder)), builder_(std::move(builder)) {}

// Probes upward from 0 and stops at the first absent number: with files 0, 1 and 3 it returns 2.
// The error_code overload makes a failed probe count as absent instead of throwing.
int LevelLibrary::Count() const {
  int count = 0;
  std::error_code error;
  while (std::filesystem::is_regular_file(LevelFilePath(folder_, count), error)) ++count;
  return count;
}

Result<std::shared_ptr<const LevelFile>> LevelLibrary::Read(int index) {
  if (auto found = files_.find(index); found != files_.end()) return found->second;
  const std::filesystem::path file = LevelFilePath(folder_, index);
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return Error{file.string() + " does not exist"};
  Result<LevelFile> read = ReadLevelFile(file);
  if (!read.Ok()) return read.GetError();
  auto level = std::make_shared<const LevelFile>(std::move(read).Value());
  // Stored only after a successful read, so an error leaves nothing behind and the next call goes
  // to the disk again. Once stored, a level is returned without looking at the disk.
  files_[index] = level;
  return level;
}

namespace {

engine::Ref<engine::Transform> FirstOfKind(const LevelContents& contents, std::string_view kind) {
  for (const auto& object : contents.OfKind(kind)) {
    // A reference is empty once its object is destroyed, so the search moves on to the next of the
    // kind.
    if (engine::GameObject* found = object.Get())
      return engine::Ref<engine::Transform>(found->GetTransform());
  }
  return {};
}

void FillLevelData(game_core::LevelData& data, const LevelFile& level, const LevelContents& contents) {
  data.EnemyCounter = level.EnemyCounter;
  data.bgChange = static_cast<game_core::BgChange>(level.bgChange);
  data.isTreeTrunkLevel = level.isTreeTrunkLevel;
  data.isBgScaleChange = level.isBgScaleChange;
  data.isChangeComParticlePos = level.isChangeComParticlePos;
  data.CompleteParticlePostion = level.CompleteParticlePostion;
  data.isTutorial = level.isTutorial;
  data.SpawnPos = FirstOfKind(contents, "spawn");
  data.camPos = FirstOfKind(contents, "camera");
  if (engine::Transform* tutorial = FirstOfKind(contents, "tutorial").Get()) {
    data.Tutotial = engine::Ref<engine::GameObject>(tutorial->GetGameObject());
  }
  for (const auto& ai : contents.OfKind("ai_lancer")) data.AiPlayers.push_back(ai);
}

}  // namespace

Result<engine::Ref<engine::GameObject>> LevelLibrary::Create(engine::World& world, int index) {
  Result<std::shared_ptr<const LevelFile>> file = Read(index);
  if (!file.Ok()) return file.GetError();
  const std::shared_ptr<const LevelFile> level = file.Value();
  Result<engine::Template> recipe = builder_->MakeTemplate(*level);
  if (!recipe.Ok()) return recipe.GetError();
  engine::Template inner = std::move(recipe).Value();
  // The level's own values ride on the same recipe, so a copy of the level is complete too.
  engine::Template withData{inner.name, [inner, level](engine::GameObject& root) {
                              // This must run first: it adds the LevelContents that the spawn,
                              // camera, tutorial and lancer lookups read.
                              inner.build(root);
                              auto& data = root.AddComponent<game_core::LevelData>();
                              if (const auto* contents = root.GetComponent<LevelContents>()) {
                                FillLevelData(data, *level, *contents);
                              }
                            }};
  engine::GameObject& root = world.Instantiate(withData);
  return engine::Ref<engine::GameObject>(root);
}

game_core::LevelSource LevelLibrary::SourceOf(std::shared_ptr<LevelLibrary> library) {
  // The captured shared pointer keeps the library and its cache alive as long as the returned
  // source.
  return [library](engine::World& world, int index) { return library->Create(world, index); };
}

}  // namespace lancer::content
