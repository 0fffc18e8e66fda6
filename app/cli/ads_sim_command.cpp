#include "ads_sim_command.h"

#include <ostream>

#include "sim/runner.h"
#include "sim/scenario.h"

namespace lancer::cli {

CLI::App& AddAdsSimCommand(CLI::App& app, AdsSimRequest& request) {
  CLI::App& sim = *app.add_subcommand(
      "ads-sim",
      "Run the ad and analytics framework headless through a scenario (service profile, remote values, a "
      "timeline of calls and events) and print what it did. Exit status 0, 2 for an unreadable scenario.");
  sim.add_option("scenario", request.scenario, "The scenario (JSON), e.g. assets/scenarios/first_launch.json")
      ->required();
  sim.add_option("--out", request.out, "Write trace.jsonl, final.json and the run's store into this folder");
  sim.add_option("--seed", request.seed, "Seed of the simulated services (replaces the scenario's)");
  return sim;
}

int RunAdsSim(const AdsSimRequest& request, std::ostream& out, std::ostream& err) {
  const sim::ScenarioRead read = sim::ReadScenarioFile(request.scenario);
  if (!read.scenario) {
    err << request.scenario << ": cannot run this scenario\n";
    for (const sim::ScenarioIssue& issue : read.issues)
      err << "  " << request.scenario << ": " << issue.ToString() << "\n";
    return 2;
  }
  sim::RunOptions options;
  options.outDir = request.out;
  options.seed = request.seed;
  options.muteConsole = true;
  const sim::RunResult result = sim::RunScenario(*read.scenario, options);
  out << result.stats.Summary(read.scenario->name.empty() ? request.scenario : read.scenario->name);
  if (!request.out.empty())
    out << "Trace: " << request.out << "/trace.jsonl, final state: " << request.out << "/final.json\n";
  if (!result.outputError.empty()) {
    err << result.outputError << "\n";
    return 1;
  }
  return 0;
}

}  // namespace lancer::cli
