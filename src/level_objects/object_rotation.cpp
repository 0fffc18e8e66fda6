/*
 * Turns the object a little each frame by speed times frame time, so the rate does not depend on
 * the frame rate.
 */
#include "level_objects/object_rotation.h"

#include "platform/engine/transform.h"
#include "platform/engine/world.h"

namespace lancer::level_objects {
namespace {
constexpr float kFastSpin = 1000;
}

void ObjectRotation::changeSpeed(float s) {
  // The exact comparison works because the fast value is stored from this same constant; 999
  // counts as slow and goes to 1000.
  speed = speed == kFastSpin ? s : kFastSpin;
}

void ObjectRotation::OnEnable() {
  // Identity (w first): the authored rotation is dropped on every enable.
  GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
}

void ObjectRotation::Update() {
  // At 90 degrees per second a 0.02 s frame turns 1.8 degrees.
  const float step = speed * GetWorld().GetTime().DeltaTime();
  engine::Transform& transform = GetTransform();
  if (x) transform.Rotate({step, 0, 0});
  if (y) transform.Rotate({0, step, 0});
  if (z) transform.Rotate({0, 0, step});
}

}  // namespace lancer::level_objects
