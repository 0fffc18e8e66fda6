#pragma once
// Triangle mesh data: vertices, indices and named blend shapes. Meshes are shared assets, built once
// and then read-only (std::shared_ptr<const Mesh>).

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/color.h"

namespace lancer::render {

/// Axis-aligned box; empty when min > max on any axis.
struct Bounds {
  glm::vec3 min{1, 1, 1};
  glm::vec3 max{-1, -1, -1};

  bool Empty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
  glm::vec3 Center() const { return (min + max) * 0.5f; }
  glm::vec3 Size() const { return Empty() ? glm::vec3(0) : max - min; }
  void Encapsulate(glm::vec3 point);
  void Encapsulate(const Bounds& other);
};

/// A named morph target: per-vertex deltas added at full weight (100).
struct BlendShape {
  std::string name;
  std::vector<glm::vec3> deltaPositions;  // one per vertex
  std::vector<glm::vec3> deltaNormals;    // one per vertex, or empty
};

/// Front faces wind counter-clockwise: for a triangle (a, b, c), cross(b - a, c - a) points out of the
/// surface. Units are world units of the object the mesh is drawn on. Plain data; any thread once built.
struct Mesh {
  std::string name;
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;      // one per position
  std::vector<glm::vec2> uvs;          // one per position, or empty
  std::vector<glm::vec4> colors;       // one per position, or empty (white)
  std::vector<std::uint32_t> indices;  // three per triangle
  std::vector<BlendShape> blendShapes;
  /// Box around the positions without blend shapes; see RecalculateBounds.
  Bounds bounds;

  std::size_t VertexCount() const { return positions.size(); }
  std::size_t TriangleCount() const { return indices.size() / 3; }
  /// Index of the blend shape with this name, or -1.
  int BlendShapeIndex(std::string_view shapeName) const;
  /// Sets `bounds` to enclose the positions and, so a bent mesh stays inside, every blend shape at full
  /// weight.
  void RecalculateBounds();
  /// True when every per-vertex array matches the positions and every index is in range.
  bool IsValid() const;
};

using MeshPtr = std::shared_ptr<const Mesh>;

/// Positions and normals of `mesh` with each blend shape applied at its weight (0-100; index i of
/// `weights` belongs to blend shape i, missing weights count as 0). Normals are renormalised.
void ApplyBlendShapes(const Mesh& mesh, std::span<const float> weights, std::vector<glm::vec3>& positions,
                      std::vector<glm::vec3>& normals);

}  // namespace lancer::render
