#pragma once
// What a component implements to receive the pointer from the user-interface hit-tester.

#include "platform/input/input_system.h"

namespace lancer::ui {

/// Implemented by components (Button, TouchArea, game panels). The hit-tester gives a press to the first
/// live PointerTarget on the hit element or its ancestors; the release goes to the same target, and a
/// click follows when the release lands on it again. Called on the main thread during the input phase.
class PointerTarget {
 public:
  virtual ~PointerTarget() = default;
  virtual void OnPointerDown(const input::PointerEvent& /*event*/) {}
  virtual void OnPointerUp(const input::PointerEvent& /*event*/) {}
  virtual void OnPointerClick(const input::PointerEvent& /*event*/) {}
};

}  // namespace lancer::ui
