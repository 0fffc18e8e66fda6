/*
 * Queues pointer events and, once per frame, folds them in order into the position, movement and
 * press state that queries read until the next step. Presses and releases that change the held
 * state also reach listeners during that step.
 */
#include "platform/input/input_system.h"

#include <string>

#include "platform/log/log.h"

namespace lancer::input {

void InputSystem::SetScreenSize(glm::vec2 pixels) {
  // Written as a negation so that NaN is refused too; GetAxis divides by the height.
  if (!(pixels.x > 0 && pixels.y > 0)) {
    log::Error("InputSystem: screen size must be positive");
    return;
  }
  screenSize_ = pixels;
}

void InputSystem::QueueDown(glm::vec2 pixels) { queue_.push_back({Queued::Kind::kDown, pixels}); }
void InputSystem::QueueMove(glm::vec2 pixels) { queue_.push_back({Queued::Kind::kMove, pixels}); }
void InputSystem::QueueUp(glm::vec2 pixels) { queue_.push_back({Queued::Kind::kUp, pixels}); }

void InputSystem::InputStep() {
  delta_ = {0, 0};
  downThisFrame_ = false;
  upThisFrame_ = false;
  // Taken out first: a listener may queue input for the next frame.
  std::vector<Queued> events;
  events.swap(queue_);
  for (const Queued& event : events) {
    // A finger lands where it lands: the jump to a press is no drag. Moves and releases are.
    if (event.kind != Queued::Kind::kDown) delta_ += event.position - position_;
    position_ = event.position;
    // A repeated press while held moves the pointer but raises nothing. A press and release in one
    // frame set both flags and leave held_ false.
    if (event.kind == Queued::Kind::kDown && !held_) {
      held_ = true;
      downThisFrame_ = true;
      pointerEvents.Raise(PointerEvent{PointerEvent::Kind::kDown, event.position});
    } else if (event.kind == Queued::Kind::kUp && held_) {
      held_ = false;
      upThisFrame_ = true;
      pointerEvents.Raise(PointerEvent{PointerEvent::Kind::kUp, event.position});
    }
  }
}

float InputSystem::GetAxis(std::string_view name) const {
  // On a screen 960 pixels high the scale is 1920 / 960 × 0.05 = 0.1, so 10 pixels to the right
  // read as 1.0.
  const float scale = kReferenceScreenHeight / screenSize_.y * kAxisUnitsPerReferencePixel;
  if (name == "Mouse X") return delta_.x * scale;
  if (name == "Mouse Y") return -delta_.y * scale;
  log::Error("InputSystem: no input axis \"" + std::string(name) + "\"");
  return 0;
}

}  // namespace lancer::input
