/*
 * Breaks the object once when the player's lancer strikes it. Both contact handlers filter the
 * contact, set hasExploded and call Destruction, which hides the whole, scatters the pieces, drops
 * the dependent object if there is one and plays the sound. A solid contact needs only to pass
 * IsPlayerCollision, while a trigger contact also needs the lancer to be launched.
 */
#include "level_objects/activate_destruction.h"

#include "game_core/game_feedback.h"
#include "lancer/player_arrow_controller.h"
#include "level_objects/hazard_reactions.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"

namespace lancer::level_objects {

void ActivateDestruction::Destruction() {
  if (render::MeshRenderer* renderer = mr.Get()) renderer->SetEnabled(false);
  if (physics::Collider* collider = col.Get()) collider->SetEnabled(false);
  hazards::Scatter(*this, Childs,
                   {.activatePieces = true,
                    .detach = doChildParentNull,
                    .explosionForce = explosionForce,
                    .destroyDelay = partDestroyDelay});
  if (haveDependentObject)
    hazards::DropDependent(dependentObject.Get(), dependentObjectParentNull, dependentObjectDropSpeed);
  if (game_core::GameSounds* sound = game_core::GameFeedback::Of(GetWorld()).Sounds())
    sound->PlayBreakSound(Clip);
}

void ActivateDestruction::OnCollisionEnter(const physics::Collision& collision) {
  if (hasExploded || !hazards::IsPlayerCollision(collision)) return;
  hasExploded = true;
  Destruction();
}

void ActivateDestruction::OnTriggerEnter(physics::Collider& other) {
  if (hasExploded) return;
  lancers::PlayerArrowController* lancer = hazards::LancerOf(other);
  if (!lancer || !lancer->isLaunched) return;
  // Set before the break, so a contact reported during or after it stops at the guard above.
  hasExploded = true;
  Destruction();
}

}  // namespace lancer::level_objects
