/*
 * Runs a scenario against the real game by filling in the hooks of the general scenario runner.
 * One scripted player and one observer serve the whole run: the player acts before each frame and
 * carries out the steps, the observer records after each frame and supplies the final state. Both
 * are told when a launch ends.
 */
#include "game_sim/game_runner.h"

#include <memory>

#include "ads/monetization_objects.h"
#include "content/game_scenes.h"
#include "game_sim/game_observer.h"
#include "game_sim/scripted_player.h"
#include "platform/engine/world.h"
#include "platform/services/configuration_service.h"
#include "platform/services/service_hub.h"

namespace lancer::game_sim {
namespace {

// The store key of the level to play, as the game's data manager reads it.
constexpr const char* kStoredLevelKey = "CurrentLevelNo";

}  // namespace

sim::RunResult RunGameScenario(const sim::Scenario& scenario, const sim::RunOptions& options) {
  sim::Scenario game = scenario;
  // Written into the copy's store, where it replaces any value the scenario itself gives for that
  // key.
  if (scenario.startLevel) game.store[kStoredLevelKey] = *scenario.startLevel;

  // The hooks share ownership of both objects, so they live as long as any hook that uses them.
  auto player = std::make_shared<ScriptedPlayer>(scenario.screen);
  auto observer = std::make_shared<GameObserver>();
  sim::RunOptions run = options;
  const std::filesystem::path levels = scenario.levels;
  run.game.registerScenes = [levels](engine::World& world, const ads::MonetizationOptions& monetization,
                                     std::uint64_t seed) {
    // As the phone boots (content::BootGame) over the services the runner has configured.
    world.GetSystem<services::ServiceHub>().ConfigService().SetFetchHoldsFrames(true);
    // Seeded before the scenes are registered, so random draws made from then on follow the run's
    // seed.
    world.GetRandom().SetSeed(seed);
    content::RegisterGameScenes(world, {.levelsFolder = levels, .monetization = monetization});
  };
  run.game.beforeFrame = [player](engine::World& world, sim::Trace& trace) {
    player->BeforeFrame(world, trace);
  };
  run.game.afterFrame = [observer](engine::World& world, sim::Trace& trace) {
    observer->AfterFrame(world, trace);
  };
  run.game.runStep = [player](engine::World& world, const sim::Step& step, sim::Trace& trace) {
    return player->Run(world, step, trace);
  };
  run.game.launchEnding = [player, observer](engine::World&) {
    player->LaunchEnding();
    observer->LaunchEnding();
  };
  run.game.finalState = [observer](engine::World& world) { return observer->State(world); };
  return sim::RunScenario(game, run);
}

}  // namespace lancer::game_sim
