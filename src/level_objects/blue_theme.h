#pragma once
// The theme switch read by the ambient objects that take their look from the level's background.

namespace lancer::level_objects {

/// True when the hub exists and its theme is exactly "Blue". Main thread only.
bool BlueThemeOn();

}  // namespace lancer::level_objects
