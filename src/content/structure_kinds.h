#pragma once
// The level kinds that give a level its shape: the spawn point, the camera placement, the tutorial
// overlay, plain, mirror and metal walls, and loose props.

#include <memory>

#include "content/game_assets.h"
#include "content/levels/level_builder.h"

namespace lancer::content {

/// Registers the factories of the structure and surface kinds of the kinds table on `builder`. The walls
/// are drawn with the shared slab, mirror and metal materials of `assets`; a prop is a box on a dynamic
/// body.
void RegisterStructureKinds(LevelBuilder& builder, std::shared_ptr<const GameAssets> assets);

}  // namespace lancer::content
