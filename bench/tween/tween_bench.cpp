// One frame of the tween pass with 1,000 running tweens: half float getter/setter tweens, half transform
// moves, over a spread of eases. Target: at most 50 us per frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_system.h"
#include "platform/tween/tweens.h"

namespace lancer::tween {
namespace {

constexpr int kTweens = 1000;
constexpr double kFrame = 1.0 / 60.0;
constexpr Ease kEases[] = {Ease::kLinear,     Ease::kOutQuad,   Ease::kInOutSine, Ease::kOutBack,
                           Ease::kOutElastic, Ease::kOutBounce, Ease::kInOutExpo, Ease::kInOutCubic};

// `parentedEvery`: one moved object in that many sits under a parent (0: none), so that its world moves
// pay for the conversion to local space.
struct Scene {
  engine::World world;
  std::vector<float> values = std::vector<float>(kTweens / 2, 0.0f);

  explicit Scene(int parentedEvery) {
    engine::Transform& root = world.CreateObject("root").GetTransform();
    for (int i = 0; i < kTweens; ++i) {
      const Ease ease = kEases[i % std::size(kEases)];
      const float duration = 0.5f + 0.01f * static_cast<float>(i % 50);
      if (i % 2 == 0) {
        float& value = values[static_cast<std::size_t>(i / 2)];
        To(
            world, [&value] { return value; }, [&value](float v) { value = v; }, 10.0f, duration)
            .SetEase(ease)
            .SetLoops(-1, LoopType::kYoyo);
      } else {
        const int mover = i / 2;
        engine::Transform* parent = parentedEvery > 0 && mover % parentedEvery == 0 ? &root : nullptr;
        engine::Transform& t = world.CreateObject("mover" + std::to_string(i), parent).GetTransform();
        Move(t, {1, 2, 3}, duration).SetEase(ease).SetLoops(-1, LoopType::kYoyo);
      }
    }
    world.StepFrame(kFrame);  // every tween has started
  }
};

// Shared machines are noisy: the fastest of several runs is the figure that tracks the code.
double Fastest(const std::vector<double>& runs) {
  return *std::min_element(runs.begin(), runs.end());
}

// The tween pass alone, as the world runs it each frame.
void BM_TweenPass(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  TweenSystem& system = TweenSystem::Of(scene.world);
  for (auto _ : state) {
    system.FrameUpdate();
    benchmark::DoNotOptimize(scene.values.data());
  }
  state.counters["tweens"] = static_cast<double>(system.ActiveCount());
}
BENCHMARK(BM_TweenPass)
    ->ArgName("parentedEvery")
    ->Arg(0)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", Fastest)
    ->ReportAggregatesOnly(true);

// A whole headless frame with the same tweens, for scale.
void BM_FrameWithTweens(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    scene.world.StepFrame(kFrame);
    benchmark::DoNotOptimize(scene.values.data());
  }
}
BENCHMARK(BM_FrameWithTweens)
    ->ArgName("parentedEvery")
    ->Arg(0)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", Fastest)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace lancer::tween
