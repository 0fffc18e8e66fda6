#pragma once
// One pointer (the mouse on the desktop, the finger on a phone) and the input axes, fed by an input source
// that queues pointer events and read by game code during the frame.

#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/event.h"
#include "platform/engine/world.h"
#include "platform/engine/world_system.h"

namespace lancer::input {

/// Height in pixels of the portrait reference screen the axes are measured against.
inline constexpr float kReferenceScreenHeight = 1920.0f;
/// Axis units per reference pixel of pointer movement.
inline constexpr float kAxisUnitsPerReferencePixel = 0.05f;

/// A pointer press or release as handed to the user interface. Positions are in screen pixels, origin at
/// the top left, y down.
struct PointerEvent {
  enum class Kind { kDown, kUp };
  Kind kind = Kind::kDown;
  glm::vec2 position{0, 0};
};

/// Created on first use through InputSystem::Of(world). The input source (the desktop front end, a
/// scenario script or a test) queues events at any time on the main thread; InputStep consumes them at the
/// start of the next frame, so a frame's queries describe what happened since the previous frame. Main
/// thread only.
class InputSystem final : public engine::WorldSystem {
 public:
  static constexpr engine::SystemOrder kStepOrder = engine::SystemOrder::kInput;

  explicit InputSystem(engine::World&) {}
  static InputSystem& Of(engine::World& world) { return world.GetSystem<InputSystem>(); }

  // ---- The input source ----
  /// Size of the screen (or window) in pixels; 1080×1920 until set.
  void SetScreenSize(glm::vec2 pixels);
  glm::vec2 ScreenSize() const { return screenSize_; }
  /// The pointer went down (finger touched, left button pressed) at `pixels`.
  void QueueDown(glm::vec2 pixels);
  /// The pointer moved to `pixels`.
  void QueueMove(glm::vec2 pixels);
  /// The pointer was released at `pixels`.
  void QueueUp(glm::vec2 pixels);

  // ---- Queries for this frame ----
  /// Where the pointer is, in screen pixels (top left origin).
  glm::vec2 MousePosition() const { return position_; }
  /// Movement of the pointer in this frame, in screen pixels, y down.
  glm::vec2 PointerDelta() const { return delta_; }
  /// The pointer went down in this frame. Only button 0 exists; other buttons read false.
  bool GetMouseButtonDown(int button) const { return button == 0 && downThisFrame_; }
  /// The pointer was released in this frame.
  bool GetMouseButtonUp(int button) const { return button == 0 && upThisFrame_; }
  /// The pointer is held at the end of this frame's events.
  bool GetMouseButton(int button) const { return button == 0 && held_; }
  /// "Mouse X" (right positive) and "Mouse Y" (up positive): this frame's pointer movement in reference
  /// pixels (screen pixels × 1920 / screen height) × 0.05, the same for the same share of the screen on
  /// any screen size. Unknown names read 0 with an error logged.
  float GetAxis(std::string_view name) const;

  /// Raised in InputStep for each press and release, in the order queued (the UI hit-tester listens).
  engine::Event<const PointerEvent&> pointerEvents;

  void InputStep() override;

 private:
  struct Queued {
    enum class Kind { kDown, kMove, kUp } kind;
    glm::vec2 position;
  };
  glm::vec2 screenSize_{1080, 1920};
  std::vector<Queued> queue_;
  glm::vec2 position_{0, 0};
  glm::vec2 delta_{0, 0};
  bool held_ = false;
  bool downThisFrame_ = false;
  bool upThisFrame_ = false;
};

}  // namespace lancer::input
