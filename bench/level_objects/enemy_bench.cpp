// One frame of a level of fifty enemies built by the enemy kind: forty idling, ten scared (trembling,
// eyes popping) and all of them turning their heads to a body (target: at most 0.2 ms for the enemies'
// updates, the animation pass and the look-at). The whole frame is measured, physics of the fifty
// kinematic skeletons included, so the figure is an upper bound of the enemies' share.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content/enemy_kind.h"
#include "content/game_assets.h"
#include "content/level_library.h"
#include "content/structure_kinds.h"
#include "game_core/level_data.h"
#include "level_objects/enemy.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace lancer::content {
namespace {

constexpr double kFrame = 1.0 / 60.0;

std::string LevelText() {
  std::string text = R"({"EnemyCounter": 50, "objects": [)";
  for (int i = 0; i < 50; ++i) {
    if (i > 0) text += ',';
    text += R"({"kind": "enemy", "x": )" + std::to_string((i % 10) * 2.5f - 11) + R"(, "y": )" +
            std::to_string((i / 10) * 3.5f - 7) + "}";
  }
  return text + "]}";
}

void BM_FiftyEnemiesFrame(benchmark::State& state) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "lancer_enemy_bench";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "Level_0.json") << LevelText();
  auto builder = std::make_shared<LevelBuilder>();
  RegisterStructureKinds(*builder, GameAssets::Create());
  RegisterEnemyKind(*builder);
  LevelLibrary library(folder, builder);
  engine::World world;
  auto root = library.Create(world, 0);
  if (!root.Ok()) {
    state.SkipWithError("level not built");
    return;
  }
  world.StepFrame(kFrame);
  game_core::LevelData& level = *root.Value()->GetComponent<game_core::LevelData>();
  for (std::size_t i = 0; i < 10; ++i) level.allEnemies[i]->StartElectricShock();
  engine::Transform& body = level.allEnemies[49]->hip->GetTransform();
  level.EnemiesLookAt(&body);
  for (int warm = 0; warm < 30; ++warm) world.StepFrame(kFrame);

  int frame = 0;
  for (auto _ : state) {
    // Renews the look-at window now and then, as the kills of a level would.
    if (++frame % 60 == 0) level.EnemiesLookAt(&body);
    world.StepFrame(kFrame);
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FiftyEnemiesFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lancer::content
