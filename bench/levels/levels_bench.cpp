// The machine player over the shipped levels: one game (boot and one shot), the replay of every stored
// solution on two processes (target: under 60 s for 199 levels on 2 cores), and the search of a one-shot
// and of a three-shot level.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content/game_scenes.h"
#include "tools/level_solver.h"
#include "tools/level_verifier.h"
#include "tools/shot_player.h"
#include "tools/solution_file.h"

namespace lancer::tools {
namespace {

std::filesystem::path Levels() {
  return content::DefaultLevelsFolder();
}

std::vector<int> ShippedLevels() {
  std::vector<int> levels;
  while (std::filesystem::is_regular_file(Levels() / ("Level_" + std::to_string(levels.size()) + ".json")))
    levels.push_back(static_cast<int>(levels.size()));
  return levels;
}

// A straight shot at the first level: what every swept angle costs at least.
void BM_OneGame(benchmark::State& state) {
  for (auto _ : state) {
    ShotPlayer player(Levels(), 0);
    player.WaitForTouch();
    const ShotResult shot = player.Play({-90, 0.2});
    benchmark::DoNotOptimize(shot.kills);
  }
}
BENCHMARK(BM_OneGame)->Unit(benchmark::kMillisecond);

void BM_VerifyAllLevels(benchmark::State& state) {
  const std::vector<int> levels = ShippedLevels();
  int failed = 0;
  for (auto _ : state) {
    for (const LevelVerdict& verdict : VerifyLevels(levels, Levels(), Levels() / "solutions", 2))
      failed += !verdict.won;
  }
  state.counters["levels"] = static_cast<double>(levels.size());
  state.counters["failed"] = failed;
}
BENCHMARK(BM_VerifyAllLevels)->Unit(benchmark::kSecond)->Iterations(1);

// The whole 0.5-degree sweep of the first level (one shot wins it).
void BM_SolveFirstLevel(benchmark::State& state) {
  int games = 0;
  for (auto _ : state) {
    LevelSolver solver(Levels(), 0);
    const Solution solution = solver.Solve();
    games = solution.games;
    benchmark::DoNotOptimize(solution.solved);
  }
  state.counters["games"] = games;
}
BENCHMARK(BM_SolveFirstLevel)->Unit(benchmark::kSecond)->Iterations(1);

// The deepest search of the set: level 59 takes three shots, so the solver sweeps the second and third
// shot after each of the best first ones.
void BM_SolveThreeShotLevel(benchmark::State& state) {
  constexpr int kLevel = 59;
  int games = 0, shots = 0;
  for (auto _ : state) {
    LevelSolver solver(Levels(), kLevel);
    const Solution solution = solver.Solve();
    games = solution.games;
    shots = solution.solved ? static_cast<int>(solution.shots.size()) : 0;
    benchmark::DoNotOptimize(solution.solved);
  }
  state.counters["games"] = games;
  state.counters["shots"] = shots;
}
BENCHMARK(BM_SolveThreeShotLevel)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace lancer::tools
