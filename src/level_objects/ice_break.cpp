/*
 * The first solid contact with the player kills the frozen enemy, then scatters the shards and
 * plays the break sound.
 */
#include "level_objects/ice_break.h"

#include "game_core/game_feedback.h"
#include "level_objects/enemy.h"
#include "level_objects/hazard_reactions.h"

namespace lancer::level_objects {

void IceBreak::Destruction() {
  if (Enemy* enemy = FreezedEnemy.Get()) enemy->FreezDead();
  hazards::Scatter(
      *this, Childs,
      {.detach = doChildParentNull, .explosionForce = explosionForce, .destroyDelay = partDestroyDelay});
  if (game_core::GameSounds* sound = game_core::GameFeedback::Of(GetWorld()).Sounds())
    sound->PlayBreakSound(Clip);
}

void IceBreak::OnCollisionEnter(const physics::Collision& collision) {
  if (hasExploded || !hazards::IsPlayerCollision(collision)) return;
  // Raised first, so another contact arriving during the break returns at the check above.
  hasExploded = true;
  Destruction();
}

}  // namespace lancer::level_objects
