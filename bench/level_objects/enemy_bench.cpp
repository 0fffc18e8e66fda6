// One frame of a level of fifty enemies built by the enemy kind: forty idling, ten scared (trembling,
// eyes popping) and all of them turning their heads to a body (target: at most 0.2 ms for the enemies'
// updates, the animation pass and the look-at). The whole frame is measured, physics of the fifty
// kinematic skeletons included, and again without its fixed steps, which is the target's figure.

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
#include "platform/anim/animator_system.h"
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

// The fifty enemies of the level, forty idling and ten scared, all looking at the last one's body.
struct Showcase {
  engine::World world;
  game_core::LevelData* level = nullptr;
  engine::Transform* body = nullptr;
};

bool Build(Showcase& scene) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "lancer_enemy_bench";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "Level_0.json") << LevelText();
  auto builder = std::make_shared<LevelBuilder>();
  RegisterStructureKinds(*builder, GameAssets::Create());
  RegisterEnemyKind(*builder);
  LevelLibrary library(folder, builder);
  auto root = library.Create(scene.world, 0);
  std::filesystem::remove_all(folder);
  if (!root.Ok()) return false;
  scene.world.StepFrame(kFrame);
  scene.level = root.Value()->GetComponent<game_core::LevelData>();
  for (std::size_t i = 0; i < 10; ++i) scene.level->allEnemies[i]->StartElectricShock();
  scene.body = &scene.level->allEnemies[49]->hip->GetTransform();
  scene.level->EnemiesLookAt(scene.body);
  for (int warm = 0; warm < 30; ++warm) scene.world.StepFrame(kFrame);
  return true;
}

// The whole frame: updates, tweens, physics of the fifty kinematic skeletons, animation, look-at.
void BM_FiftyEnemiesFrame(benchmark::State& state) {
  Showcase scene;
  if (!Build(scene)) {
    state.SkipWithError("level not built");
    return;
  }
  int frame = 0;
  for (auto _ : state) {
    // Renews the look-at window now and then, as the kills of a level would.
    if (++frame % 60 == 0) scene.level->EnemiesLookAt(scene.body);
    scene.world.StepFrame(kFrame);
  }
}
BENCHMARK(BM_FiftyEnemiesFrame)->Unit(benchmark::kMicrosecond);

// The frame without its fixed steps: what the target speaks of, the enemies' updates and tweens (the
// trembling, the eye pops), the animation pass and the look-at, with the skeletons' physics left out.
void BM_FiftyEnemiesFrameWithoutPhysics(benchmark::State& state) {
  Showcase scene;
  if (!Build(scene)) {
    state.SkipWithError("level not built");
    return;
  }
  scene.world.GetTime().SetFixedDeltaTime(1e6f);  // no fixed step comes due
  int frame = 0;
  for (auto _ : state) {
    if (++frame % 60 == 0) scene.level->EnemiesLookAt(scene.body);
    scene.world.StepFrame(kFrame);
  }
}
BENCHMARK(BM_FiftyEnemiesFrameWithoutPhysics)->Unit(benchmark::kMicrosecond);

// The animation pass and the look-at pass alone, over the same fifty enemies.
void BM_FiftyEnemiesAnimationAndLookAt(benchmark::State& state) {
  Showcase scene;
  if (!Build(scene)) {
    state.SkipWithError("level not built");
    return;
  }
  anim::AnimatorSystem& animation = anim::AnimatorSystem::Of(scene.world);
  anim::LookAtSystem& lookAt = scene.world.GetSystem<anim::LookAtSystem>();
  for (auto _ : state) {
    animation.AnimationPass();
    lookAt.AnimationPass();
  }
}
BENCHMARK(BM_FiftyEnemiesAnimationAndLookAt)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lancer::content
