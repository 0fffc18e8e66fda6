#pragma once
// The headless, deterministic scenario runner: starts the framework as the app does, steps 60 frames per
// second, carries out the scenario's steps, and writes the trace, the final state and a summary.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/run_stats.h"
#include "sim/scenario.h"
#include "sim/trace.h"

namespace lancer::sim {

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
};

/// Seconds per frame: the runner steps 60 frames per second of simulated real time.
inline constexpr double kFrameSeconds = 1.0 / 60;

/// Device memory a run assumes when its profile leaves it to the host: 4 GiB total, 2 GiB available.
inline constexpr std::int64_t kDefaultTotalMemoryBytes = std::int64_t{4} << 30;
inline constexpr std::int64_t kDefaultAvailableMemoryBytes = std::int64_t{2} << 30;

/// Runs `scenario`. Main thread; no other World may be alive (class-wide instances are process-wide).
RunResult RunScenario(const Scenario& scenario, const RunOptions& options);

}  // namespace lancer::sim
