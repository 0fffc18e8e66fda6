#pragma once
// The level kinds of the power blocks and the hazards: how each looks and which components it has (the
// authored values reach them through the kinds table).

#include <memory>

#include "content/game_assets.h"
#include "content/levels/level_builder.h"

namespace lancer::content {

/// Registers the factories of the power-block and hazard kinds of the kinds table on `builder`, with the
/// resolvers that tie the blocks to their barriers, the ice blocks to their enemies and the balloons to the
/// enemy they carry. The power blocks wear the shared power-block material of `assets`.
void RegisterHazardKinds(LevelBuilder& builder, std::shared_ptr<const GameAssets> assets);

}  // namespace lancer::content
