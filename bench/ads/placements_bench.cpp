// The hub's placements: the cost of a gated interstitial request that the delay gate stops, and of the
// per-frame timer work.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "ads/monetization_objects.h"
#include "ads/networks/device_ram_check.h"
#include "ads/placements/remote_values.h"
#include "platform/engine/world.h"
#include "platform/services/service_hub.h"
#include "platform/services/service_profile.h"
#include "platform/store/data_dir.h"
#include "platform/store/prefs_store.h"

namespace lancer::ads {
namespace {

// A scratch folder for the player's store, removed after everything in it is closed.
struct ScratchDir {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("lancer-placements-bench-" + std::to_string(getpid()));
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

// The start-up scene's monetization objects in a headless world, two seconds in.
class MonetizationWorld {
 public:
  MonetizationWorld() : prefs_(store::PrefsStore::Open(dir_.path / store::kPrefsFileName)) {
    world_.SetPrefs(*prefs_);
    services::ServiceProfile profile = services::DefaultServiceProfile();
    profile.android.totalMemoryBytes = std::int64_t{4} << 30;
    profile.android.availableMemoryBytes = std::int64_t{1} << 30;
    world_.GetSystem<services::ServiceHub>().Configure(profile, dir_.path);
    world_.RegisterScene("Splash", [](engine::World& world) { BuildMonetizationObjects(world, {}); });
    world_.LoadScene("Splash");
    for (int frame = 0; frame < 120; ++frame) world_.StepFrame(1.0 / 60);
  }
  RemoteValues& Hub() { return *RemoteValues::Instance.Get(); }

 private:
  // Destroyed in reverse: the world, then the store, then the folder.
  ScratchDir dir_;
  std::unique_ptr<store::PrefsStore> prefs_;
  engine::World world_;
};

// Target: at most 1 us. The request records its placement name, passes the memory gate (already
// qualified) and stops at the delay gate.
void BM_GatedInterstitialStopsAtTheDelayGate(benchmark::State& state) {
  MonetizationWorld run;
  RemoteValues& hub = run.Hub();
  auto& record = hub.LoadRemoteValues.Interstitial.GameOverScreen_Interstitial;
  record.AdStatus = true;
  record.AdByLevel = false;
  hub.All_Intersitial_Status = true;
  hub.LoadRemoteValues.Initial_GearUpTimerWork.InitialTimer = false;
  hub.LoadRemoteValues.DelayAds_Work.DelayTimer = true;
  hub.ShowAdNow = false;
  DeviceRamCheck::Instance->Ram_Ok = true;
  for (auto _ : state) {
    hub.GameOverStart_Interstitial_Ad();
    benchmark::DoNotOptimize(hub.Intersitital_PlacementName.data());
  }
  if (hub.IsRoutineRunning("Show_Intersitital_Ad_Now")) state.SkipWithError("the delay gate did not stop it");
}
BENCHMARK(BM_GatedInterstitialStopsAtTheDelayGate);

// Target: at most 100 ns. Both timers counting.
void BM_PerFrameTimerWork(benchmark::State& state) {
  MonetizationWorld run;
  RemoteValues& hub = run.Hub();
  hub.timerStartedDelayAdTimer = true;
  hub.ShowAdNow = false;
  hub.timeToCompleteDelayAdTimer = 1e30f;
  hub.timerStartedInitialAdTimer = true;
  hub.Initial_GearUp_Complete = false;
  hub.timeToComplete_InitialAdTimer = 1e30f;
  for (auto _ : state) {
    hub.AdvanceAdTimers(1.0f / 60);
    benchmark::DoNotOptimize(hub.currentTimeDelayAdTimer);
  }
}
BENCHMARK(BM_PerFrameTimerWork);

}  // namespace
}  // namespace lancer::ads
