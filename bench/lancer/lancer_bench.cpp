// The lancer's aim on the 100-bounce mirror level of the physics benchmark, with its enemy and fire
// queries, next to the physics layer's bare trace of the same level in the same run (target: at most
// 1.5 times the bare trace); and one frame of the game step with four lancers aiming at once in that
// level (target: 0.5 ms). Run with --benchmark_repetitions=5 for medians.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include <glm/geometric.hpp>

#include "content/game_assets.h"
#include "content/lancer_kind.h"
#include "game_core/game_manager.h"
#include "game_core/level_data.h"
#include "lancer/player_arrow_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rotation.h"
#include "platform/engine/world.h"
#include "platform/physics/aim_scene.h"  // tests/: shared fixture loader
#include "platform/physics/physics_world.h"
#include "platform/render/line_renderer.h"

namespace lancer::lancers {
namespace {

namespace aim_scene = physics::aim_scene;

constexpr double kFrame = 1.0 / 60.0;

/// The fixture level with a game manager, a tree-trunk level (so the fire queries run) and `count`
/// lancers whose aim starts where the fixture's does, a little apart across the bounce.
struct Level {
  explicit Level(int count) {
    content::NameGameLayers();  // the fixture's layer names then find the game's layers
    auto loaded = aim_scene::Load();
    if (!loaded) return;
    scene = std::move(*loaded);
    layers = aim_scene::NameLayers();
    aim_scene::Build(world, scene);
    world.Instantiate(engine::Template{"GameManager", [this](engine::GameObject& object) {
                                         game = &object.AddComponent<game_core::GameManager>();
                                       }});
    level = &world.CreateObject("Level").AddComponent<game_core::LevelData>();
    level->EnemyCounter = 1;
    level->isTreeTrunkLevel = true;
    game->CurrentLevelData = level;

    const glm::vec3 d = glm::normalize(scene.aimDirection);
    // The heading that turns the lancer's up axis into the aim direction.
    const glm::quat rotation = engine::Euler(0, 0, glm::degrees(std::atan2(-d.x, d.y)));
    for (int i = 0; i < count; ++i) {
      const glm::vec3 origin = scene.aimOrigin + glm::vec3(0, 0.3f * static_cast<float>(i), 0);
      engine::GameObject& object = world.Instantiate(content::LancerTemplate(nullptr), origin, rotation);
      auto* lancer = object.GetComponent<PlayerArrowController>();
      lancer->currentLevelData = level;
      lancer->launchDir = d;
      lancers.push_back(lancer);
    }
    world.StepFrame(kFrame);
    physics::PhysicsWorld::Of(world).SyncTransforms();
  }

  aim_scene::Scene scene;
  aim_scene::Layers layers{};
  engine::World world;
  game_core::GameManager* game = nullptr;
  game_core::LevelData* level = nullptr;
  std::vector<PlayerArrowController*> lancers;
};

// The physics layer's own trace of the fixture: one closest hit and five all-hit queries per leg.
void BM_BareTrace(benchmark::State& state) {
  Level fixture(0);
  std::vector<physics::RaycastHit> scratch;
  auto& physics = physics::PhysicsWorld::Of(fixture.world);
  for (auto _ : state) {
    const auto result = aim_scene::TraceWorld(physics, fixture.scene, fixture.layers, scratch);
    benchmark::DoNotOptimize(result.hits);
  }
}
BENCHMARK(BM_BareTrace)->Unit(benchmark::kMicrosecond);

// The lancer's trace of the same level: the wall ray, the enemy and fire queries and both lines.
void BM_LancerAim(benchmark::State& state) {
  Level fixture(1);
  PlayerArrowController& lancer = *fixture.lancers.front();
  for (auto _ : state) {
    lancer.UpdateAimPreview();
    benchmark::DoNotOptimize(lancer.aimLine->PositionCount());
  }
  if (lancer.aimLine->PositionCount() != PlayerArrowController::kMaxBounces + 1) {
    state.SkipWithError("the lancer's aim does not bounce 100 times in the fixture");
  }
}
BENCHMARK(BM_LancerAim)->Unit(benchmark::kMicrosecond);

// One whole frame of the game with the finger down and four lancers tracing 100 bounces each.
void BM_FourLancersAimingFrame(benchmark::State& state) {
  Level fixture(4);
  fixture.game->OnFingerStatus = true;
  fixture.world.StepFrame(kFrame);  // the swing starts and bends
  for (auto _ : state) fixture.world.StepFrame(kFrame);
  for (PlayerArrowController* lancer : fixture.lancers) {
    if (!lancer->isAiming || lancer->aimLine->PositionCount() != PlayerArrowController::kMaxBounces + 1) {
      state.SkipWithError("every lancer must be aiming through 100 bounces");
      break;
    }
  }
}
BENCHMARK(BM_FourLancersAimingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lancer::lancers

int main(int argc, char** argv) {
  if (!std::filesystem::is_regular_file(lancer::physics::aim_scene::FixturePath())) {
    std::fprintf(stderr, "fixture not found: %s\n", lancer::physics::aim_scene::FixturePath().c_str());
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
