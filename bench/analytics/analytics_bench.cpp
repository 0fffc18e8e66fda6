// Cost of one game moment sent to all three analytics services.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "ads/placements/remote_values.h"
#include "platform/engine/world.h"
#include "platform/services/service_hub.h"
#include "remote_config/firebase_handler.h"

namespace lancer::ads {
namespace {

// Target: at most 5 µs per LogLevelStart(int), with GameAnalytics, AppMetrica (event and flush) and
// Firebase (initialised, so it sends) all recording.
void BM_LogLevelStartThroughAllServices(benchmark::State& state) {
  engine::World world;
  world.GetSystem<services::ServiceHub>().Configure(services::DefaultServiceProfile(), {});
  engine::GameObject& object = world.CreateObject("Monetization");
  auto& firebase = object.AddComponent<remote_config::FirebaseHandler>();
  auto& hub = object.AddComponent<RemoteValues>();
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!firebase.firebaseInitialized() && std::chrono::steady_clock::now() < giveUp) {
    world.StepFrame(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!firebase.firebaseInitialized()) {
    state.SkipWithError("Firebase did not start");
    return;
  }
  int level = 0;
  for (auto _ : state) {
    hub.LogLevelStart(level);
    level = (level + 1) % 500;
  }
  const auto reports = world.GetSystem<services::ServiceHub>().Recorder().Find("firebase", "log-event");
  if (reports.size() < static_cast<std::size_t>(state.iterations()))
    state.SkipWithError("Firebase events missing");
}
BENCHMARK(BM_LogLevelStartThroughAllServices)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lancer::ads
