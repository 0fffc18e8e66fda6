#pragma once
// The level kinds of the small ambient behaviours: blinking lamps, pulsing bubbles, spinners, springs,
// scrolling conveyors, pop-ups, flipping signs and objects that vanish by themselves.

#include <string_view>

#include "content/levels/level_builder.h"

namespace lancer::content {

/// Registers "blinker", "bubble", "bubble_big", "spinner", "spring", "scroll_texture", "pop_up", "flip"
/// and "auto_disable" on `builder`, each with a look of its own drawn from procedural meshes and
/// materials shared by every entry of the kind, and "event", which wires a moment of one object to an
/// operation of one of these.
void RegisterAmbientKinds(LevelBuilder& builder);

/// Runs the operation `call` ("PlayAnim", "PlaySpring", "changeSpeed", "ChangeRotationFunc",
/// "HandleAction") on `target` or the first of its children that has it; false when none has.
bool CallAmbientOperation(engine::GameObject& target, std::string_view call, float argument);

}  // namespace lancer::content
