/*
 * Places the pivot within the anchors' span, then hangs the rectangle on it: in a 1080-wide parent
 * at 0, the defaults give x from 490 to 590.
 */
#include "platform/ui/rect_transform.h"

namespace lancer::ui {

Rect RectTransform::Layout(const Rect& parent) const {
  const glm::vec2 anchorLow = parent.min + anchorMin * parent.size;
  const glm::vec2 anchorHigh = parent.min + anchorMax * parent.size;
  const glm::vec2 size = (anchorHigh - anchorLow) + sizeDelta;
  const glm::vec2 pivotAt = anchorLow + (anchorHigh - anchorLow) * pivot + anchoredPosition;
  return Rect{pivotAt - size * pivot, size};
}

}  // namespace lancer::ui
