#pragma once
// The headless, deterministic scenario runner: starts the framework as the app does, steps 60 frames per
// second, carries out the scenario's steps, and writes the trace, the final state and a summary.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/run_stats.h"
#include "sim/scenario.h"
#include "sim/trace.h"

namespace lancer::ads {
struct MonetizationOptions;
}
namespace lancer::engine {
class World;
}

namespace lancer::sim {

/// What a run of the whole game adds to the framework's runner, which knows no game class. Every hook is
/// optional and called on the main thread with the launch's world; `Trace::Add` records game events.
struct GameHooks {
  /// Registers the launch's scenes in place of the framework's own; the runner then loads "Splash". The
  /// options carry the scenario's hub settings and must reach the monetization objects; `seed` is the
  /// run's seed.
  std::function<void(engine::World&, const ads::MonetizationOptions&, std::uint64_t seed)> registerScenes;
  /// Before each frame is stepped: the moment to queue the frame's input.
  std::function<void(engine::World&, Trace&)> beforeFrame;
  /// After each frame, after the framework's own observations and before the steps due.
  std::function<void(engine::World&, Trace&)> afterFrame;
  /// Carries out a player's step (Step::IsGameStep); returns why it could not, for the trace.
  std::function<std::optional<std::string>(engine::World&, const Step&, Trace&)> runStep;
  /// The world is about to go (the end of the run or a restart): drop everything that points into it.
  std::function<void(engine::World&)> launchEnding;
  /// final.json's "game" object, taken just before the run's last world goes.
  std::function<nlohmann::json(engine::World&)> finalState;
};

/// Where a run stands at the end of a frame (seconds of the run's clocks, across launches).
struct FrameInfo {
  double real = 0;
  double game = 0;
  /// The run ends after this frame: the world is still the one its final state is read from.
  bool last = false;
};

struct RunOptions {
  /// Where trace.jsonl, final.json and the store (folder "store") go; empty: a scratch folder for the
  /// store and no files. The store folder is made and marked by the run; a later run empties it only
  /// when it carries that mark or is empty, and refuses to run otherwise.
  std::filesystem::path outDir;
  /// Replaces the scenario's (and its profile's) seed.
  std::optional<std::uint64_t> seed;
  /// Takes the logger's console sinks off while the run lasts.
  bool muteConsole = false;
  /// Keeps every trace event in RunResult::events (tests).
  bool keepEvents = false;
  /// Set by the game's runner; the framework-only runner skips the player's steps.
  GameHooks game;
  /// After each frame, once its steps have run (main thread): a look at the live world, e.g. to draw it.
  /// The world may be another one next frame (a restart).
  std::function<void(engine::World&, const FrameInfo&)> frameDone;
};

struct RunResult {
  RunStats stats;
  /// What final.json holds.
  nlohmann::json final;
  /// Only with RunOptions::keepEvents.
  std::vector<TraceEvent> events;
  /// False when the run's folders could not be prepared (outputError says why) and nothing ran.
  bool ran = false;
  /// Why the run's folders or output files could not be made; empty when they were (or none were
  /// asked for).
  std::string outputError;
  /// Why the run stopped before the scenario's end (a step that comes more than kMaxStepsPerFrame times
  /// in one frame); empty when it ran to its end.
  std::string stopped;
};

/// Steps one frame may run; past it the run stops, naming the step.
inline constexpr std::uint64_t kMaxStepsPerFrame = 10000;

/// The file in an `--out` folder that a run holds locked while it writes there.
inline constexpr const char* kRunLockName = ".lancer-run.lock";

/// Seconds per frame: the runner steps 60 frames per second of simulated real time.
inline constexpr double kFrameSeconds = 1.0 / 60;

/// Device memory a run assumes when its profile leaves it to the host: 4 GiB total, 2 GiB available.
inline constexpr std::int64_t kDefaultTotalMemoryBytes = std::int64_t{4} << 30;
inline constexpr std::int64_t kDefaultAvailableMemoryBytes = std::int64_t{2} << 30;

/// Runs `scenario`. Main thread; no other World may be alive (class-wide instances are process-wide).
RunResult RunScenario(const Scenario& scenario, const RunOptions& options);

}  // namespace lancer::sim
