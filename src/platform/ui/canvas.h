#pragma once
// The root of a user-interface tree: a screen overlay laid out at a reference resolution and scaled to the
// real screen.

#include <glm/vec2.hpp>

#include "platform/engine/component.h"

namespace lancer::ui {

/// Every object below a live Canvas with a RectTransform (or none: it then fills its parent) is laid out
/// in canvas units and drawn over the 3D view. Canvases draw by ascending sortingOrder, equal orders in
/// the order they became live; a canvas below another canvas is an ordinary panel of it. Main thread only.
class Canvas : public engine::Component {
 public:
  /// The resolution the layout was authored at, in canvas units.
  glm::vec2 referenceResolution{1080, 1920};
  /// 0 scales with the screen's width, 1 with its height, values between blend the two logarithmically.
  float matchWidthOrHeight = 0.5f;
  /// Higher draws later and is hit first.
  int sortingOrder = 0;

  /// Screen pixels per canvas unit on a screen of `screenPixels`.
  float ScaleFactor(glm::vec2 screenPixels) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace lancer::ui
