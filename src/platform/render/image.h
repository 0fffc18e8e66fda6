#pragma once
// A user-interface image: a coloured rectangle, filled in part by a horizontal, vertical or radial wipe.
// The desktop front end draws it; headless runs read it.

#include <algorithm>

#include <glm/vec4.hpp>

#include "platform/engine/component.h"

namespace lancer::render {

/// How a partly filled image is cut.
enum class FillMethod { kHorizontal, kVertical, kRadial360 };

/// Plain data. Main thread only.
class Image : public engine::Component {
 public:
  /// Linear RGBA, 0..1; alpha 0 is invisible but still takes touches while raycastTarget.
  glm::vec4 color{1, 1, 1, 1};
  FillMethod fillMethod = FillMethod::kHorizontal;
  /// Edge the fill grows from. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom,
  /// 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  /// Direction of a radial fill.
  bool fillClockwise = true;
  /// The image takes touches inside its rectangle (and hides what is behind it from them).
  bool raycastTarget = true;

  /// Share of the image drawn, 0 (empty) to 1 (full); starts full.
  float fillAmount() const { return fillAmount_; }
  /// Values outside 0..1 are clamped, as a countdown that lowers the fill past its end expects.
  void fillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

 private:
  float fillAmount_ = 1;
};

}  // namespace lancer::render
