#pragma once
// A mesh drawn with a material at its object's world placement.

#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace lancer::render {

/// Holds the mesh itself (no separate mesh-filter component). Main thread only.
class MeshRenderer final : public Renderer {
 public:
  MeshRenderer() : Renderer(RendererKind::kMesh) {}
  explicit MeshRenderer(MeshPtr mesh, std::shared_ptr<Material> material = nullptr)
      : Renderer(RendererKind::kMesh), mesh_(std::move(mesh)) {
    SetMaterial(std::move(material));
  }

  const MeshPtr& GetMesh() const { return mesh_; }
  void SetMesh(MeshPtr mesh) { mesh_ = std::move(mesh); }

  /// Also needs a mesh.
  bool IsVisible() const override { return mesh_ && Renderer::IsVisible(); }

 private:
  MeshPtr mesh_;
};

}  // namespace lancer::render
