#pragma once
// The user interface as a plain list of rectangles and texts in draw order, for the front ends.

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/world.h"
#include "platform/render/image.h"
#include "platform/render/text.h"

namespace lancer::ui {

enum class UiDrawKind { kImage, kText };

/// One thing to draw; plain data, copyable to any thread.
struct UiDrawItem {
  UiDrawKind kind = UiDrawKind::kImage;
  glm::vec2 position{0, 0};  // top left corner, screen pixels (origin top left, y down)
  glm::vec2 size{0, 0};      // pixels
  glm::vec4 color{1, 1, 1, 1};
  // Images.
  float fill = 1;
  render::FillMethod fillMethod = render::FillMethod::kHorizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  // Texts.
  std::string text;
  float fontSize = 0;  // line height in pixels
  render::TextAlignment alignment = render::TextAlignment::kMiddleCenter;
  /// Position in the list: 0 is drawn first (furthest back).
  int depth = 0;
};

/// Every live image and text under a live root canvas at `screenSizePixels`, back to front; an object with
/// both draws its image first. Fully transparent items are left out. Main thread only.
std::vector<UiDrawItem> CollectUiDraws(engine::World& world, glm::vec2 screenSizePixels);

}  // namespace lancer::ui
