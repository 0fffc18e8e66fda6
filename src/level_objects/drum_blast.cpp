/*
 * Blows the drum up on the player's first touch. Both contact handlers lead to Blast, whose
 * hasBlasted guard lets it run once: it shows the effect, gathers the colliders in a sphere,
 * pushes their bodies, kills the enemies they belong to and finally deactivates the drum.
 */
#include "level_objects/drum_blast.h"

#include <glm/geometric.hpp>

#include "game_core/game_feedback.h"
#include "level_objects/enemy.h"
#include "level_objects/hazard_reactions.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace lancer::level_objects {

void DrumBlast::Blast() {
  if (hasBlasted) return;
  hasBlasted = true;
  if (game_core::LevelScreens* screens = game_core::GameFeedback::Of(GetWorld()).Screens())
    screens->SetCamZoomValue();
  if (engine::GameObject* effect = blastParticles.Get()) {
    // Detached first, because a child would be hidden along with the drum at the end of the blast.
    effect->GetTransform().SetParent(nullptr, true);
    effect->SetActive(true);
  }

  const glm::vec3 centre = GetTransform().Position() + glm::vec3(0, blastHeightOffset, 0);
  physics::PhysicsWorld& physicsWorld = physics::PhysicsWorld::Of(GetWorld());
  physicsWorld.SyncTransforms();
  // Kept as references rather than pointers, since DeadEffect runs inside the loop and can
  // invalidate later entries.
  std::vector<engine::Ref<physics::Collider>> found;
  for (physics::Collider* collider : physicsWorld.OverlapSphere(centre, blastRadius, enemyLayer))
    found.emplace_back(*collider);
  const int lightLayer = physics::Layers::IndexOf("Light");
  for (const engine::Ref<physics::Collider>& ref : found) {
    physics::Collider* collider = ref.Get();
    if (!collider) continue;  // removed by an earlier victim's death
    engine::GameObject& object = collider->GetGameObject();
    if (physics::RigidBody* body = collider->AttachedRigidBody()) {
      const glm::vec3 offset = object.GetTransform().Position() - centre;
      const float length = glm::length(offset);
      // Dividing by the length makes the push equally strong at any distance: with force 500, an
      // offset of (0, 1.2, 1.6) has length 2 and gives (0, 300, 400). A body at the very centre
      // has no direction and is not pushed, which also avoids a division by zero.
      if (length > 1e-6f) body->AddForce(blastForce * offset / length, physics::ForceMode::kForce);
    }
    // Every part of an enemy is found; the death guard makes it die once.
    if (Enemy* enemy = object.GetComponentInParent<Enemy>(true); enemy && !enemy->isDead) {
      enemy->DisableAnimator();
      enemy->DeadEffect("Normal", false);
      enemy->SetLayerAfterDead(lightLayer);
    }
  }
  GetGameObject().SetActive(false);
}

void DrumBlast::OnCollisionEnter(const physics::Collision& collision) {
  if (hazards::IsPlayerCollision(collision)) Blast();
}

void DrumBlast::OnTriggerEnter(physics::Collider& other) {
  if (other.GetGameObject().CompareTag(hazards::kPlayerTag)) Blast();
}

}  // namespace lancer::level_objects
