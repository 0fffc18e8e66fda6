#pragma once
// What a level is: its enemy counter, spawn point, computer lancers, theme, camera and tutorial
// settings. It sits on the root of every level.

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace lancer::level_objects {
class Enemy;
}
namespace lancer::render {
class Material;
}

namespace lancer::game_core {

/// A level's theme.
enum class BgChange { White = 0, Blue = 1, Green = 2, Purple = 3, Yellow = 4 };

/// On the level root; its values come from the level file. Main thread only.
class LevelData : public engine::Component {
 public:
  /// Kills still needed to win; 0 or less means won.
  int EnemyCounter = 0;
  /// Where the player's lancer is placed; hidden when the level starts.
  engine::Ref<engine::Transform> SpawnPos;
  /// Every active enemy below the level root, in hierarchy order; collected when the level starts.
  std::vector<engine::Ref<level_objects::Enemy>> allEnemies;
  /// The same enemies in the same order.
  std::vector<engine::Ref<level_objects::Enemy>> enemies;
  /// The level's computer lancers, inactive until 0.5 s after the start.
  std::vector<engine::Ref<engine::GameObject>> AiPlayers;
  bool isTreeTrunkLevel = false;
  bool isBgScaleChange = false;
  /// Its world position is the camera's, its local scale the background's.
  engine::Ref<engine::Transform> camPos;
  bool isChangeComParticlePos = false;
  glm::vec3 CompleteParticlePostion{0, 0, 0};
  bool isTutorial = false;
  /// The level's tutorial overlay, inactive in the level.
  engine::Ref<engine::GameObject> Tutotial;
  BgChange bgChange = BgChange::White;

  LevelData();

  /// Activates every computer lancer.
  void AIPlayersON();
  /// Fills allEnemies and enemies with the active enemies below the root.
  void CollectEnemies();
  /// Deals each enemy a theme material for bgChange, without repetition until the pool runs out.
  void ApplyEnemyMaterials();
  /// One fireball from `sourceEnemy` towards each other live enemy.
  void SpawnFireballsFrom(level_objects::Enemy& sourceEnemy);
  /// Kills every other live enemy by electricity and moves it to the layer "Light".
  void ElectricAfterEffectsOnOtherEnemy();
  /// Every enemy, dead ones included (they ignore it), turns its head to `lookOb`.
  void EnemiesLookAt(engine::Transform* lookOb);
  /// One kill fewer needed; true when none is left. The kill that brings the counter to 0 wins the
  /// level, which goes into the world's GameEvents.
  bool CountEnemyDown();

 protected:
  void Start() override;

 private:
  std::vector<std::shared_ptr<render::Material>> _availableMats;
};

}  // namespace lancer::game_core
