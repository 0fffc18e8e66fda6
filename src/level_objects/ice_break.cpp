/*
 * Turns the lancer's first solid hit into the enemy's death, a scatter of the shards and a break
 * sound.
 */
#include "level_objects/ice_break.h"

#include "level_objects/enemy.h"
#include "level_objects/hazard_reactions.h"
#include "presentation/sound_manager.h"

namespace lancer::level_objects {

void IceBreak::Destruction() {
  if (Enemy* enemy = FreezedEnemy.Get()) enemy->FreezDead();
  hazards::Scatter(
      *this, Childs,
      {.detach = doChildParentNull, .explosionForce = explosionForce, .destroyDelay = partDestroyDelay});
  if (presentation::SoundManager* sound = presentation::SoundManager::instance.Get())
    sound->PlayBreakSound(Clip);
}

void IceBreak::OnCollisionEnter(const physics::Collision& collision) {
  if (hasExploded || !hazards::IsPlayerCollision(collision)) return;
  // Set before the break so that another contact arriving while it runs, or after it, cannot start
  // it a second time.
  hasExploded = true;
  Destruction();
}

}  // namespace lancer::level_objects
