/*
 * Passes its pieces to the shared scatter with this component's own detach, force and delay
 * settings.
 */
#include "level_objects/lancer_break.h"

#include "level_objects/hazard_reactions.h"

namespace lancer::level_objects {

void LancerBreak::Destruction() {
  hazards::Scatter(
      *this, Childs,
      {.detach = doChildParentNull, .explosionForce = explosionForce, .destroyDelay = partDestroyDelay});
}

}  // namespace lancer::level_objects
