#pragma once
// A level's stored solution: a `lancer sim` game scenario that starts the app at the level and plays
// its winning swings at fixed times.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "tools/shot_player.h"

namespace lancer::tools {

struct TimedSwing {
  /// Seconds of simulated time from the app's start.
  double at = 0;
  Swing swing;
};

struct SolutionScenario {
  int startLevel = 0;
  std::vector<TimedSwing> swings;
  /// Seconds of simulated time at which the run stops.
  double end = 0;
};

/// The scenario as JSON ("name", "description", "startLevel", "steps" of swings, "end").
nlohmann::json SolutionJson(const SolutionScenario& scenario);
/// Reads the parts of a game scenario that a solution uses. Fails (with the reason) on anything that is
/// not a "startLevel" and an ordered list of swing steps; nullopt with `error` set on failure.
std::optional<SolutionScenario> ReadSolution(const std::filesystem::path& file, std::string& error);
/// assets/levels/solutions/Level_<level>.json under `solutions`.
std::filesystem::path SolutionPath(const std::filesystem::path& solutions, int level);

/// What replaying a solution did.
struct ReplayResult {
  bool won = false;
  /// Why the replay could not be played as written (a swing that started late, a level that did not
  /// load); empty when it played.
  std::string problem;
  /// The angle reached by each swing played.
  std::vector<double> angles;
  /// Frame at which each swing's shot was over.
  std::vector<long> shotEnds;
};

/// Plays `scenario` from the splash in the levels of `levelsFolder` (empty: the shipped ones), each swing
/// at its time, until the level is won or `end`. A swing whose time comes while the previous shot is
/// still going is a problem (the scenario runner would refuse it). One ShotPlayer lives meanwhile.
ReplayResult ReplaySolution(const SolutionScenario& scenario, const std::filesystem::path& levelsFolder);

/// Times for `shots` played one after the other from the app's start: the first when the level takes
/// touches, each later one once the shot before it is over, with `slack` seconds to spare, on whole
/// multiples of `grid` seconds. Plays the shots once to measure; nullopt when they cannot be played.
std::optional<SolutionScenario> TimeSolution(int level, const std::vector<Swing>& shots,
                                             const std::filesystem::path& levelsFolder, double slack = 0.5,
                                             double grid = 0.5);

}  // namespace lancer::tools
