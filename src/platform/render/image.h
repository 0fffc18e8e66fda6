#pragma once
// A user-interface image: for now only how much of it is filled. The desktop front end draws it;
// headless runs read it.

#include <algorithm>

#include "platform/engine/component.h"

namespace lancer::render {

/// Plain data. Main thread only.
class Image : public engine::Component {
 public:
  /// Share of the image drawn, 0 (empty) to 1 (full); starts full.
  float fillAmount() const { return fillAmount_; }
  /// Values outside 0..1 are clamped, as a countdown that lowers the fill past its end expects.
  void fillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

 private:
  float fillAmount_ = 1;
};

}  // namespace lancer::render
