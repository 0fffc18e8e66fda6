/*
 * Flips an object between two facings by reading its current state and writing the opposite one.
 */
#include "level_objects/change_rotation.h"

#include "platform/engine/transform.h"

namespace lancer::level_objects {

void ChangeRotation::ChangeRotationFunc() {
  engine::Transform& transform = GetTransform();
  if (withRotation) {
    const float y = transform.EulerAngles().y;
    if (y == 0) {
      // Writes all three angles, so any x or z tilt is lost.
      transform.SetEulerAngles({0, 180, 0});
    } else if (y == 180) {
      transform.SetEulerAngles({0, 0, 0});
    }
    // Returns so that the turn and the mirror are never both applied.
    return;
  }
  const float x = transform.LocalScale().x;
  if (x == 1) {
    transform.SetLocalScale({-1, 1, 1});
  } else if (x == -1) {
    transform.SetLocalScale({1, 1, 1});
  }
}

}  // namespace lancer::level_objects
