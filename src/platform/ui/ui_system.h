#pragma once
// The world's user-interface registry: the live canvases, the layout of their trees on the screen and the
// pointer hit-tester that hands presses to buttons and touch areas.

#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/ref.h"
#include "platform/engine/world.h"
#include "platform/engine/world_system.h"
#include "platform/input/input_system.h"
#include "platform/ui/rect_transform.h"

namespace lancer::ui {

class Canvas;

/// One element met by a walk over the canvases, in draw order.
struct VisitedElement {
  engine::GameObject* object = nullptr;
  const Canvas* canvas = nullptr;
  Rect screenRect;         // pixels, top left origin
  float pixelsPerUnit = 1;  // canvas scale times the elements' own scales (vertical)
};

/// Created on first use through UiSystem::Of(world) (every Canvas does); from then on it takes the
/// pointer presses and releases of the world's InputSystem, which uses the input system's screen size.
/// Main thread only.
class UiSystem final : public engine::WorldSystem {
 public:
  static constexpr engine::SystemOrder kStepOrder = engine::SystemOrder::kInput;

  explicit UiSystem(engine::World& world);
  static UiSystem& Of(engine::World& world) { return world.GetSystem<UiSystem>(); }

  /// Calls `visit` for every element active in the hierarchy under a live root canvas, in draw order:
  /// canvases by sorting order, each tree parents before children and siblings by index.
  void Visit(glm::vec2 screenPixels, const std::function<void(const VisitedElement&)>& visit);
  /// Screen rectangle of `object`'s element, or an empty rectangle when it is under no live canvas.
  Rect ScreenRectOf(engine::GameObject& object, glm::vec2 screenPixels);
  /// The frontmost element at `pixels` with a live raycast-target image or text, or nullptr.
  engine::GameObject* HitTest(glm::vec2 pixels, glm::vec2 screenPixels);

  // Used by Canvas.
  void Register(Canvas& canvas);
  void Unregister(Canvas& canvas);

 private:
  void OnPointer(const input::PointerEvent& event);
  std::vector<Canvas*> RootCanvases();

  engine::World& world_;
  std::vector<engine::Ref<Canvas>> canvases_;  // in the order they became live
  engine::Ref<engine::Component> pressed_;      // the PointerTarget holding the current press
};

}  // namespace lancer::ui
