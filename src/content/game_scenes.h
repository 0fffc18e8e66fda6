#pragma once
// The app's two scenes: the splash, which comes first and creates the persistent objects, and the
// gameplay scene "Final Gameplay", which is built anew for every level and every restart.

#include <filesystem>
#include <functional>
#include <memory>

#include "ads/monetization_objects.h"

namespace lancer::engine {
class World;
}

namespace lancer::content {

struct GameAssets;
class LevelBuilder;

/// Store key of the settings panel's colour-blind-safe switch: non-zero draws the aim lines and the ad
/// screens' buttons in colours told apart with any colour vision. Absent means off.
inline constexpr const char* kColourSafeKey = "ColourSafePalette";
// The panel's DIRECT AIM switch keeps lancers::kDirectAimKey, which belongs to the lancer that reads it.

inline constexpr const char* kSplashScene = "Splash";
inline constexpr const char* kGameplayScene = "Final Gameplay";

struct GameSceneOptions {
  /// The folder of the level files (Level_0.json …).
  std::filesystem::path levelsFolder;
  /// Passed to the monetization objects of the splash.
  ads::MonetizationOptions monetization;
};

/// The folder of the level files shipped with the game.
std::filesystem::path DefaultLevelsFolder();

/// Registers both scenes on `world`; load kSplashScene to start the app. The assets, the mixer and the
/// level files are shared by every scene of this world. Main thread only.
void RegisterGameScenes(engine::World& world, const GameSceneOptions& options);

/// Every level kind's factory, as the gameplay scene builds levels with them.
void RegisterGameKinds(LevelBuilder& builder, const std::shared_ptr<const GameAssets>& assets);

}  // namespace lancer::content
