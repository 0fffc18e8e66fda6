// Per-frame costs of the render data: stepping 10,000 live particles (target: at most 100 us) and
// building the draw list of a level-sized world (200 renderers, 4 lines, 6 particle effects, 20 UI
// elements; target: at most 50 us).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "content/meshes/enemy_parts.h"
#include "content/meshes/primitives.h"
#include "content/meshes/spear.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/render/camera.h"
#include "platform/render/image.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_simulation.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_snapshot_system.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/text.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_draw.h"

namespace lancer::render {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Appending rather than operator+ keeps GCC 12's false -Wrestrict alarm on string concatenation away.
std::string Named(const char* prefix, int i) {
  std::string name = prefix;
  name += ' ';
  name += std::to_string(i);
  return name;
}

// Ten effects of a thousand particles each, with gravity and both over-lifetime curves on, so every
// loop of the step runs.
void BM_Particles10k(benchmark::State& state) {
  engine::World world;
  for (int i = 0; i < 10; ++i) {
    engine::GameObject& object = world.CreateObject(Named("fx", i));
    // The object stays inactive while its settings are filled in, so the effect first becomes
    // active with the complete set, and the burst is emitted only after that.
    object.SetActive(false);
    auto& fx = object.AddComponent<ParticleSystem>();
    ParticleSettings& s = fx.Settings();
    // The cap matches the burst of 1000 below. Raising the burst alone would not be enough for
    // more particles, as both numbers have to move together.
    s.maxParticles = 1000;
    // No continuous emission: the particle count comes from the one burst alone.
    s.rateOverTime = 0;
    // A lifetime of 1e9 s outlasts any run, since a step ages a particle by only 1/60 s. None
    // expires, so every iteration works on the same number of particles.
    s.startLifetime = MinMaxFloat::Constant(1e9f);
    s.startSpeed = MinMaxFloat::Between(1, 4);
    s.gravityModifier = 0.5f;
    s.shape = ParticleShape::kSphere;
    s.colorOverLifetime.keys = {{0, {1, 1, 1, 1}}, {0.5f, {1, 0.5f, 0, 1}}, {1, {1, 0, 0, 0}}};
    s.sizeOverLifetime.keys = {{0, 1}, {1, 0}};
    object.SetActive(true);
    fx.Emit(1000);
  }
  world.StepFrame(kFrame);  // sets the frame's delta that the simulation reads
  auto& simulation = world.GetSystem<ParticleSimulation>();
  for (auto _ : state) {
    // The system is called directly rather than through StepFrame, so only the particle step is
    // timed. No frame runs in between, so each pass advances by the delta left from the frame
    // above.
    simulation.EndOfFrame();
    // Makes the compiler treat the particle writes as observed, so it cannot drop them as unused.
    benchmark::ClobberMemory();
  }
  // A fixed figure, not a measurement: 10 effects times 1000 particles. Change it together with
  // the loop above.
  state.counters["particles"] = 10000;
}
BENCHMARK(BM_Particles10k)->Unit(benchmark::kMicrosecond);

// The constructor builds the entire scene, so a benchmark only has to step the world once before
// it takes snapshots.
struct Level {
  engine::World world;

  Level() {
    engine::GameObject& cameraObject = world.CreateObject("Main Camera");
    cameraObject.SetTag(Camera::kMainCameraTag);
    cameraObject.GetTransform().SetPosition({0, 0, -20});
    cameraObject.AddComponent<Camera>();

    std::vector<std::shared_ptr<Material>> walls;
    for (int i = 0; i < 5; ++i) walls.push_back(Material::Create(Named("Wall", i)));
    auto glass = Material::Create("Glass", {1, 1, 1, 0.78f});
    glass->SetMode(RenderMode::kTransparent);
    const MeshPtr box = content::MakeRoundedBox({1, 1, 1}, 0.1f);
    const MeshPtr head = content::MakeEnemyPart(content::EnemyPart::kHead);
    const MeshPtr spear = content::MakeSpear();

    for (int i = 0; i < 200; ++i) {
      engine::GameObject& object = world.CreateObject(Named("r", i));
      // A grid of 20 columns and 10 rows with the depth cycling through 0 to 6. For example i = 47
      // gives x = 7 - 10 = -3, y = 2 - 5 = -3 and z = 5.
      object.GetTransform().SetPosition(
          {static_cast<float>(i % 20) - 10, static_cast<float>(i / 20) - 5, static_cast<float>(i % 7)});
      // The index ranges fix the mix of the 200 renderers: 10 skinned spears, 20 glass boxes, 20
      // heads and 150 plain boxes.
      if (i < 10) {
        auto& skin = object.AddComponent<SkinnedMeshRenderer>(spear, walls[0]);
        // Weights run from 0 to 90 in steps of ten, so no two spears have the same one.
        skin.SetBlendShapeWeight(0, static_cast<float>(i * 10));
      } else if (i < 30) {
        object.AddComponent<MeshRenderer>(box, glass);
      } else if (i < 50) {
        object.AddComponent<MeshRenderer>(head, walls[1]).GetMaterial()->SetFloat(Material::kBlend, 0.3f);
      } else {
        // The 150 remaining boxes cycle through the five wall materials, 30 to each, so neighbours
        // in creation order never share one.
        object.AddComponent<MeshRenderer>(box, walls[static_cast<std::size_t>(i) % walls.size()]);
      }
    }
    for (int i = 0; i < 4; ++i) {
      auto& line = world.CreateObject(Named("aim", i)).AddComponent<LineRenderer>();
      std::vector<glm::vec3> points;
      for (int k = 0; k < 10; ++k) points.push_back({static_cast<float>(k), static_cast<float>(i), 0});
      line.SetPositions(points);
    }
    for (int i = 0; i < 6; ++i) {
      auto& fx = world.CreateObject(Named("fx", i)).AddComponent<ParticleSystem>();
      // As emission is off, the six effects hold only what Emit adds, 40 requested for each.
      fx.Settings().rateOverTime = 0;
      fx.Emit(40);
    }
    auto& snapshots = world.GetSystem<RenderSnapshotSystem>();
    // Twenty real UI elements (labels and panels under a canvas), gathered as the front ends do.
    engine::GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<ui::Canvas>();
    for (int i = 0; i < 20; ++i) {
      engine::GameObject& element = world.CreateObject(Named("ui", i), &canvas.GetTransform());
      auto& rect = element.AddComponent<ui::RectTransform>();
      // Positions run from x = -400 to 360 in steps of 40. With a width of 200, neighbouring
      // elements overlap.
      rect.anchoredPosition = {static_cast<float>(i * 40 - 400), 700};
      rect.sizeDelta = {200, 80};
      // Odd indices become labels and even ones images, ten of each.
      if (i % 2) {
        element.AddComponent<Text>().text = "LVL 12";
      } else {
        element.AddComponent<Image>();
      }
    }
    snapshots.SetUiGatherer(ui::GatherUi);
  }
};

void BM_RenderSnapshotLevel(benchmark::State& state) {
  Level level;
  // One whole frame runs before timing starts, so the work of a first frame stays out of the
  // result.
  level.world.StepFrame(kFrame);
  auto& snapshots = level.world.GetSystem<RenderSnapshotSystem>();
  for (auto _ : state) {
    // The world is not stepped inside the loop, so every pass builds its snapshot from the same
    // unchanged scene, and updates and physics are not timed.
    snapshots.Request();
    snapshots.EndOfFrame();
    benchmark::DoNotOptimize(snapshots.Latest().draws.data());
  }
  // Both counts come from the last snapshot, so a scene that loses draws or UI elements shows up
  // here and is not mistaken for a faster build.
  state.counters["draws"] = static_cast<double>(snapshots.Latest().draws.size());
  state.counters["ui"] = static_cast<double>(snapshots.Latest().ui.size());
}
BENCHMARK(BM_RenderSnapshotLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lancer::render
