/*
 * Handles two separate contacts of a saw. A solid collision with the player launches the saw once,
 * guarded by hasExploded; a trigger contact kills an enemy and looks at neither that flag nor
 * isSaw, so it goes on working in flight.
 */
#include "level_objects/trigger_by_player.h"

#include <glm/geometric.hpp>

#include "level_objects/enemy.h"
#include "level_objects/hazard_reactions.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace lancer::level_objects {

TriggerByPlayer::TriggerByPlayer() {
  // Invoke finds the method by this text, so the name here and in SawDestruction must match.
  BindMethod("AnimatorOff", &TriggerByPlayer::AnimatorOff);
}

void TriggerByPlayer::SawDestruction() {
  GetTransform().SetParent(nullptr, true);
  Invoke("AnimatorOff", 1);
  if (auto* body = GetComponent<physics::RigidBody>()) {
    engine::Random& random = GetWorld().GetRandom();
    // A kinematic body ignores forces, so this has to come before the impulses.
    body->SetKinematic(false);
    // The random part has length 0.5 against 0.8 upwards, so y stays between 0.3 and 1.3 before
    // normalizing: the saw never starts downwards and the vector is never zero.
    body->AddForce(explosionForce * glm::normalize(glm::vec3(0, 0.8f, 0) + 0.5f * random.OnUnitSphere()),
                   physics::ForceMode::kImpulse);
    body->AddTorque(50.0f * random.InsideUnitSphere(), physics::ForceMode::kImpulse);
  }
  if (auto* source = GetComponent<audio::AudioSource>()) source->SetEnabled(false);
}

void TriggerByPlayer::AnimatorOff() {
  if (auto* animator = GetComponent<anim::Animator>()) animator->SetEnabled(false);
}

void TriggerByPlayer::OnCollisionEnter(const physics::Collision& collision) {
  if (!isSaw || hasExploded || !hazards::IsPlayerCollision(collision)) return;
  hasExploded = true;
  SawDestruction();
}

void TriggerByPlayer::OnTriggerEnter(physics::Collider& other) {
  engine::GameObject& touched = other.GetGameObject();
  if (!enemyLayer.Contains(touched.Layer())) return;
  // The collider touched may sit on a child of the enemy, hence the search through its parents.
  Enemy* enemy = touched.GetComponentInParent<Enemy>(true);
  // A body already dead is left alone, so its death effect is not started again by this contact.
  if (!enemy || enemy->isDead) return;
  enemy->DisableAnimator();
  enemy->DeadEffect("Normal", false);
  enemy->SetLayerAfterDead(physics::Layers::IndexOf("Light"));
}

}  // namespace lancer::level_objects
