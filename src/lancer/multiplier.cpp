/*
 * Spawns copies of the player's lancer in a fan around a heading, launches each one, then switches
 * the gate off.
 */
#include "lancer/multiplier.h"

#include "game_core/game_manager.h"
#include "lancer/player_arrow_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rotation.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"

namespace lancer::lancers {

float Multiplier::CopyOffset(int i) const {
  // Integer division pairs the copies: i = 2 and 3 both give 2 steps, so at 10 degrees they become
  // +20 and -20.
  const float offset = multiPlayerDistance * static_cast<float>(i / 2 + 1);
  return i % 2 == 1 ? -offset : offset;
}

void Multiplier::GeneratePlayers(float playerRotation, engine::Transform* playerPos, int ArrowPos) {
  game_core::GameManager* manager =
      game_core::GameManager::Instance ? game_core::GameManager::Instance.Get() : nullptr;
  if (manager && manager->playerTemplate.build && playerPos) {
    engine::World& world = GetWorld();
    const glm::vec3 at = playerPos->Position();
    // A factor of 4 runs i = 0, 1, 2 for three copies; 1 or less makes none.
    for (int i = 0; i + 2 <= multiplayerFactor; ++i) {
      engine::GameObject& copy =
          world.Instantiate(manager->playerTemplate, at, engine::Euler(0, 0, playerRotation + CopyOffset(i)));
      if (auto* lancer = copy.GetComponent<PlayerArrowController>()) lancer->LaunchOnStart(ArrowPos);
    }
  }
  GetGameObject().SetActive(false);
}

}  // namespace lancer::lancers
