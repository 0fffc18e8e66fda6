#pragma once
// One user-interface element as the front ends draw it: plain data, gathered from the UI each frame into
// the render snapshot.

#include <string>

#include <glm/vec2.hpp>

#include "platform/render/image.h"
#include "platform/render/material.h"
#include "platform/render/text.h"

namespace lancer::render {

enum class UiDrawKind { kImage, kText };

/// Screen pixels with the origin at the top-left corner and y down, as pointer positions are.
struct UiDraw {
  UiDrawKind kind = UiDrawKind::kImage;
  glm::vec2 position{0, 0};  // top-left corner
  glm::vec2 size{0, 0};
  Color color{1, 1, 1, 1};

  // Images.
  float fill = 1;  // 0..1 of the image drawn
  FillMethod fillMethod = FillMethod::kHorizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;

  // Texts.
  std::string text;
  float fontSize = 0;  // line height in pixels
  TextAlignment alignment = TextAlignment::kMiddleCenter;

  /// Drawn in ascending order (0 first, furthest back).
  int depth = 0;
};

}  // namespace lancer::render
