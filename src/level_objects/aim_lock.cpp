/*
 * Bursts, stores the level's enemies, hangs a marker on each live one and then switches the block
 * off. Without a marker template the burst and the switch-off still happen.
 */
#include "level_objects/aim_lock.h"

#include "level_objects/enemy.h"
#include "level_objects/hazard_reactions.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"

namespace lancer::level_objects {

void AimLock::AimLockPicked() {
  hazards::Burst(blastParticle);
  allAimableEnemies = hazards::LevelEnemies(*this);
  for (const engine::Ref<Enemy>& ref : allAimableEnemies) {
    Enemy* enemy = ref.Get();
    if (!enemy || enemy->isDead || !aimSprite.build) continue;
    const glm::vec3 at = enemy->GetTransform().Position();
    // Height follows the enemy but depth is fixed: an enemy at (3, 1, 0) gets its marker at (3, 3,
    // -7).
    engine::GameObject& marker = GetWorld().Instantiate(aimSprite, {at.x, at.y + 2, -7},
                                                        glm::quat(1, 0, 0, 0), &enemy->GetTransform());
    enemy->aimSprite = engine::Ref<engine::GameObject>(marker);
  }
  GetGameObject().SetActive(false);
}

}  // namespace lancer::level_objects
