// Frame-loop costs: per-component dispatch and delayed calls.

#include <benchmark/benchmark.h>

#include <random>

#include "platform/engine/world.h"

namespace lancer::engine {
namespace {

// The empty body leaves only the engine's own dispatch to be timed.
struct Empty : Component {
  void Update() override {}
};

// Target: at most 20 ns per component per frame, fixed steps and LateUpdate included.
void BM_FrameWithActiveComponents(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  World world;
  for (int i = 0; i < count; ++i) world.CreateObject("c").AddComponent<Empty>();
  world.StepFrame(1.0 / 60);  // Awake and Start out of the way
  for (auto _ : state) world.StepFrame(1.0 / 60);
  // Inverting the rate gives time per item: a frame of 200 us over 10,000 components reads as 20
  // ns.
  state.counters["ns_per_component"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * count,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithActiveComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

struct Callee : Component {
  // Binds the name to the method, since Schedule is given only the string "Tick".
  Callee() { BindMethod("Tick", &Callee::Tick); }
  void Tick() { ++calls; }
  int calls = 0;
};

// Target: scheduling plus firing at most 100 ns per call, with 10,000 pending.
void BM_DelayedCallsScheduleAndFire(benchmark::State& state) {
  const int calls = static_cast<int>(state.range(0));
  World world;
  std::vector<Callee*> owners;
  for (int i = 0; i < 1000; ++i) owners.push_back(&world.CreateObject("o").AddComponent<Callee>());
  // A fixed seed repeats the same delays in each run, and drawing them before the loop keeps the
  // generator out of the timing.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> delay(0.0, 1.0);
  std::vector<double> delays(static_cast<std::size_t>(calls));
  for (double& d : delays) d = delay(random);
  DelayedCalls& queue = world.GetDelayedCalls();
  double now = 0;
  for (auto _ : state) {
    // Spreads the calls evenly: 10,000 calls over 1,000 owners make 10 each.
    for (int i = 0; i < calls; ++i)
      queue.Schedule(*owners[static_cast<std::size_t>(i) % owners.size()], "Tick",
                     now + delays[static_cast<std::size_t>(i)]);
    // Delays stay below 1 second and the last drain is at 61/60, about 1.017, so the whole batch
    // fires within its iteration.
    for (int frame = 0; frame <= 61; ++frame) queue.RunDue(now + frame / 60.0);
    // Moves past that last drain, so time never runs backwards between batches.
    now += 2;
  }
  // A leftover call would mean that the measured time did not cover all the firing.
  if (queue.PendingCount() != 0) state.SkipWithError("calls left pending");
  state.counters["ns_per_call"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * calls,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DelayedCallsScheduleAndFire)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lancer::engine
