#pragma once
// The level kinds of duels and multiplier gates: computer lancers, their duel triggers and the gates.

#include <memory>

#include "content/game_assets.h"
#include "content/levels/level_builder.h"

namespace lancer::content {

/// The violet of computer lancers, so an opponent never reads as the player's orange spear.
inline constexpr render::Color kOpponentSpear{0.62f, 0.22f, 0.92f, 1};

/// Registers the factories of the duel and multiplier kinds of the kinds table on `builder`. A computer
/// lancer is the game's lancer template with isAIObj, in violet, built inactive (the level switches it on); a
/// duel trigger becomes a child of the computer lancer it names so it travels with it; a gate is a glowing
/// frame with one pip per lancer it leaves. `assets` is kept by the templates.
void RegisterDuelKinds(LevelBuilder& builder, std::shared_ptr<const GameAssets> assets);

}  // namespace lancer::content
