#pragma once
// A mesh whose shape follows weighted blend shapes (the spear's bend).

#include <span>
#include <string_view>
#include <vector>

#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace lancer::render {

/// Blend-shape weights run 0 (shape off) to 100 (shape fully applied), one per blend shape of the mesh.
/// Main thread only.
class SkinnedMeshRenderer final : public Renderer {
 public:
  static constexpr float kMaxWeight = 100;

  SkinnedMeshRenderer() : Renderer(RendererKind::kSkinnedMesh) {}
  explicit SkinnedMeshRenderer(MeshPtr mesh, std::shared_ptr<Material> material = nullptr)
      : Renderer(RendererKind::kSkinnedMesh) {
    SetSharedMesh(std::move(mesh));
    SetMaterial(std::move(material));
  }

  const MeshPtr& SharedMesh() const { return mesh_; }
  /// Weights are kept for blend shapes the new mesh also has (by index) and zero for the rest.
  void SetSharedMesh(MeshPtr mesh);

  int BlendShapeCount() const { return static_cast<int>(weights_.size()); }
  /// Weight of blend shape `index`; 0 for an index the mesh lacks.
  float BlendShapeWeight(int index) const;
  float BlendShapeWeight(std::string_view shapeName) const;
  /// Clamped to 0..100. An index or name the mesh lacks is refused with a warning.
  void SetBlendShapeWeight(int index, float weight);
  void SetBlendShapeWeight(std::string_view shapeName, float weight);
  std::span<const float> BlendShapeWeights() const { return weights_; }

  /// The mesh's positions and normals with the current weights applied.
  void BakeMesh(std::vector<glm::vec3>& positions, std::vector<glm::vec3>& normals) const;

  bool IsVisible() const override { return mesh_ && Renderer::IsVisible(); }

 private:
  MeshPtr mesh_;
  std::vector<float> weights_;
};

}  // namespace lancer::render
