/*
 * Keeps one weight per blend shape of the current mesh and bakes the weighted shape on request;
 * access by name resolves to an index first.
 */
#include "platform/render/skinned_mesh_renderer.h"

#include <algorithm>
#include <string>

#include "platform/log/log.h"

namespace lancer::render {

void SkinnedMeshRenderer::SetSharedMesh(MeshPtr mesh) {
  mesh_ = std::move(mesh);
  // Going from 3 shapes to 5 keeps three weights and adds two zeros; a null mesh drops them all,
  // so every index is then out of range.
  weights_.resize(mesh_ ? mesh_->blendShapes.size() : 0, 0.0f);
}

float SkinnedMeshRenderer::BlendShapeWeight(int index) const {
  if (index < 0 || index >= BlendShapeCount()) return 0;
  return weights_[static_cast<std::size_t>(index)];
}

float SkinnedMeshRenderer::BlendShapeWeight(std::string_view shapeName) const {
  // An unknown name yields a negative index, which the index overload answers with 0.
  return mesh_ ? BlendShapeWeight(mesh_->BlendShapeIndex(shapeName)) : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
  if (index < 0 || index >= BlendShapeCount()) {
    log::Warning("SkinnedMeshRenderer: no blend shape " + std::to_string(index) + " on " +
                 (mesh_ ? "mesh '" + mesh_->name + "'" : std::string("a renderer without mesh")));
    return;
  }
  // NaN would otherwise slip through the clamp and poison every vertex.
  weights_[static_cast<std::size_t>(index)] = weight == weight ? std::clamp(weight, 0.0f, kMaxWeight) : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(std::string_view shapeName, float weight) {
  const int index = mesh_ ? mesh_->BlendShapeIndex(shapeName) : -1;
  // Caught here so that the warning can give the name; the index overload would report only a
  // number.
  if (index < 0) {
    log::Warning("SkinnedMeshRenderer: no blend shape '" + std::string(shapeName) + "'");
    return;
  }
  SetBlendShapeWeight(index, weight);
}

void SkinnedMeshRenderer::BakeMesh(std::vector<glm::vec3>& positions, std::vector<glm::vec3>& normals) const {
  // Without a mesh the outputs are emptied, so no vertices from an earlier bake remain.
  if (!mesh_) {
    positions.clear();
    normals.clear();
    return;
  }
  ApplyBlendShapes(*mesh_, weights_, positions, normals);
}

}  // namespace lancer::render
