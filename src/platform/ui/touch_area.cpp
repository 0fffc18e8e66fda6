/*
 * Keeps pressed_ in step with the pointer, updating it before listeners run so that IsPressed
 * already agrees.
 */
#include "platform/ui/touch_area.h"

namespace lancer::ui {

void TouchArea::OnPointerDown(const input::PointerEvent& event) {
  pressed_ = true;
  onPointerDown.Raise(event);
}

void TouchArea::OnPointerUp(const input::PointerEvent& event) {
  pressed_ = false;
  onPointerUp.Raise(event);
}

}  // namespace lancer::ui
