/*
 * Declares the options of the scenario commands and runs the request they fill. The parser writes
 * straight into an AdsSimRequest, and RunScenarioCommand later reads the scenario it names, passes
 * it with its options to the supplied run function and turns the result into text and an exit
 * status. RunAdsSim is the case where that function is sim::RunScenario and the player's steps are
 * refused. Summaries go to out and every problem to err, so the two can be redirected apart.
 */
#include "ads_sim_command.h"

#include <filesystem>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "seed_option.h"

#include "sim/runner.h"
#include "sim/scenario.h"

namespace lancer::cli {

CLI::App& AddAdsSimCommand(CLI::App& app, AdsSimRequest& request) {
  CLI::App& sim = *app.add_subcommand(
      "ads-sim",
      "Run the ad and analytics framework headless through a scenario (service profile, remote values, a "
      "timeline of calls and events) and print what it did. Exit status 0, 2 for an unreadable scenario or a "
      "usage error, 1 when the run's folders or files cannot be made.");
  AddScenarioArguments(sim, request);
  // AddScenarioArguments has just given this option a neutral description; the lookup by name
  // needs that call to come first.
  sim.get_option("scenario")->description("The scenario (JSON), e.g. assets/scenarios/first_launch.json");
  return sim;
}

void AddScenarioArguments(CLI::App& sim, AdsSimRequest& request) {
  sim.add_option("scenario", request.scenario, "The scenario (JSON)")->required();
  sim.add_option("--out", request.out, "Write trace.jsonl, final.json and the run's store into this folder");
  // The lambda holds a reference to the request, so the request must outlive the parsing of the
  // command line.
  AddSeedOption(
      sim, [&request](std::uint64_t seed) { request.seed = seed; },
      "Seed of the run (replaces the scenario's)");
}

namespace {

// What a player of the run would ask first: which levels were won and lost, and where it ended.
std::string GameOutcome(const nlohmann::json& final) {
  const nlohmann::json game = final.value("game", nlohmann::json::object());
  // Gives [3, 5] as "3, 5"; an empty list, or a key absent from the state and so null here, gives
  // "none".
  const auto list = [](const nlohmann::json& levels) {
    if (!levels.is_array() || levels.empty()) return std::string("none");
    std::string text;
    for (const nlohmann::json& level : levels) text += (text.empty() ? "" : ", ") + level.dump();
    return text;
  };
  return "Levels won: " + list(game.value("levelsWon", nlohmann::json())) +
         "; lost: " + list(game.value("levelsLost", nlohmann::json())) + "; at the end: level " +
         game.value("currentLevel", nlohmann::json()).dump() + ", " +
         game.value("levelState", std::string("none")) + "\n";
}

}  // namespace

int RunAdsSim(const AdsSimRequest& request, std::ostream& out, std::ostream& err) {
  return RunScenarioCommand(request, out, err, sim::RunScenario, false);
}

int RunScenarioCommand(const AdsSimRequest& request, std::ostream& out, std::ostream& err,
                       const std::function<sim::RunResult(const sim::Scenario&, const sim::RunOptions&)>& run,
                       bool playsGame) {
  const sim::ScenarioRead read = sim::ReadScenarioFile(request.scenario);
  if (!read.scenario) {
    err << request.scenario << ": cannot run this scenario\n";
    for (const sim::ScenarioIssue& issue : read.issues)
      err << "  " << request.scenario << ": " << issue.ToString() << "\n";
    return 2;
  }
  if (!playsGame && read.scenario->PlaysGame()) {
    // The framework alone would skip every step of the player.
    err << request.scenario << ": this scenario plays the game (startLevel or the player's steps); run it "
        << "with `lancer sim`\n";
    return 2;
  }
  sim::RunOptions options;
  options.outDir = request.out;
  options.seed = request.seed;
  options.muteConsole = true;
  const sim::RunResult result = run(*read.scenario, options);
  // Nothing ran, so there are no statistics to print and outputError is the whole answer.
  if (!result.ran) {
    err << result.outputError << "\n";
    return 1;
  }
  out << result.stats.Summary(read.scenario->name.empty() ? request.scenario : read.scenario->name);
  if (playsGame) out << GameOutcome(result.final);
  // A run that stopped early still prints its summary first. This test precedes the one for output
  // errors, so a run with both returns 2.
  if (!result.stopped.empty()) {
    err << request.scenario << ": " << result.stopped << "\n";
    return 2;
  }
  if (!result.outputError.empty()) {
    // The summary must not name files that are not there.
    err << result.outputError << "\n";
    return 1;
  }
  if (!request.out.empty()) {
    const std::filesystem::path folder(request.out);
    out << "Trace: " << (folder / "trace.jsonl").string()
        << ", final state: " << (folder / "final.json").string() << "\n";
  }
  return 0;
}

}  // namespace lancer::cli
