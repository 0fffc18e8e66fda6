/*
 * Pointer and scripted clicks share one check, so neither raises onClick while disabled.
 */
#include "platform/ui/button.h"

namespace lancer::ui {

void Button::Click() {
  if (interactable && IsActiveAndEnabled()) onClick.Raise();
}

void Button::OnPointerClick(const input::PointerEvent&) { Click(); }

}  // namespace lancer::ui
