#pragma once
// A mesh that wears the material of the level's background theme.

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace lancer::level_objects {

/// When it starts, gives the renderer `BlueThemeMaterial` in the "Blue" theme and `WhiteThemeMaterial`
/// otherwise (shared materials, either may be null). Main thread only.
class MeshMaterialChanger : public engine::Component {
 public:
  engine::Ref<render::MeshRenderer> meshRenderer;
  std::shared_ptr<render::Material> BlueThemeMaterial;
  std::shared_ptr<render::Material> WhiteThemeMaterial;

 protected:
  void Start() override;
};

}  // namespace lancer::level_objects
