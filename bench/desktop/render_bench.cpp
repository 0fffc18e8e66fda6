// Frame cost of the desktop renderer at the portrait phone size: whole frames offscreen on Mesa's
// software rasteriser (read back, so the driver's queue cannot hide work), and the CPU half alone.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "offscreen_renderer.h"
#include "platform/engine/game_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/screen.h"
#include "test_scene.h"

namespace lancer::desktop {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

/// The test scene plus `extra` balls of 200 triangles spread over the play plane, half of them see-through.
void BuildBusyScene(engine::World& world, int extra) {
  world.GetSystem<render::Screen>().SetSize(kWidth, kHeight);
  BuildTestScene(world);
  const render::MeshPtr ball = MakeSphereMesh(10, 10);
  for (int i = 0; i < extra; ++i) {
    engine::GameObject& object = world.CreateObject("Extra");
    object.GetTransform().SetPosition(
        {-2.5f + 0.25f * static_cast<float>(i % 21), -3.5f + 0.35f * static_cast<float>(i / 21), 1.0f});
    object.GetTransform().SetLocalScale(glm::vec3(0.3f));
    auto material = render::Material::Create(
        "Extra", {0.3f + 0.003f * static_cast<float>(i), 0.6f, 0.8f, i % 2 ? 0.5f : 1.0f});
    if (i % 2) material->SetMode(render::RenderMode::kTransparent);
    object.AddComponent<render::MeshRenderer>(ball, material);
  }
  world.StepFrame(1.0 / 60);
}

OffscreenRenderer& Renderer() {
  static std::unique_ptr<OffscreenRenderer> renderer = [] {
    auto made = OffscreenRenderer::Create(kWidth, kHeight);
    if (!made) std::abort();
    return std::move(made).Value();
  }();
  return *renderer;
}

void BM_OffscreenFrame(benchmark::State& state) {
  engine::World world;
  BuildBusyScene(world, static_cast<int>(state.range(0)));
  OffscreenRenderer& renderer = Renderer();
  for (auto _ : state) {
    world.StepFrame(1.0 / 60);
    benchmark::DoNotOptimize(renderer.Render(world).rgba.data());
  }
  state.SetItemsProcessed(state.iterations());  // items per second = frames per second
  state.SetLabel(renderer.DeviceName() + ", " + std::to_string(renderer.Samples()) + "x MSAA");
}
BENCHMARK(BM_OffscreenFrame)->Arg(0)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FramePlanCpu(benchmark::State& state) {
  engine::World world;
  BuildBusyScene(world, static_cast<int>(state.range(0)));
  render::RenderSnapshot snapshot;
  FramePlan plan;
  FrameBuilder& builder = Renderer().Builder();
  for (auto _ : state) {
    PlanFrame(world, kWidth, kHeight, builder, snapshot, plan);
    benchmark::DoNotOptimize(plan.flatVertices.data());
  }
}
BENCHMARK(BM_FramePlanCpu)->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lancer::desktop
