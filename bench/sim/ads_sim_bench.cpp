// One hour of game time (216,000 frames) through the scenario runner with a busy timeline: a level every
// 30 s with its banner, analytics and game-over interstitial, a rewarded ad every minute, a custom event
// every second, the trace written to disk. Target: at least 25,000 times real time. And the shipped day of
// busy play (assets/scenarios/soak_24h.json), whose peak memory must not grow with its length (40 MiB).

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "sim/runner.h"
#include "sim/scenario.h"

namespace {

constexpr double kHour = 3600;

std::string BusyHour() {
  nlohmann::json steps = nlohmann::json::array();
  const auto call = [&steps](double at, const char* operation,
                             nlohmann::json args = nlohmann::json::array()) {
    steps.push_back({{"at", at}, {"call", operation}, {"args", std::move(args)}});
  };
  int level = 1;
  for (double t = 2; t < kHour; t += 30, ++level) {
    call(t, "User_Current_Level", {level});
    call(t, "Show_GamePlay_Banner_Ad");
    call(t, "LogLevelStart", {level});
    call(t + 25, "LogLevelCompleteSuccessful", {level});
    call(t + 25.5, "GameOverStart_Interstitial_Ad");
    call(t + 25.9, "RateUs", {level});
    // The prompt pauses the game until answered; the player closes it.
    call(t + 27, "CloseRateUs");
  }
  for (double t = 45; t < kHour; t += 60) call(t, "Revive_Rewarded_Ad", {"revive"});
  for (double t = 1; t < kHour; t += 1) call(t, "LogCustomEvent", {"tick"});
  return nlohmann::json{
      {"name", "Busy hour"},
      {"profile",
       {{"android", {{"totalMemoryBytes", 4294967296LL}, {"availableMemoryBytes", 2147483648LL}}}}},
      {"steps", steps},
      {"end", kHour}}
      .dump();
}

void BM_OneHourOfGameTime(benchmark::State& state) {
  const lancer::sim::ScenarioRead read = lancer::sim::ReadScenario(BusyHour(), ".");
  if (!read.scenario) {
    state.SkipWithError(read.issues.front().ToString().c_str());
    return;
  }
  lancer::sim::RunOptions options;
  options.outDir = std::filesystem::temp_directory_path() / "lancer-ads-sim-bench";
  options.muteConsole = true;
  std::int64_t events = 0;
  double gameSeconds = 0;
  for (auto _ : state) {
    const lancer::sim::RunResult result = lancer::sim::RunScenario(*read.scenario, options);
    gameSeconds = result.final["end"]["game"].get<double>();
    events = 0;
    for (const auto& count : result.final["counts"]) events += count.get<std::int64_t>();
    benchmark::DoNotOptimize(result.final);
  }
  state.counters["x_real_time"] =
      benchmark::Counter(kHour * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["trace_events"] = static_cast<double>(events);
  state.counters["game_seconds"] = gameSeconds;
  std::error_code ignored;
  std::filesystem::remove_all(options.outDir, ignored);
}
BENCHMARK(BM_OneHourOfGameTime)->Unit(benchmark::kSecond)->Iterations(3);

void BM_DayOfPlaySoak(benchmark::State& state) {
  const lancer::sim::ScenarioRead read =
      lancer::sim::ReadScenarioFile(std::filesystem::path(LANCER_SCENARIOS_DIR) / "soak_24h.json");
  if (!read.scenario) {
    state.SkipWithError(read.issues.empty() ? "soak_24h.json" : read.issues.front().ToString().c_str());
    return;
  }
  lancer::sim::RunOptions options;
  options.outDir = std::filesystem::temp_directory_path() / "lancer-ads-sim-soak";
  options.muteConsole = true;
  double realSeconds = 0;
  for (auto _ : state) {
    const lancer::sim::RunResult result = lancer::sim::RunScenario(*read.scenario, options);
    realSeconds = result.final["end"]["real"].get<double>();
    benchmark::DoNotOptimize(result.final);
  }
  state.counters["x_real_time"] =
      benchmark::Counter(realSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // The process's peak so far, so an upper bound of the soak's own.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_mib"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  std::error_code ignored;
  std::filesystem::remove_all(options.outDir, ignored);
}
BENCHMARK(BM_DayOfPlaySoak)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
