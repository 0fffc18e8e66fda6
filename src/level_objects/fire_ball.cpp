#include "level_objects/fire_ball.h"

#include "level_objects/enemy.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"

namespace lancer::level_objects {

void FireBall::OnTriggerEnter(physics::Collider& other) {
  engine::GameObject& touched = other.GetGameObject();
  if (!enemyLayer.Contains(touched.Layer())) return;
  // The enemy's parts share its layer; whichever part the ball meets first burns the whole enemy.
  if (Enemy* enemy = touched.GetComponentInParent<Enemy>(true)) {
    enemy->DisableAnimator();
    enemy->DeadEffect("Fire", true);
    enemy->SetLayerAfterDead(physics::Layers::IndexOf("Light"));
  }
  GetGameObject().SetActive(false);
}

}  // namespace lancer::level_objects
