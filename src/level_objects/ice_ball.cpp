/*
 * Freezes the enemies it touches, and has the first contact on the enemy layer schedule the
 * switch-off through the name bound in the constructor.
 */
#include "level_objects/ice_ball.h"

#include "level_objects/enemy.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"

namespace lancer::level_objects {

IceBall::IceBall() {
  BindMethod("oFF", &IceBall::oFF);
}

void IceBall::oFF() {
  GetGameObject().SetActive(false);
}

void IceBall::OnTriggerEnter(physics::Collider& other) {
  engine::GameObject& touched = other.GetGameObject();
  if (!enemyLayer.Contains(touched.Layer())) return;
  if (Enemy* enemy = touched.GetComponentInParent<Enemy>(true)) enemy->Freez();
  // A pending switch-off is left alone, so later contacts cannot postpone it.
  if (!IsInvoking("oFF")) Invoke("oFF", kOffDelay);
}

}  // namespace lancer::level_objects
