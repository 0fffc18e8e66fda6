#pragma once
// `lancer sim SCENARIO.json`: the whole game headless through a scenario, the player's hand included.

#include <iosfwd>

#include <CLI/CLI.hpp>

#include "ads_sim_command.h"

namespace lancer::cli {

/// Adds `sim` to `app`, writing into `request` (the same request as `ads-sim`).
CLI::App& AddGameSimCommand(CLI::App& app, AdsSimRequest& request);

/// Runs the scenario through the game and prints its summary to `out`, with RunAdsSim's exit statuses
/// (a scenario that plays no game runs too: the app boots and idles). Main thread; no other World may
/// be alive.
int RunGameSim(const AdsSimRequest& request, std::ostream& out, std::ostream& err);

}  // namespace lancer::cli
