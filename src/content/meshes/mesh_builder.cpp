/*
 * Grows one mesh in parallel arrays: positions, normals, uvs and colours gain an entry together
 * for each vertex, so one index addresses the same vertex in all four. Faces of every kind end up
 * in AddTriangle. Build moves the result out and leaves the builder empty, though the current
 * colour stays set.
 */
#include "content/meshes/mesh_builder.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace lancer::content {

std::uint32_t MeshBuilder::AddVertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
  mesh_.positions.push_back(position);
  mesh_.normals.push_back(normal);
  mesh_.uvs.push_back(uv);
  mesh_.colors.push_back(color_);
  return static_cast<std::uint32_t>(mesh_.positions.size() - 1);
}

void MeshBuilder::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

void MeshBuilder::AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  AddTriangle(a, b, c);
  AddTriangle(a, c, d);
}

void MeshBuilder::Append(const render::Mesh& part, const glm::mat4& transform, bool recolor) {
  const auto base = static_cast<std::uint32_t>(mesh_.positions.size());
  // The inverse transpose keeps normals perpendicular to the surface under uneven scale: a scale
  // of (2, 1, 1) halves a normal's x before it is normalized. The transform must therefore be
  // invertible, with no axis scaled to 0.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  // A mirroring transform turns the winding inside out; swap two corners to keep fronts outside.
  const bool mirrored = glm::determinant(glm::mat3(transform)) < 0;
  for (std::size_t i = 0; i < part.positions.size(); ++i) {
    mesh_.positions.push_back(glm::vec3(transform * glm::vec4(part.positions[i], 1)));
    mesh_.normals.push_back(glm::normalize(normalMatrix * part.normals[i]));
    mesh_.uvs.push_back(part.uvs.empty() ? glm::vec2(0) : part.uvs[i]);
    // A part without colours takes the current colour even when `recolor` is false.
    mesh_.colors.push_back(recolor || part.colors.empty() ? color_ : part.colors[i]);
  }
  for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
    const std::uint32_t a = base + part.indices[i];
    const std::uint32_t b = base + part.indices[i + 1];
    const std::uint32_t c = base + part.indices[i + 2];
    if (mirrored) {
      AddTriangle(a, c, b);
    } else {
      AddTriangle(a, b, c);
    }
  }
}

std::shared_ptr<render::Mesh> MeshBuilder::Build(std::string name) {
  auto mesh = std::make_shared<render::Mesh>(std::move(mesh_));
  mesh_ = render::Mesh{};
  mesh->name = std::move(name);
  if (std::all_of(mesh->colors.begin(), mesh->colors.end(), [](Color c) { return c == Color(1, 1, 1, 1); })) {
    mesh->colors.clear();
  }
  mesh->RecalculateBounds();
  return mesh;
}

}  // namespace lancer::content
