/*
 * Connects the game runner to the flow that `ads-sim` uses, with the same arguments and request
 * type.
 */
#include "game_sim_command.h"

#include "game_sim/game_runner.h"

namespace lancer::cli {

CLI::App& AddGameSimCommand(CLI::App& app, AdsSimRequest& request) {
  CLI::App& sim = *app.add_subcommand(
      "sim",
      "Run the whole game headless through a scenario: the app boots as on a phone (the splash, then the "
      "gameplay scene), 60 frames per simulated second, and the scenario's steps play it (startLevel, "
      "pointer, drag, swing, button) next to every framework step of ads-sim. Writes the same trace.jsonl "
      "and final.json, with the game's records and state added. Exit status 0, 2 for an unreadable "
      "scenario or a usage error, 1 when the run's folders or files cannot be made.");
  AddScenarioArguments(sim, request);
  sim.get_option("scenario")->description("The scenario (JSON), e.g. assets/scenarios/game_win_level_0.json");
  return sim;
}

int RunGameSim(const AdsSimRequest& request, std::ostream& out, std::ostream& err) {
  // The last argument lets scenarios with startLevel or player's steps through, which RunAdsSim
  // refuses with 2. The runner must keep the signature RunScenarioCommand expects: a scenario and
  // its options in, a RunResult out.
  return RunScenarioCommand(request, out, err, game_sim::RunGameScenario, true);
}

}  // namespace lancer::cli
