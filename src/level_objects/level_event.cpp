#include "level_objects/level_event.h"

#include "game_core/game_events.h"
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
  // Counted only after the operation ran, so a failed call does not use up a once-only event.
  ++fired_;
  return true;
}

void LevelEvent::Awake() {
  // Moments from its creation on.
  eventsRead_ = game_core::GameEvents::Of(GetWorld()).End();
}

void LevelEvent::Update() {
  game_core::GameEvents& log = game_core::GameEvents::Of(GetWorld());
  const std::span<const game_core::GameEvent> events = log.Since(eventsRead_);
  eventsRead_ = log.End();
  engine::GameObject* from = source.Get();
  if (!from) return;
  switch (when) {
    case When::kDeath: {
      const engine::Component* enemy = from->GetComponent<Enemy>();
      for (const game_core::GameEvent& event : events) {
        if (enemy && event.kind == game_core::GameEventKind::kKill && event.subject.Get() == enemy) Fire();
      }
      break;
    }
    case When::kLanded:
      if (LandedOnSource(events)) Fire();
      break;
    case When::kNever:
      break;
  }
}

// True when a lancer came to rest against the source since the last look and rests there still.
bool LevelEvent::LandedOnSource(std::span<const game_core::GameEvent> events) const {
  bool landed = false;
  for (const game_core::GameEvent& event : events) {
    if (event.kind != game_core::GameEventKind::kLanded) continue;
    const auto* lancer = dynamic_cast<const lancers::PlayerArrowController*>(event.subject.Get());
    if (!lancer) continue;
    // At rest still: landed, or already swinging under a finger held through the flight.
    const lancers::LancerState state = lancer->State();
    if (state != lancers::LancerState::kLanded && state != lancers::LancerState::kSwinging) continue;
    const glm::vec3 at = lancer->GetTransform().Position();
    for (physics::Collider* collider : source.Get()->GetComponentsInChildren<physics::Collider>()) {
      if (collider->IsTrigger()) continue;
      if (glm::distance(collider->ClosestPoint(at), at) <= kLandingReach) landed = true;
    }
  }
  return landed;
}

}  // namespace lancer::level_objects
