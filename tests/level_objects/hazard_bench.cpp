#include "level_objects/hazard_bench.h"

#include "lancer/player_arrow_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace lancer::level_objects::testing {

HazardBench::HazardBench() : breakClip(audio::AudioClip::Make("Break", std::vector<float>(4800, 0.1f))) {}

LancerProbe HazardBench::Lancer(glm::vec3 at, bool launched, bool solid, bool withController) {
  engine::GameObject& object = World().CreateObject("PlayerArrow");
  object.SetTag("Player");
  object.GetTransform().SetPosition(at);
  object.AddComponent<physics::RigidBody>(
      physics::RigidBodyDef{.isKinematic = !solid, .useGravity = false, .freezeRotation = true});
  object.AddComponent<physics::SphereCollider>(0.3f, physics::ColliderDef{.isTrigger = !solid});
  // The controller stays null for a decoy, so tests must not read it there.
  LancerProbe probe{&object, nullptr};
  if (withController) {
    probe.controller = &object.AddComponent<lancers::PlayerArrowController>();
    // Switched off before the first frame runs; tests set its fields by hand and read what the
    // hazard changed.
    probe.controller->SetEnabled(false);
    probe.controller->isLaunched = launched;
  }
  run.StepFrames(1);
  return probe;
}

void HazardBench::MoveTo(const LancerProbe& lancer, glm::vec3 to) {
  lancer.object->GetTransform().SetPosition(to);
  run.StepFrames(3);
}

void HazardBench::Fly(const LancerProbe& lancer, glm::vec3 velocity, double seconds) {
  lancer.object->GetComponent<physics::RigidBody>()->SetVelocity(velocity);
  run.StepSeconds(seconds);
}

engine::GameObject& HazardBench::Piece(engine::GameObject& parent, const std::string& name, glm::vec3 at,
                                       bool active, bool body) {
  engine::GameObject& piece = World().CreateObject(name, &parent.GetTransform());
  piece.GetTransform().SetLocalPosition(at);
  if (body) {
    piece.AddComponent<physics::RigidBody>(physics::RigidBodyDef{.isKinematic = true, .useGravity = false});
  }
  piece.SetActive(active);
  return piece;
}

}  // namespace lancer::level_objects::testing
