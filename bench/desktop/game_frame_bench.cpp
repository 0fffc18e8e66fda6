// The front end's cost per frame of the game itself, at the portrait phone size, on the busiest shipped
// level (the one with the most draws): the CPU half outside the GL driver (snapshot, UI, ad screens,
// frame plan), and whole frames of `lancer render` on Mesa's software rasteriser.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "ad_screens.h"
#include "content/game_boot.h"
#include "content/level_library.h"
#include "offscreen_renderer.h"
#include "platform/engine/world.h"
#include "platform/services/service_hub.h"
#include "platform/store/prefs_store.h"

namespace lancer::desktop {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kSettleFrames = 30;

OffscreenRenderer& Renderer() {
  static std::unique_ptr<OffscreenRenderer> renderer = [] {
    auto made = OffscreenRenderer::Create(kWidth, kHeight);
    if (!made) std::abort();
    return std::move(made).Value();
  }();
  return *renderer;
}

/// A booted game at one level, on a store of its own.
class GameAtLevel {
 public:
  explicit GameAtLevel(int level)
      : folder_(std::filesystem::temp_directory_path() / ("lancer-bench-" + std::to_string(level))) {
    std::filesystem::remove_all(folder_);
    prefs_ = store::PrefsStore::Open(folder_ / "prefs.db");
    world_ = std::make_unique<engine::World>();
    world_->SetPrefs(*prefs_);
    content::BootIntoLevel(*world_, content::GameBoot{}, level, kSettleFrames);
  }
  ~GameAtLevel() {
    world_.reset();
    prefs_.reset();
    std::filesystem::remove_all(folder_);
  }
  engine::World& World() { return *world_; }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<store::PrefsStore> prefs_;
  std::unique_ptr<engine::World> world_;
};

/// The shipped level with the most draws in its first frames.
int BusiestLevel() {
  static const int busiest = [] {
    const int count = content::LevelLibrary(content::DefaultLevelsFolder(), nullptr).Count();
    int best = 0;
    std::size_t most = 0;
    for (int level = 0; level < count; ++level) {
      GameAtLevel game(level);
      render::RenderSnapshot snapshot;
      FramePlan plan;
      PlanFrame(game.World(), kWidth, kHeight, Renderer().Builder(), snapshot, plan);
      if (snapshot.draws.size() > most) {
        most = snapshot.draws.size();
        best = level;
      }
    }
    return best;
  }();
  return busiest;
}

void BM_GameFrontEndCpu(benchmark::State& state) {
  const int level = BusiestLevel();
  GameAtLevel game(level);
  engine::World& world = game.World();
  services::ServiceHub& hub = world.GetSystem<services::ServiceHub>();
  AdScreens screens;
  Overlay overlay(Renderer().Font());
  render::RenderSnapshot snapshot;
  FramePlan plan;
  for (auto _ : state) {
    overlay.Clear();
    screens.Build(world, &hub, {kWidth, kHeight}, overlay);
    PlanFrame(world, kWidth, kHeight, Renderer().Builder(), snapshot, plan, &overlay);
    benchmark::DoNotOptimize(plan.flatVertices.data());
  }
  state.SetLabel("level " + std::to_string(level + 1) + ", " + std::to_string(snapshot.draws.size()) +
                 " draws");
}
BENCHMARK(BM_GameFrontEndCpu)->Unit(benchmark::kMicrosecond);

void BM_GameRenderFrame(benchmark::State& state) {
  const int level = BusiestLevel();
  GameAtLevel game(level);
  engine::World& world = game.World();
  OffscreenRenderer& renderer = Renderer();
  renderer.SetSamples(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    world.StepFrame(1.0 / 60);
    benchmark::DoNotOptimize(renderer.Render(world).rgba.data());
  }
  state.SetItemsProcessed(state.iterations());  // items per second = frames per second
  state.SetLabel("level " + std::to_string(level + 1) + ", " + renderer.DeviceName() + ", " +
                 std::to_string(renderer.Samples()) + "x MSAA");
}
// Samples per pixel: 1 (what a software rasteriser draws fastest) and 4 (the default of lancer render).
BENCHMARK(BM_GameRenderFrame)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace lancer::desktop
