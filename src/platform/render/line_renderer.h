#pragma once
// A polyline drawn as a camera-facing strip (the aim lines).

#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/render/renderer.h"

namespace lancer::render {

/// Points are in world space, or in the object's local space when UseWorldSpace() is off. Width and
/// colour run linearly from the first point to the last; the drawn colour is the vertex colour times the
/// material colour. Main thread only.
class LineRenderer final : public Renderer {
 public:
  LineRenderer() : Renderer(RendererKind::kLine) {}

  int PositionCount() const { return static_cast<int>(points_.size()); }
  /// New points start at the origin; extra points are dropped. Negative counts are treated as 0.
  void SetPositionCount(int count);
  /// Point `index`; an index out of range reads as the origin.
  glm::vec3 Position(int index) const;
  /// An index out of range is refused with a warning.
  void SetPosition(int index, glm::vec3 point);
  /// Replaces every point.
  void SetPositions(std::span<const glm::vec3> points) { points_.assign(points.begin(), points.end()); }
  std::span<const glm::vec3> Positions() const { return points_; }
  /// The points in world space.
  void WorldPositions(std::vector<glm::vec3>& out) const;

  bool UseWorldSpace() const { return useWorldSpace_; }
  void SetUseWorldSpace(bool world) { useWorldSpace_ = world; }

  /// World units.
  float StartWidth() const { return startWidth_; }
  float EndWidth() const { return endWidth_; }
  void SetStartWidth(float width) { startWidth_ = width; }
  void SetEndWidth(float width) { endWidth_ = width; }
  void SetWidth(float width) { startWidth_ = endWidth_ = width; }

  Color StartColor() const { return startColor_; }
  Color EndColor() const { return endColor_; }
  void SetStartColor(Color color) { startColor_ = color; }
  void SetEndColor(Color color) { endColor_ = color; }
  void SetColor(Color color) { startColor_ = endColor_ = color; }

  /// Live, at least two points, some width, and not fully transparent: the material colour's alpha times
  /// the larger of the two end alphas must be above zero.
  bool IsVisible() const override;

 private:
  std::vector<glm::vec3> points_;
  bool useWorldSpace_ = true;
  float startWidth_ = 0.1f;
  float endWidth_ = 0.1f;
  Color startColor_{1, 1, 1, 1};
  Color endColor_{1, 1, 1, 1};
};

}  // namespace lancer::render
