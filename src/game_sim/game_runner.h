#pragma once
// The whole app headless through a scenario: the framework's runner with the game's scenes, the
// player's steps and the game's trace records and final state.

#include "sim/runner.h"
#include "sim/scenario.h"

namespace lancer::game_sim {

/// Runs `scenario` as `sim::RunScenario` does, but booting the game as a phone does (the splash, then
/// "Final Gameplay") from the scenario's level folder (default: the shipped levels), with its
/// `startLevel` written to the store first (it replaces a "CurrentLevelNo" of `store`), the player's
/// steps carried out and the game's events traced. `options.game` is replaced. final.json gains "game".
/// Main thread; no other World may be alive.
sim::RunResult RunGameScenario(const sim::Scenario& scenario, const sim::RunOptions& options);

}  // namespace lancer::game_sim
