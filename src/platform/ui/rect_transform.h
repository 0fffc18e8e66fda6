#pragma once
// Placement of a user-interface element inside its parent's rectangle, next to the object's Transform.

#include <glm/vec2.hpp>

#include "platform/engine/component.h"

namespace lancer::ui {

/// An axis-aligned rectangle. In canvas units the origin is the canvas's bottom left and y grows up; in
/// screen pixels the origin is the screen's top left and y grows down.
struct Rect {
  glm::vec2 min{0, 0};
  glm::vec2 size{0, 0};

  glm::vec2 Max() const { return min + size; }
  bool Contains(glm::vec2 point) const {
    return point.x >= min.x && point.y >= min.y && point.x <= min.x + size.x && point.y <= min.y + size.y;
  }
};

/// Anchors are shares of the parent's rectangle (0,0 bottom left, 1,1 top right). Equal anchors pin a point
/// and sizeDelta is the size; apart, they stretch and sizeDelta is added to the stretched size. The
/// pivot (a share of this rectangle) sits at the anchor point plus anchoredPosition. The object's local
/// scale scales the element and its children about the pivot; its local position and rotation are not
/// used. Main thread only.
class RectTransform : public engine::Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0, 0};
  glm::vec2 sizeDelta{100, 100};

  /// Anchors at the parent's corners, no offset: the element fills its parent.
  void StretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
  }
  /// This element's rectangle in its parent's unscaled space, given the parent's rectangle.
  Rect Layout(const Rect& parent) const;
};

}  // namespace lancer::ui
