#pragma once
// Starting the game as the app starts on a phone: the outside services (simulated), the embedded remote
// document, the two scenes, then the splash.

#include <cstdint>
#include <filesystem>
#include <optional>

#include "content/game_scenes.h"
#include "platform/services/service_profile.h"

namespace lancer::engine {
class World;
}

namespace lancer::content {

struct GameBoot {
  /// How the simulated services behave; the default is the shipped profile.
  services::ServiceProfile profile;
  /// Where the services keep what outlives a run (Firebase's fetched values); empty: nowhere.
  std::filesystem::path dataDir;
  /// Replaces the profile's seed.
  std::optional<std::uint64_t> seed;
  /// False lets frames go on while the configuration service fetches over the network (the desktop);
  /// true keeps headless runs repeatable.
  bool fetchHoldsFrames = true;
  GameSceneOptions scenes;
};

/// Configures the world's services, registers the scenes and loads the splash (built at the end of the
/// next frame). The world must have its store set. Main thread only.
void BootGame(engine::World& world, const GameBoot& boot);

/// Boots the game and steps the world straight into the gameplay scene at level `level` (zero-based),
/// skipping the splash's wait: for renders and tools. Steps `frames` frames of 1/60 s after the scene is
/// built.
void BootIntoLevel(engine::World& world, GameBoot boot, int level, int frames);

}  // namespace lancer::content
