// The main-thread action queue.

#include <benchmark/benchmark.h>

#include "ads/networks/thread_dispatcher.h"

namespace lancer::ads {
namespace {

// Target: at most 2 ns, one atomic load and no lock.
void BM_EmptyDrain(benchmark::State& state) {
  ThreadDispatcher::Clear();
  ThreadDispatcher dispatcher;
  for (auto _ : state) dispatcher.ExecuteEvents();
}
BENCHMARK(BM_EmptyDrain);

// Target: at least 5 million actions per second, enqueued and drained on one thread.
void BM_EnqueueAndDrain(benchmark::State& state) {
  ThreadDispatcher::Clear();
  ThreadDispatcher dispatcher;
  const int batch = static_cast<int>(state.range(0));
  int counter = 0;
  for (auto _ : state) {
    for (int i = 0; i < batch; ++i) ThreadDispatcher::Enqueue([&counter] { ++counter; });
    dispatcher.ExecuteEvents();
  }
  benchmark::DoNotOptimize(counter);
  state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_EnqueueAndDrain)->Arg(1)->Arg(64);

}  // namespace
}  // namespace lancer::ads
