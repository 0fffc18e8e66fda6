/*
 * Runs a level's enemies: Start gathers them from the hierarchy into one list, and theming,
 * fireballs, the electric chain and head turning then walk that list. CollectEnemies must
 * therefore run before them, as they do nothing on an empty list. Each walk skips entries whose
 * ref yields null. The win counter is separate and does not depend on the list's length.
 */
#include "game_core/level_data.h"

#include <glm/geometric.hpp>

#include "game_core/game_events.h"
#include "level_objects/blue_theme.h"
#include "level_objects/enemy.h"
#include "level_objects/material_blender.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigid_body.h"

namespace lancer::game_core {
namespace {

bool ThemedLook() {
  return level_objects::BlueThemeOn();
}

// Points into the blender's own vector, so the result must not outlive it. A value outside the
// five themes gives null, which ApplyEnemyMaterials skips.
const std::vector<std::shared_ptr<render::Material>>* MaterialsFor(
    const level_objects::MaterialBlender& blender, BgChange theme) {
  switch (theme) {
    case BgChange::White:
      return &blender.WhiteBgMaterial;
    case BgChange::Blue:
      return &blender.BlueBgMaterial;
    case BgChange::Green:
      return &blender.GreenBgMaterial;
    case BgChange::Purple:
      return &blender.PurpleBgMaterial;
    case BgChange::Yellow:
      return &blender.YellowBgMaterial;
  }
  return nullptr;
}

}  // namespace

LevelData::LevelData() {
  // Start schedules the method by this string, so both spellings must match.
  BindMethod("AIPlayersON", &LevelData::AIPlayersON);
}

void LevelData::Start() {
  // Comes before theming, which walks allEnemies.
  CollectEnemies();
  if (engine::Transform* spawn = SpawnPos.Get()) spawn->GetGameObject().SetActive(false);
  if (ThemedLook()) ApplyEnemyMaterials();
  Invoke("AIPlayersON", 0.5f);
}

void LevelData::AIPlayersON() {
  for (const auto& ai : AiPlayers) {
    if (engine::GameObject* lancer = ai.Get()) lancer->SetActive(true);
  }
}

void LevelData::CollectEnemies() {
  allEnemies.clear();
  for (level_objects::Enemy* enemy : GetComponentsInChildren<level_objects::Enemy>()) {
    if (enemy->Enabled()) allEnemies.emplace_back(*enemy);
  }
  for (const auto& enemy : allEnemies) enemies.push_back(enemy);
}

void LevelData::ApplyEnemyMaterials() {
  for (const auto& entry : allEnemies) {
    level_objects::Enemy* enemy = entry.Get();
    if (!enemy) continue;
    level_objects::MaterialBlender* blender = enemy->_MaterialBlender.Get();
    if (!blender) continue;
    const auto* materials = MaterialsFor(*blender, bgChange);
    if (!materials || materials->empty()) continue;
    // The pool is shared by the level's enemies and refilled from the blender of the enemy that
    // finds it empty. With 3 materials and 5 enemies, the first three get different ones, the
    // fourth refills the pool and the fifth draws from the 2 left.
    if (_availableMats.empty()) _availableMats = *materials;
    const int index = GetWorld().GetRandom().Range(0, static_cast<int>(_availableMats.size()));
    std::shared_ptr<render::Material> material = _availableMats[static_cast<std::size_t>(index)];
    _availableMats.erase(_availableMats.begin() + index);
    blender->UpdateColor(std::move(material));
  }
}

void LevelData::SpawnFireballsFrom(level_objects::Enemy& sourceEnemy) {
  if (!sourceEnemy.FireBall.build) return;
  const glm::vec3 from = sourceEnemy.GetTransform().Position();
  for (const auto& entry : allEnemies) {
    level_objects::Enemy* enemy = entry.Get();
    if (!enemy || enemy == &sourceEnemy || enemy->isDead) continue;
    engine::GameObject& ball = GetWorld().Instantiate(sourceEnemy.FireBall, from, glm::quat(1, 0, 0, 0));
    // Aims 3 units above the enemy's position: from (0, 0, 0) to an enemy at (4, 0, 0) the vector
    // is (4, 3, 0), its length 5 and the direction (0.8, 0.6, 0).
    glm::vec3 direction = enemy->GetTransform().Position() + glm::vec3(0, 3, 0) - from;
    const float length = glm::length(direction);
    // Dividing by a length near zero would give a useless direction; such a ball gets no impulse.
    direction = length > 0.00001f ? direction / length : glm::vec3(0);
    if (auto* body = ball.GetComponent<physics::RigidBody>()) {
      body->AddForce(direction * sourceEnemy.FireBallSpeed, physics::ForceMode::kImpulse);
    }
  }
}

void LevelData::ElectricAfterEffectsOnOtherEnemy() {
  const int light = physics::Layers::IndexOf("Light");
  // Each victim passes the effect on before it returns; a copy keeps the walk safe from that.
  const std::vector<engine::Ref<level_objects::Enemy>> victims = allEnemies;
  for (const auto& entry : victims) {
    level_objects::Enemy* enemy = entry.Get();
    // Tested at each step, not when copying, because an earlier victim's effect may have killed
    // this one already.
    if (!enemy || enemy->isDead) continue;
    enemy->DisableAnimator();
    enemy->DeadEffect("Electric", false);
    enemy->SetLayerAfterDead(light);
  }
}

bool LevelData::CountEnemyDown() {
  --EnemyCounter;
  // Tests for exactly 0, so the win is logged once while later kills still return true: 2 to 1
  // gives false, 1 to 0 logs the win and gives true, 0 to -1 only gives true.
  if (EnemyCounter == 0) GameEvents::Of(GetWorld()).Add({.kind = GameEventKind::kLevelWon});
  return EnemyCounter <= 0;
}

void LevelData::EnemiesLookAt(engine::Transform* lookOb) {
  for (const auto& entry : allEnemies) {
    if (level_objects::Enemy* enemy = entry.Get()) enemy->LookAt(lookOb);
  }
}

}  // namespace lancer::game_core
