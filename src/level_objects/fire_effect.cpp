/*
 * Carries out the pick-up of a fire block in a fixed order: burst, tied object and cracks, then
 * the block itself.
 */
#include "level_objects/fire_effect.h"

#include "level_objects/crack_pooler.h"
#include "level_objects/hazard_reactions.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/physics/layers.h"

namespace lancer::level_objects {

void FireEffect::Start() {
  if (haveDependentObject) GetGameObject().SetLayer(physics::Layers::IndexOf("TreeTrunk"));
}

void FireEffect::FirePicked() {
  hazards::Burst(blastParticle);
  DependentObjectPerform();
  // Comes last because it also switches off whatever is still parented to the block; the burst has
  // left it by now.
  GetGameObject().SetActive(false);
}

void FireEffect::DependentObjectPerform() {
  if (!haveDependentObject) return;
  if (engine::GameObject* dependent = dependentObject.Get()) GetWorld().Destroy(*dependent);
  // Runs even when the tied object is already gone; only the flag decides.
  if (CrackPooler* cracks = CrackPooler::Instance.Get()) cracks->OffAllCrack();
}

}  // namespace lancer::level_objects
