#pragma once
// What the game's scenes are made of: shared materials, meshes and sound clips, made once per run by
// code, and the named physics layers.

#include <array>
#include <memory>

#include "content/sounds/game_sounds.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace lancer::content {

/// The game's layers by name; NameGameLayers gives them their indices.
namespace layers {
inline constexpr const char* kWall = "Wall";
inline constexpr const char* kMirror = "Mirror";
inline constexpr const char* kMetal = "Metal";
inline constexpr const char* kEnemy = "Enemy";
inline constexpr const char* kPlayer = "Player";
inline constexpr const char* kMultiplier = "Multiplier";
inline constexpr const char* kPowerUp = "PowerUp";
inline constexpr const char* kLight = "Light";
inline constexpr const char* kTreeTrunk = "TreeTrunk";
inline constexpr const char* kUi = "UI";
}  // namespace layers

/// Names the game's physics layers; calling it again changes nothing. Main thread only.
void NameGameLayers();
/// Index of one of the game's layers (naming them first if needed).
int GameLayer(const char* name);

/// Shared by every scene of a run: a change to a shared material (the level flow recolours the slabs)
/// shows on everything drawn with it. Main thread only.
struct GameAssets {
  std::shared_ptr<render::Material> slab;        // plain walls
  std::shared_ptr<render::Material> mirror;      // mirror walls
  std::shared_ptr<render::Material> metal;       // metal walls
  std::shared_ptr<render::Material> powersCube;  // power-up blocks
  std::array<std::shared_ptr<render::Material>, 2> tutorialLancer;
  std::array<std::shared_ptr<render::Material>, 5> background;  // by theme
  std::shared_ptr<render::Material> crack;
  std::shared_ptr<render::Material> spawnMarker;

  std::shared_ptr<const render::Mesh> box;
  std::shared_ptr<const render::Mesh> roundedBox;
  std::shared_ptr<const render::Mesh> backdrop;  // a large quad facing the camera

  GameSounds sounds;

  static std::shared_ptr<const GameAssets> Create();
};

}  // namespace lancer::content
