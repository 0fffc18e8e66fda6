#pragma once
// What the front end draws over the game on its own account (the simulated ad networks' screens, the
// consent form, the store sheets): rounded boxes, discs, stars and texts in screen pixels, and the areas
// that answer a press.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "content/font/ui_font.h"
#include "platform/render/text.h"

namespace lancer::desktop {

/// `size` (pixels) made smaller where the text, its lines one under the other, would leave a `room`
/// pixels box (to nothing for an empty box).
float FitTextSize(const content::UiFont& font, std::string_view text, float size, glm::vec2 room);

enum class OverlayShape { kBox, kPie, kStar, kLine, kText };

/// One item; screen pixels, top-left origin, y down.
struct OverlayItem {
  OverlayShape shape = OverlayShape::kBox;
  glm::vec2 min{0, 0};
  glm::vec2 max{0, 0};
  glm::vec4 color{1, 1, 1, 1};
  /// Lines run from `min` to `max`, `radius` pixels wide.
  /// Boxes: corner radius. Pies: start angle and sweep in degrees (0 up, clockwise).
  float radius = 0;
  float startDegrees = 0;
  float sweepDegrees = 360;
  std::string text;
  float fontSize = 0;
  render::TextAlignment alignment = render::TextAlignment::kMiddleCenter;
};

/// An area that answers a press; later areas lie over earlier ones.
struct OverlayHit {
  glm::vec2 min{0, 0};
  glm::vec2 max{0, 0};
  std::function<void()> action;  // may be empty: the area only swallows the press
  std::string name;              // what the area is, for tests and tools
};

/// Built afresh each frame on the main thread. Holds the font by reference for measuring.
class Overlay {
 public:
  explicit Overlay(const content::UiFont& font) : font_(font) {}

  void Clear();
  /// Multiplies every text size (accessibility); texts still shrink to stay inside their boxes.
  void SetTextScale(float scale) { textScale_ = scale; }
  float TextScale() const { return textScale_; }

  void Box(glm::vec2 min, glm::vec2 max, glm::vec4 color, float radius = 0);
  /// A box with a `width` pixels border of `border` colour inside its edge.
  void Framed(glm::vec2 min, glm::vec2 max, glm::vec4 fill, glm::vec4 border, float width, float radius);
  void Disc(glm::vec2 centre, float radius, glm::vec4 color);
  void Pie(glm::vec2 centre, float radius, float startDegrees, float sweepDegrees, glm::vec4 color);
  void Star(glm::vec2 centre, float radius, glm::vec4 color);
  void Line(glm::vec2 from, glm::vec2 to, float width, glm::vec4 color);
  /// `size` × the text scale, shrunk so that every line fits the box's width and the block its height.
  /// Returns the size used.
  float Text(glm::vec2 min, glm::vec2 max, std::string text, float size, glm::vec4 color,
             render::TextAlignment alignment = render::TextAlignment::kMiddleCenter);
  void Hit(glm::vec2 min, glm::vec2 max, std::string name, std::function<void()> action);

  /// Runs the action of the topmost area under `at`; false when no area is there.
  bool Press(glm::vec2 at) const;
  /// The topmost area named `name`, or nullptr.
  const OverlayHit* FindHit(const std::string& name) const;

  const std::vector<OverlayItem>& Items() const { return items_; }
  const std::vector<OverlayHit>& Hits() const { return hits_; }
  const content::UiFont& Font() const { return font_; }

 private:
  const content::UiFont& font_;
  float textScale_ = 1;
  std::vector<OverlayItem> items_;
  std::vector<OverlayHit> hits_;
};

}  // namespace lancer::desktop
