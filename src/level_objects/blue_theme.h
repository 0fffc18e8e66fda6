#pragma once
// The theme switch read by everything that takes its look from the remote theme: the ambient objects,
// the level's enemies and the game's backgrounds.

namespace lancer::level_objects {

/// True when the hub exists and its theme is exactly "Blue". Main thread only.
bool BlueThemeOn();

}  // namespace lancer::level_objects
