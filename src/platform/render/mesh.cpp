/*
 * Grows bounding boxes, checks mesh data and computes morphed vertices. Bounds start empty and
 * take in points one at a time, which is how a mesh rebuilds its own box. Morphing writes into the
 * caller's arrays and leaves the shared mesh untouched.
 */
#include "platform/render/mesh.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace lancer::render {

void Bounds::Encapsulate(glm::vec3 point) {
  // The first point must replace the inverted default corners: merging (5, 5, 5) into them would
  // leave min at 1.
  if (Empty()) {
    min = max = point;
    return;
  }
  min = glm::min(min, point);
  max = glm::max(max, point);
}

void Bounds::Encapsulate(const Bounds& other) {
  // An empty box's corners are not real points and would stretch this one.
  if (other.Empty()) return;
  Encapsulate(other.min);
  Encapsulate(other.max);
}

int Mesh::BlendShapeIndex(std::string_view shapeName) const {
  for (std::size_t i = 0; i < blendShapes.size(); ++i) {
    if (blendShapes[i].name == shapeName) return static_cast<int>(i);
  }
  return -1;
}

void Mesh::RecalculateBounds() {
  bounds = Bounds{};
  for (std::size_t i = 0; i < positions.size(); ++i) {
    bounds.Encapsulate(positions[i]);
    for (const BlendShape& shape : blendShapes) {
      // For a single shape, partial weights lie on the line between these two points, so the box
      // holds them too.
      if (i < shape.deltaPositions.size()) bounds.Encapsulate(positions[i] + shape.deltaPositions[i]);
    }
  }
}

bool Mesh::IsValid() const {
  const std::size_t n = positions.size();
  // Normals are required, while uvs and colours may be absent.
  if (normals.size() != n) return false;
  if (!uvs.empty() && uvs.size() != n) return false;
  if (!colors.empty() && colors.size() != n) return false;
  if (indices.size() % 3 != 0) return false;
  if (std::any_of(indices.begin(), indices.end(), [n](std::uint32_t i) { return i >= n; })) return false;
  return std::all_of(blendShapes.begin(), blendShapes.end(), [n](const BlendShape& shape) {
    return shape.deltaPositions.size() == n && (shape.deltaNormals.empty() || shape.deltaNormals.size() == n);
  });
}

void ApplyBlendShapes(const Mesh& mesh, std::span<const float> weights, std::vector<glm::vec3>& positions,
                      std::vector<glm::vec3>& normals) {
  positions = mesh.positions;
  normals = mesh.normals;
  bool normalsMoved = false;
  const std::size_t shapes = std::min(weights.size(), mesh.blendShapes.size());
  for (std::size_t s = 0; s < shapes; ++s) {
    // A weight of 50 adds half the delta; 250 counts as 100.
    const float w = std::clamp(weights[s], 0.0f, 100.0f) / 100.0f;
    if (w == 0) continue;
    const BlendShape& shape = mesh.blendShapes[s];
    for (std::size_t i = 0; i < positions.size() && i < shape.deltaPositions.size(); ++i) {
      positions[i] += w * shape.deltaPositions[i];
    }
    for (std::size_t i = 0; i < normals.size() && i < shape.deltaNormals.size(); ++i) {
      normals[i] += w * shape.deltaNormals[i];
      normalsMoved = true;
    }
  }
  // Without normal deltas the stored normals are returned exactly as they are.
  if (!normalsMoved) return;
  for (glm::vec3& normal : normals) {
    const float length = glm::length(normal);
    // Deltas can cancel a normal out; it is then left as it is, avoiding a division by almost
    // zero.
    if (length > 1e-12f) normal /= length;
  }
}

}  // namespace lancer::render
