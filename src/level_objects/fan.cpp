/*
 * Breaks the fan once, on the first trigger contact whose object has the player tag. The break
 * switches off the working parts, frees and pushes the pieces, then lets the held object fall and
 * may cue a character. References that resolve to nothing are skipped, so a partly wired fan still
 * breaks.
 */
#include "level_objects/fan.h"

#include "game_core/game_feedback.h"
#include "level_objects/hazard_reactions.h"
#include "platform/anim/animator.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace lancer::level_objects {

void Fan::Destruction() {
  if (engine::Component* blades = rotation.Get()) blades->SetEnabled(false);
  if (physics::Collider* collider = col.Get()) collider->SetEnabled(false);
  if (engine::GameObject* flow = FanParticle.Get()) flow->SetActive(false);
  if (game_core::GameSounds* sound = game_core::GameFeedback::Of(GetWorld()).Sounds())
    sound->PlayBreakSound(Clip);

  const glm::vec3 origin = GetTransform().Position();
  for (const engine::Ref<engine::GameObject>& ref : Parts) {
    engine::GameObject* part = ref.Get();
    if (!part) continue;
    if (physics::Collider* collider = part->GetComponent<physics::Collider>()) collider->SetEnabled(true);
    // A piece that already has a body was authored to stay put: a second body cannot be added.
    if (part->GetComponent<physics::RigidBody>()) continue;
    // Added only now, so the piece is not simulated before the break.
    auto& body = part->AddComponent<physics::RigidBody>();
    // With force 100, a piece gets 100 times its direction from the fan plus a random part up to
    // 50 long.
    body.AddForce(hazards::ScatterForce(*this, origin, part->GetTransform().Position(), explosionForce),
                  physics::ForceMode::kForce);
  }

  if (haveDependentObject)
    hazards::DropDependent(dependentObject.Get(), dependentObjectParentNull, dependentObjectDropSpeed);
  if (ChangeAnim) {
    if (anim::Animator* character = CharAnim.Get()) character->SetTrigger("Drop");
  }
}

void Fan::OnTriggerEnter(physics::Collider& other) {
  if (hasExploded || !other.GetGameObject().CompareTag(hazards::kPlayerTag)) return;
  // Set before the break, so a further contact stops at the check above.
  hasExploded = true;
  Destruction();
}

}  // namespace lancer::level_objects
