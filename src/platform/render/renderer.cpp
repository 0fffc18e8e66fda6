/*
 * Keeps a renderer listed in RenderScene from waking to destruction and gives it a private
 * material copy on first demand.
 */
#include "platform/render/renderer.h"

#include <string>

#include "platform/engine/world.h"
#include "platform/render/render_scene.h"

namespace lancer::render {

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
  material_ = std::move(material);
  ownsInstance_ = false;
}

const std::shared_ptr<Material>& Renderer::GetMaterial() {
  // The flag alone tells an instance from a shared material, so SetMaterial must reset it or the
  // new material would be edited in place.
  if (material_ && !ownsInstance_) {
    auto instance = std::make_shared<Material>(*material_);
    instance->SetName(material_->Name() + std::string(kInstanceSuffix));
    material_ = std::move(instance);
    ownsInstance_ = true;
  }
  return material_;
}

void Renderer::Awake() {
  GetWorld().GetSystem<RenderScene>().Add(*this);
}

void Renderer::OnDestroy() {
  GetWorld().GetSystem<RenderScene>().Remove(*this);
}

}  // namespace lancer::render
