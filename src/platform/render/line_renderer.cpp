/*
 * Stores a line's points and tells a renderer where they lie in the world and whether there is
 * anything to draw.
 */
#include "platform/render/line_renderer.h"

#include <algorithm>
#include <string>

#include "platform/engine/transform.h"
#include "platform/log/log.h"

namespace lancer::render {

void LineRenderer::SetPositionCount(int count) {
  // Clamping comes before the cast, which would turn -1 into a huge size.
  points_.resize(static_cast<std::size_t>(std::max(0, count)), glm::vec3(0));
}

glm::vec3 LineRenderer::Position(int index) const {
  if (index < 0 || index >= PositionCount()) return glm::vec3(0);
  return points_[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPosition(int index, glm::vec3 point) {
  if (index < 0 || index >= PositionCount()) {
    log::Warning("LineRenderer: position " + std::to_string(index) + " out of range (count " +
                 std::to_string(PositionCount()) + ")");
    return;
  }
  points_[static_cast<std::size_t>(index)] = point;
}

void LineRenderer::WorldPositions(std::vector<glm::vec3>& out) const {
  out = points_;
  if (useWorldSpace_) return;
  const glm::mat4 toWorld = GetTransform().LocalToWorldMatrix();
  // The w of 1 makes the object's translation apply as well as its rotation and scale.
  for (glm::vec3& point : out) point = glm::vec3(toWorld * glm::vec4(point, 1));
}

bool LineRenderer::IsVisible() const {
  if (!Renderer::IsVisible() || points_.size() < 2) return false;
  if (std::max(startWidth_, endWidth_) <= 0) return false;
  // A line without a material counts as opaque here.
  const float materialAlpha = SharedMaterial() ? SharedMaterial()->GetColor().a : 1.0f;
  // The larger end alpha decides, so a line fading from 1 to 0 is still visible.
  return materialAlpha * std::max(startColor_.a, endColor_.a) > 0;
}

}  // namespace lancer::render
