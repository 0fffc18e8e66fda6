/*
 * Counts down from each enabling, then destroys or deactivates its object; the constructor binds
 * the name that OnEnable passes to Invoke, so the two strings must match.
 */
#include "level_objects/auto_disable_or_destroy.h"

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace lancer::level_objects {

AutoDisableOrDestroy::AutoDisableOrDestroy() {
  BindMethod("HandleAction", &AutoDisableOrDestroy::HandleAction);
}

void AutoDisableOrDestroy::OnEnable() {
  Invoke("HandleAction", delay);
}

void AutoDisableOrDestroy::HandleAction() {
  if (destroyInstead) {
    GetWorld().Destroy(GetGameObject());
  } else {
    GetGameObject().SetActive(false);
  }
}

}  // namespace lancer::level_objects
