#include "level_objects/level_event.h"

#include "lancer/player_arrow_controller.h"
#include "level_objects/enemy.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/log/log.h"
#include "platform/physics/collider.h"

namespace lancer::level_objects {
namespace {

// A landed lancer's middle sits about one unit off the surface it is stuck in.
constexpr float kLandingReach = 1.3f;

}  // namespace

bool LevelEvent::Fire() {
  if (once && fired_ > 0) return false;
  engine::GameObject* object = target.Get();
  if (!object || !invoke) return false;
  if (!invoke(*object, call, argument)) {
    log::Warning("Level event '" + eventId + "': '" + object->Name() + "' has no operation " + call);
    return false;
  }
  ++fired_;
  return true;
}

void LevelEvent::Update() {
  engine::GameObject* from = source.Get();
  if (!from) return;
  switch (when) {
    case When::kDeath: {
      const auto* enemy = from->GetComponent<Enemy>();
      const bool dead = enemy && enemy->isDead;
      if (dead && !sourceWasDead_) Fire();
      sourceWasDead_ = dead;
      break;
    }
    case When::kLanded:
      if (LandedOnSource()) Fire();
      break;
    case When::kNever:
      break;
  }
}

// True in the frame a lancer that was flying comes to rest against the source.
bool LevelEvent::LandedOnSource() {
  bool landed = false;
  for (lancers::PlayerArrowController* lancer :
       GetWorld().FindObjectsByType<lancers::PlayerArrowController>()) {
    const lancers::LancerState state = lancer->State();
    const bool flying = state == lancers::LancerState::kFlying;
    bool& wasFlying = lancerFlying_[lancer];
    // At rest again: landed, or already swinging under a finger held through the flight.
    if (wasFlying && (state == lancers::LancerState::kLanded || state == lancers::LancerState::kSwinging)) {
      const glm::vec3 at = lancer->GetTransform().Position();
      for (physics::Collider* collider : source.Get()->GetComponentsInChildren<physics::Collider>()) {
        if (collider->IsTrigger()) continue;
        if (glm::distance(collider->ClosestPoint(at), at) <= kLandingReach) landed = true;
      }
    }
    wasFlying = flying;
  }
  return landed;
}

}  // namespace lancer::level_objects
