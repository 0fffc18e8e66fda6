/*
 * Plays the pick-up burst, then deactivates the power block so it disappears.
 */
#include "level_objects/electric_effect.h"

#include "level_objects/hazard_reactions.h"
#include "platform/engine/game_object.h"

namespace lancer::level_objects {

void ElectricEffect::ElectricPicked() {
  hazards::Burst(blastParticle);
  GetGameObject().SetActive(false);
}

}  // namespace lancer::level_objects
