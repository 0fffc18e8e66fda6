/*
 * Answers the pick-up by launching one ball per live enemy from the block's position, then
 * switches the block off.
 */
#include "level_objects/ice_lock.h"

#include <glm/geometric.hpp>

#include "level_objects/enemy.h"
#include "level_objects/hazard_reactions.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/physics/rigid_body.h"

namespace lancer::level_objects {

void IceLock::IceLockPicked() {
  hazards::Burst(blastParticle);
  allFreezableEnemies = hazards::LevelEnemies(*this);
  const glm::vec3 from = GetTransform().Position();
  for (const engine::Ref<Enemy>& ref : allFreezableEnemies) {
    Enemy* enemy = ref.Get();
    // Empty references, dead enemies and a template without a builder produce no ball.
    if (!enemy || enemy->isDead || !iceBall.build) continue;
    engine::GameObject& ball = GetWorld().Instantiate(iceBall, from, glm::quat(1, 0, 0, 0));
    // For a block at the origin and an enemy at (4, 0, 0) the offset is (4, 3, 0), its length 5
    // and the direction (0.8, 0.6, 0), which makes the impulse (48, 36, 0).
    const glm::vec3 offset = enemy->GetTransform().Position() + glm::vec3(0, 3, 0) - from;
    const float length = glm::length(offset);
    const glm::vec3 direction = length > 1e-6f ? offset / length : glm::vec3(0);
    if (auto* body = ball.GetComponent<physics::RigidBody>())
      body->AddForce(kIceBallSpeed * direction, physics::ForceMode::kImpulse);
  }
  GetGameObject().SetActive(false);
}

}  // namespace lancer::level_objects
