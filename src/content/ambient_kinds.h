#pragma once
// The level kinds of the small ambient behaviours: blinking lamps, pulsing bubbles, spinners, springs,
// scrolling conveyors and surfaces, pop-ups, flipping signs, objects that vanish by themselves and step
// sounds.

#include <memory>
#include <string_view>

#include "content/game_assets.h"
#include "content/levels/level_builder.h"

namespace lancer::content {

/// Registers the factories of the ambient kinds of the kinds table on `builder`, each with a look of its
/// own drawn from procedural meshes and materials shared by every entry of the kind, and of "event",
/// which wires a moment of one object to an operation of one of these. A step sound plays its clip from
/// `assets`; without assets it is silent.
void RegisterAmbientKinds(LevelBuilder& builder, std::shared_ptr<const GameAssets> assets);

/// Runs the operation `call` ("PlayAnim", "PlaySpring", "changeSpeed", "ChangeRotationFunc",
/// "HandleAction", "PlaySound") on `target` or the first of its children that has it; false when none
/// has.
bool CallAmbientOperation(engine::GameObject& target, std::string_view call, float argument);

}  // namespace lancer::content
