#pragma once
// Assembles meshes from vertices, triangles and transformed copies of other meshes.

#include <cstdint>
#include <memory>
#include <string>

#include <glm/mat4x4.hpp>

#include "platform/render/mesh.h"

namespace lancer::content {

using render::Color;

/// Collects one mesh; Build() hands it over. Front faces wind counter-clockwise (see render::Mesh).
/// Single-threaded; one builder per mesh being made.
class MeshBuilder {
 public:
  /// Colour given to vertices added from here on (white unless set).
  void SetColor(Color color) { color_ = color; }

  std::uint32_t AddVertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv = {0, 0});
  void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  /// Two triangles a-b-c and a-c-d; the corners run counter-clockwise seen from the front.
  void AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
  /// Adds `part` placed by `transform` (normals follow its rotation and scale), in the current colour
  /// when `recolor`, else in the part's own vertex colours. Blend shapes of `part` are not carried.
  void Append(const render::Mesh& part, const glm::mat4& transform = glm::mat4(1), bool recolor = true);

  std::size_t VertexCount() const { return mesh_.positions.size(); }
  /// Read access while building, e.g. to derive blend shapes from the final positions.
  const render::Mesh& Peek() const { return mesh_; }
  /// Adds a blend shape; its arrays must have one entry per vertex.
  void AddBlendShape(render::BlendShape shape) { mesh_.blendShapes.push_back(std::move(shape)); }

  /// The finished mesh, with bounds; vertex colours are dropped when every vertex is white.
  std::shared_ptr<render::Mesh> Build(std::string name);

 private:
  render::Mesh mesh_;
  Color color_{1, 1, 1, 1};
};

}  // namespace lancer::content
