#pragma once
// A button: raises its click event when pressed and released on it while interactable.

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/ui/pointer_target.h"

namespace lancer::ui {

/// Takes touches through the image on its object or below it. A button that is not interactable still
/// takes the touch (nothing behind it gets it) but does nothing. Main thread only.
class Button : public engine::Component, public PointerTarget {
 public:
  bool interactable = true;
  /// Listeners subscribe here; raised on the main thread.
  engine::Event<> onClick;

  /// Clicks the button as a press and release on it would (for scripts and tests); nothing unless live
  /// and interactable.
  void Click();

  void OnPointerClick(const input::PointerEvent& event) override;
};

}  // namespace lancer::ui
