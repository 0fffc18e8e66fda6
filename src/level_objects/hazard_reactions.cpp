/*
 * Recognises the lancer in contacts and performs the physical side of a hazard's break or a
 * block's pick-up. Contacts are filtered by tag, pieces are pushed away from the owner with a
 * force that is partly random, and resting objects or burst effects are released from their
 * parents. The functions keep no state of their own: they work on the references passed in and
 * skip those that are empty.
 */
#include "level_objects/hazard_reactions.h"

#include <glm/geometric.hpp>

#include "game_core/game_manager.h"
#include "game_core/level_data.h"
#include "lancer/player_arrow_controller.h"
#include "level_objects/enemy.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact_listener.h"
#include "platform/physics/rigid_body.h"

namespace lancer::level_objects::hazards {

bool IsPlayerCollision(const physics::Collision& collision) {
  if (physics::Collider* collider = collision.collider.Get()) {
    if (collider->GetGameObject().CompareTag(kPlayerTag)) return true;
  }
  // The body is tested as well because the collider that was hit may sit on an untagged object of
  // a tagged body.
  if (physics::RigidBody* body = collision.rigidBody.Get()) {
    if (body->GetGameObject().CompareTag(kPlayerTag)) return true;
  }
  return false;
}

lancers::PlayerArrowController* LancerOf(physics::Collider& other) {
  if (!other.GetGameObject().CompareTag(kPlayerTag)) return nullptr;
  return other.GetComponentInParent<lancers::PlayerArrowController>(true);
}

glm::vec3 ScatterForce(engine::Component& owner, glm::vec3 origin, glm::vec3 piece, float explosionForce) {
  const glm::vec3 offset = piece - origin;
  const float length = glm::length(offset);
  // Coinciding points would otherwise divide by zero; with a zero direction only the random half
  // remains.
  const glm::vec3 direction = length > 1e-6f ? offset / length : glm::vec3(0);
  // With a force of 100 and a piece 2 units along x, the directed part is (100, 0, 0) and the
  // random part adds at most 50 in some direction, so the result is between 50 and 150 long.
  return explosionForce * (direction + 0.5f * owner.GetWorld().GetRandom().InsideUnitSphere());
}

void Scatter(engine::Component& owner, const std::vector<engine::Ref<engine::Transform>>& pieces,
             const ScatterOptions& options) {
  const glm::vec3 origin = owner.GetTransform().Position();
  for (const engine::Ref<engine::Transform>& ref : pieces) {
    engine::Transform* piece = ref.Get();
    if (!piece) continue;
    engine::GameObject& object = piece->GetGameObject();
    if (options.activatePieces) object.SetActive(true);
    if (options.detach) piece->SetParent(nullptr, true);
    if (physics::RigidBody* body = object.GetComponent<physics::RigidBody>()) {
      // A kinematic body does not respond to forces, so it is made dynamic before the push.
      body->SetKinematic(false);
      body->AddForce(ScatterForce(owner, origin, piece->Position(), options.explosionForce),
                     physics::ForceMode::kForce);
    } else {
      // Without a body the piece cannot fly, so it disappears at once but still gets its delayed
      // destruction below.
      object.SetActive(false);
    }
    owner.GetWorld().Destroy(object, options.destroyDelay);
  }
}

void DropDependent(engine::GameObject* dependent, bool detach, float dropSpeed) {
  if (!dependent) return;
  if (detach) dependent->GetTransform().SetParent(nullptr, true);
  if (physics::RigidBody* body = dependent->GetComponent<physics::RigidBody>()) {
    body->SetKinematic(false);
    body->AddForce(glm::vec3(0, -dropSpeed, 0), physics::ForceMode::kImpulse);
  }
}

void Burst(const engine::Ref<engine::Transform>& effect) {
  engine::Transform* burst = effect.Get();
  if (!burst) return;
  burst->SetParent(nullptr, true);
  burst->GetGameObject().SetActive(true);
}

std::vector<engine::Ref<Enemy>> LevelEnemies(const engine::Component& owner) {
  game_core::LevelData* level = nullptr;
  if (game_core::GameManager* manager = game_core::GameManager::Instance.Get())
    level = manager->CurrentLevelData.Get();
  // Also reached when a manager exists but has no current level. With no level root above the
  // owner either, the result is an empty list.
  if (!level) level = owner.GetComponentInParent<game_core::LevelData>(true);
  if (!level) return {};
  return level->allEnemies;
}

}  // namespace lancer::level_objects::hazards
