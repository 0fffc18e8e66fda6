#pragma once
// A user-interface text: what a label shows and how. The desktop front end draws it; headless runs read
// it.

#include <string>

#include <glm/vec4.hpp>

#include "platform/engine/component.h"

namespace lancer::render {

/// Where the text sits in its rectangle.
enum class TextAlignment {
  kUpperLeft,
  kUpperCenter,
  kUpperRight,
  kMiddleLeft,
  kMiddleCenter,
  kMiddleRight,
  kLowerLeft,
  kLowerCenter,
  kLowerRight,
};

/// Plain data. Main thread only.
class Text : public engine::Component {
 public:
  std::string text;
  /// Height of a line in canvas units (reference pixels); the canvas scales it to the screen.
  float fontSize = 40;
  /// Linear RGBA, 0..1.
  glm::vec4 color{1, 1, 1, 1};
  TextAlignment alignment = TextAlignment::kMiddleCenter;
  /// Labels let touches through to what lies under them unless asked otherwise.
  bool raycastTarget = false;
};

}  // namespace lancer::render
