#pragma once
// The level kind "enemy": a rigged, toy-like character of the procedural enemy parts, with its animator,
// eyes, hats, shield, death effects, ice block, fireball and looks per theme.

#include <memory>

#include "content/levels/level_builder.h"

namespace lancer::content {

/// Registers "enemy" on `builder`. Each enemy gets its own copies of the character meshes' materials, so
/// one enemy's dead look never shows on another. Main thread only.
void RegisterEnemyKind(LevelBuilder& builder);

}  // namespace lancer::content
