/*
 * Builds the flat list of shapes and texts drawn over the game, and the list of areas that answer
 * presses. The drawing calls only append items in call order, while a press searches the separate
 * area list from its newest entry back. An item therefore takes no presses unless an area is added
 * for it as well. Both lists last until they are cleared together, so what was built for one frame
 * can still be pressed before the next is built.
 */
#include "overlay.h"

#include <algorithm>

namespace lancer::desktop {

float FitTextSize(const content::UiFont& font, std::string_view text, float size, glm::vec2 room) {
  float fitted = size;
  const float width = font.TextWidth(text, fitted);
  // Width goes first, and the height below is then measured at the size already reduced. A 40
  // pixel text measuring 200 in a room 100 wide drops to 20. The width test also avoids a division
  // by zero for an empty text.
  if (width > room.x && width > 0) fitted *= room.x / width;
  const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  // The first line counts as the bare font size and each further line adds one line height, so two
  // lines at size 20 with a line height of 24 take 44 pixels.
  const float height = fitted + font.LineHeight(fitted) * static_cast<float>(lines - 1);
  if (height > room.y && height > 0) fitted *= room.y / height;
  return fitted;
}

void Overlay::Clear() {
  items_.clear();
  hits_.clear();
}

void Overlay::Box(glm::vec2 min, glm::vec2 max, glm::vec4 color, float radius) {
  OverlayItem& item = items_.emplace_back();
  item.shape = OverlayShape::kBox;
  item.min = min;
  item.max = max;
  item.color = color;
  // Half the shorter side is the largest radius kept: a 100 by 20 box asked for 15 gets 10.
  item.radius = std::clamp(radius, 0.0f, std::min(max.x - min.x, max.y - min.y) * 0.5f);
}

void Overlay::Framed(glm::vec2 min, glm::vec2 max, glm::vec4 fill, glm::vec4 border, float width,
                     float radius) {
  Box(min, max, border, radius);
  // The fill is a second box added after the border's, covering all but its rim. Taking the width
  // off the radius keeps both corners concentric: radius 12 with a width of 3 leaves 9 inside.
  Box(min + width, max - width, fill, std::max(0.0f, radius - width));
}

void Overlay::Disc(glm::vec2 centre, float radius, glm::vec4 color) {
  Pie(centre, radius, 0, 360, color);
}

void Overlay::Pie(glm::vec2 centre, float radius, float startDegrees, float sweepDegrees, glm::vec4 color) {
  OverlayItem& item = items_.emplace_back();
  item.shape = OverlayShape::kPie;
  item.min = centre - radius;
  item.max = centre + radius;
  item.color = color;
  item.startDegrees = startDegrees;
  item.sweepDegrees = sweepDegrees;
}

void Overlay::Star(glm::vec2 centre, float radius, glm::vec4 color) {
  OverlayItem& item = items_.emplace_back();
  item.shape = OverlayShape::kStar;
  item.min = centre - radius;
  item.max = centre + radius;
  item.color = color;
}

void Overlay::Line(glm::vec2 from, glm::vec2 to, float width, glm::vec4 color) {
  OverlayItem& item = items_.emplace_back();
  item.shape = OverlayShape::kLine;
  item.min = from;
  item.max = to;
  item.radius = width;
  item.color = color;
}

float Overlay::Text(glm::vec2 min, glm::vec2 max, std::string text, float size, glm::vec4 color,
                    render::TextAlignment alignment) {
  // Must be measured before the item is filled in, because the string is moved away there.
  const float fitted = FitTextSize(font_, text, size * textScale_, max - min);
  OverlayItem& item = items_.emplace_back();
  item.shape = OverlayShape::kText;
  item.min = min;
  item.max = max;
  item.color = color;
  item.text = std::move(text);
  item.fontSize = fitted;
  item.alignment = alignment;
  return fitted;
}

void Overlay::Hit(glm::vec2 min, glm::vec2 max, std::string name, std::function<void()> action) {
  hits_.push_back({min, max, std::move(action), std::move(name)});
}

bool Overlay::Press(glm::vec2 at) const {
  // Newest first, so an area added later wins where two overlap. Edges count as inside, and an
  // area without an action still returns true.
  for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
    if (at.x >= it->min.x && at.y >= it->min.y && at.x <= it->max.x && at.y <= it->max.y) {
      if (it->action) it->action();
      return true;
    }
  }
  return false;
}

const OverlayHit* Overlay::FindHit(const std::string& name) const {
  for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
    if (it->name == name) return &*it;
  }
  return nullptr;
}

}  // namespace lancer::desktop
