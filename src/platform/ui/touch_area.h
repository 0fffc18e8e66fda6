#pragma once
// An area of the screen (usually all of it, behind the buttons) that reports presses and releases.

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/ui/pointer_target.h"

namespace lancer::ui {

/// Needs a raycast-target image on its object or a child to be hit. The release is reported wherever it
/// happens, once the press landed here. Main thread only.
class TouchArea : public engine::Component, public PointerTarget {
 public:
  engine::Event<const input::PointerEvent&> onPointerDown;
  engine::Event<const input::PointerEvent&> onPointerUp;

  /// Pressed here and not yet released.
  bool IsPressed() const { return pressed_; }

  void OnPointerDown(const input::PointerEvent& event) override;
  void OnPointerUp(const input::PointerEvent& event) override;

 protected:
  void OnDisable() override { pressed_ = false; }

 private:
  bool pressed_ = false;
};

}  // namespace lancer::ui
