#include "content/ragdoll.h"

#include "platform/engine/transform.h"
#include "platform/engine/world.h"

namespace lancer::content {
namespace {

// Sideways impulse on the hip when the body goes loose, in newton-seconds.
constexpr float kSlumpPush = 0.8f;

}  // namespace

// A hand overlaps the torso with no joint between them; left to collide they would push each other
// apart against the joints' limits for as long as the body lies there.
void Ragdoll::Awake() {
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    for (std::size_t j = i + 1; j < bodies.size(); ++j) {
      if (bodies[i] && bodies[j]) bodies[i]->IgnoreCollisionWith(*bodies[j]);
    }
  }
}

void Ragdoll::FixedUpdate() {
  anim::Animator* body = animator.Get();
  if (loose_ || !body || body->Enabled()) return;
  loose_ = true;
  for (const auto& part : bodies) {
    if (physics::RigidBody* rigid = part.Get()) rigid->SetKinematic(false);
  }
  // A body left standing on balanced limbs would stay upright; a small push to one side (seeded) lets
  // it fold as a player expects.
  if (!bodies.empty() && bodies.front()) {
    physics::RigidBody& hip = *bodies.front();
    const float side = GetWorld().GetRandom().Range(0, 2) == 0 ? -1.0f : 1.0f;
    hip.AddForceAtPosition(glm::vec3(side * kSlumpPush, 0, 0),
                           hip.GetTransform().Position() + glm::vec3(0, 0.5f, 0),
                           physics::ForceMode::kImpulse);
  }
}

}  // namespace lancer::content
