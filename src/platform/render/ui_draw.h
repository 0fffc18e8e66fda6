#pragma once
// One user-interface element as the front ends draw it: plain data, filled from the UI each frame.

#include <string>

#include <glm/vec2.hpp>

#include "platform/render/material.h"

namespace lancer::render {

enum class UiDrawKind { kImage, kText };

/// How an image's fill amount cuts it: not at all, along an axis, or as a sweep about its centre.
enum class UiFillMethod { kNone, kHorizontal, kVertical, kRadial90, kRadial180, kRadial360 };

enum class UiHorizontalAlignment { kLeft, kCenter, kRight };
enum class UiVerticalAlignment { kTop, kMiddle, kBottom };

/// Screen pixels, origin at the bottom-left corner, y up.
struct UiDraw {
  UiDrawKind kind = UiDrawKind::kImage;
  glm::vec2 position{0, 0};  // bottom-left corner of the rectangle before rotation
  glm::vec2 size{0, 0};
  glm::vec2 pivot{0.5f, 0.5f};  // 0..1 within the rectangle; rotation turns about it
  float rotationDegrees = 0;    // counter-clockwise
  Color color{1, 1, 1, 1};      // alpha already multiplied by every enclosing group's alpha

  // Images.
  std::string sprite;  // empty: a plain rectangle of the colour
  UiFillMethod fillMethod = UiFillMethod::kNone;
  float fillAmount = 1;  // 0..1 of the image drawn
  int fillOrigin = 0;    // edge or corner the fill starts from, as the UI defines it
  bool fillClockwise = true;

  // Texts.
  std::string text;
  std::string font;
  float fontSize = 0;  // pixels
  UiHorizontalAlignment horizontalAlignment = UiHorizontalAlignment::kCenter;
  UiVerticalAlignment verticalAlignment = UiVerticalAlignment::kMiddle;

  /// Drawn in ascending order; later elements with the same order draw over earlier ones.
  int depth = 0;
};

}  // namespace lancer::render
