// One hour of game time of a level played in a loop through the game runner: the first level alone in
// its level folder (so every win reloads it), won with one swing every 8 s (450 wins), the trace written
// to disk.
// Target: at least 1,000 times real time.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "game_sim/game_runner.h"

namespace {

constexpr double kHour = 3600;

// An hour of play: `shots` says whether the player shoots (a win and a new level every 8 s) or leaves the
// level on screen, which shows what the frames alone cost next to building the levels.
void OneHour(benchmark::State& state, bool shots) {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "lancer-game-sim-bench";
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
  std::filesystem::create_directories(root / "levels");
  std::filesystem::copy_file(std::filesystem::path(LANCER_LEVELS_DIR) / "Level_0.json",
                             root / "levels" / "Level_0.json");
  nlohmann::json scenario = {{"name", "Level 0 in a loop"},
                             {"startLevel", 0},
                             {"levels", "levels"},
                             {"steps", nlohmann::json::array()},
                             {"end", kHour}};
  if (shots) {
    scenario["steps"] = {
        {{"at", 4}, {"every", 8}, {"until", kHour}, {"swing", {{"angle", -91}, {"hold", 0.2}}}},
        // Every fifth win asks for a rating, which holds the game until the player closes it.
        {{"at", 7.9}, {"every", 8}, {"until", kHour}, {"call", "CloseRateUs"}}};
  }
  const lancer::sim::ScenarioRead read = lancer::sim::ReadScenario(scenario.dump(), root);
  if (!read.scenario) {
    state.SkipWithError(read.issues.front().ToString().c_str());
    return;
  }
  lancer::sim::RunOptions options;
  options.outDir = root / "out";
  options.muteConsole = true;
  std::size_t wins = 0;
  for (auto _ : state) {
    const lancer::sim::RunResult result = lancer::game_sim::RunGameScenario(*read.scenario, options);
    wins = result.final["game"]["levelsWon"].size();
    benchmark::DoNotOptimize(result.final);
  }
  state.counters["x_real_time"] =
      benchmark::Counter(kHour * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["levels_won"] = static_cast<double>(wins);
  std::filesystem::remove_all(root, ignored);
}
void BM_OneHourOfALevelInALoop(benchmark::State& state) {
  OneHour(state, true);
}
BENCHMARK(BM_OneHourOfALevelInALoop)->Unit(benchmark::kSecond)->Iterations(1);

void BM_OneHourOnALevelWithoutShots(benchmark::State& state) {
  OneHour(state, false);
}
BENCHMARK(BM_OneHourOnALevelWithoutShots)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
