#pragma once
// A level's stored solution: a `lancer sim` game scenario that starts the app at the level and plays
// its winning swings at fixed times.

#include <array>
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
/// assets/levels/solutions/Level_<level>.json under `solutions`.
std::filesystem::path SolutionPath(const std::filesystem::path& solutions, int level);

/// The solver's measure of a level, stored beside its solution: per winning shot, the aim angles swept
/// and those of them that make progress, the window a finger must release in and how long it steers.
struct SolveReport {
  struct Shot {
    double angle = 0;
    int progressing = 0;
    int swept = 0;
    /// The aim angle the lancer rests at before the shot, degrees.
    double start = 0;
    /// Width of the run of angles around `angle` with its outcome, degrees; 0 when not measured.
    double window = 0;
    /// Seconds of steering at the lancer's fastest turn from `start` to `angle`.
    double steer = 0;
  };
  int level = 0;
  std::vector<Shot> shots;
  /// The generator's family of the level ("mirror", "twist", ...); none for a level made by hand.
  std::optional<std::string> family;
  /// The lowest share of progressing angles over the shots (0 without shots).
  double HardestShare() const;
  /// The sum of the shots' hardness (tools::ShotHardness of window and steering seconds).
  double Hardness() const;
  /// The narrowest window and the longest steering of the shots.
  double NarrowestWindow() const;
  double LongestSteer() const;
};

/// The report as JSON ("level", "shots": [{"angle", "progressing", "swept", "start", "window", "steer"}],
/// and "family" when it has one).
nlohmann::json ReportJson(const SolveReport& report);
/// The report read back; nullopt when `json` is not one.
std::optional<SolveReport> ReadReport(const nlohmann::json& json);
/// <solutions>/reports/Level_<level>.json.
std::filesystem::path ReportPath(const std::filesystem::path& solutions, int level);

/// What replaying a solution did.
struct ReplayResult {
  /// The scenario's start level was won.
  bool won = false;
  /// Why the scenario could not be run (it does not read as a scenario, or plays no level); empty
  /// when it ran.
  std::string problem;
  /// The aim angle at each release of the run, in degrees.
  std::vector<double> angles;
  /// The first shot whose finger left the envelope a person's finger keeps, and how; empty when all kept it.
  std::string envelope;
};

/// How a `player`/`release` record's finger broke the envelope (faster than game_sim::kFingerPixelsPerFrame
/// a frame, outside the screen, or lifted at its edge); empty when it kept it.
std::string EnvelopeBreach(const nlohmann::json& release, std::array<double, 2> screen);

/// Runs the game scenario `text` (a solution file's contents) through the scenario runner
/// (`game_sim::RunGameScenario`), in the levels of `levelsFolder` (empty: the scenario's own, else the
/// shipped ones). Main thread; no other World may be alive.
ReplayResult ReplaySolution(const std::string& text, const std::filesystem::path& levelsFolder);

/// Times for `shots` played one after the other from the app's start: the first when the level takes
/// touches, each later one once the shot before it is over, with `slack` seconds to spare, on whole
/// multiples of `grid` seconds. Plays the shots once to measure; nullopt when they cannot be played.
std::optional<SolutionScenario> TimeSolution(int level, const std::vector<Swing>& shots,
                                             const std::filesystem::path& levelsFolder, double slack = 0.5,
                                             double grid = 0.5);

}  // namespace lancer::tools
