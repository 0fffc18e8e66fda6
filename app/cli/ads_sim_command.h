#pragma once
// `lancer ads-sim SCENARIO.json`: runs the monetization framework headless through a scenario and shows
// what it did, before players see it.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "sim/runner.h"

namespace lancer::cli {

struct AdsSimRequest {
  std::string scenario;
  /// Folder for trace.jsonl, final.json and the run's store; empty: none written.
  std::string out;
  std::optional<std::uint64_t> seed;
};

/// Adds `ads-sim` to `app`, writing into `request`.
CLI::App& AddAdsSimCommand(CLI::App& app, AdsSimRequest& request);

/// Adds the scenario, `--out` and `--seed` of a scenario command to `command`, writing into `request`.
void AddScenarioArguments(CLI::App& command, AdsSimRequest& request);

/// Reads the request's scenario, runs it with `run` and prints its summary, with RunAdsSim's statuses.
/// Unless `playsGame`, a scenario that plays the game is refused with 2.
int RunScenarioCommand(const AdsSimRequest& request, std::ostream& out, std::ostream& err,
                       const std::function<sim::RunResult(const sim::Scenario&, const sim::RunOptions&)>& run,
                       bool playsGame);

/// Runs the scenario and prints its summary to `out`. Returns 0 when it ran, 2 when the scenario cannot
/// be read (every reason with its place in the file goes to `err`) or plays the game (`lancer sim`), 1 when
/// the run's folders could not be prepared (nothing ran) or the output files could not be written (the
/// summary then names none). Main thread; no other World may be alive.
int RunAdsSim(const AdsSimRequest& request, std::ostream& out, std::ostream& err);

}  // namespace lancer::cli
