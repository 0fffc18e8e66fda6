/*
 * Configures the simulated services, registers the scenes and requests the splash, and can step
 * the world on until a chosen level is running.
 */
#include "content/game_boot.h"

#include "game_core/data_manager.h"
#include "platform/engine/world.h"
#include "platform/services/configuration_service.h"
#include "platform/services/service_hub.h"
#include "remote_config/remote_values_reader.h"

namespace lancer::content {

void BootGame(engine::World& world, const GameBoot& boot) {
  services::ServiceProfile profile = boot.profile;
  if (boot.seed) profile.seed = *boot.seed;
  services::ServiceHub& hub = world.GetSystem<services::ServiceHub>();
  hub.Configure(profile, boot.dataDir);
  // Wraps the default values as the single member of an outer JSON object.
  hub.SetEmbeddedPayload(
      "{\"RemoteJsonValues\": " + std::string(remote_config::DefaultRemoteValuesDocument()) + "}");
  hub.ConfigService().SetFetchHoldsFrames(boot.fetchHoldsFrames);
  RegisterGameScenes(world, boot.scenes);
  world.LoadScene(kSplashScene);
}

void BootIntoLevel(engine::World& world, GameBoot boot, int level, int frames) {
  BootGame(world, boot);
  constexpr double kFrame = 1.0 / 60;
  world.StepFrame(kFrame);  // the splash: the persistent objects
  // The splash creates this manager, so the level can be set only after that frame, and it must be
  // set before gameplay is built.
  if (game_core::DataManager* data = game_core::DataManager::Instance.Get())
    data->CurrentLevelNoGetSet(level);
  world.LoadScene(kGameplayScene);
  world.StepFrame(kFrame);
  // The step above builds the scene; these frames run it.
  for (int frame = 0; frame < frames; ++frame) world.StepFrame(kFrame);
}

}  // namespace lancer::content
