#pragma once
// The level kinds of the small ambient behaviours: blinking lamps, pulsing bubbles, spinners, springs,
// scrolling conveyors, pop-ups, flipping signs and objects that vanish by themselves.

#include "content/levels/level_builder.h"

namespace lancer::content {

/// Registers "blinker", "bubble", "bubble_big", "spinner", "spring", "scroll_texture", "pop_up", "flip"
/// and "auto_disable" on `builder`, each with a look of its own drawn from procedural meshes and
/// materials shared by every entry of the kind.
void RegisterAmbientKinds(LevelBuilder& builder);

}  // namespace lancer::content
