/*
 * Lets go of each balloon still present, skipping empty references, and sends it off with a random
 * push and spin.
 */
#include "level_objects/balloon_controller.h"

#include "platform/engine/random.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/physics/rigid_body.h"

namespace lancer::level_objects {

void BalloonController::ReleaseAllBalloons() {
  engine::Random& random = GetWorld().GetRandom();
  for (const engine::Ref<physics::RigidBody>& ref : childRb) {
    physics::RigidBody* balloon = ref.Get();
    if (!balloon) continue;
    balloon->GetTransform().SetParent(nullptr, true);
    // Made dynamic before the impulses, since a kinematic body does not respond to forces.
    balloon->SetKinematic(false);
    const float a = random.Range(-randomForceRange, randomForceRange);
    const float b = random.Range(-randomForceRange, randomForceRange);
    // By default x and z each lie within 0.5 of zero, against 2 upward.
    balloon->AddForce({a, floatForce, b}, physics::ForceMode::kImpulse);
    balloon->AddTorque(0.5f * random.InsideUnitSphere(), physics::ForceMode::kImpulse);
  }
}

}  // namespace lancer::level_objects
