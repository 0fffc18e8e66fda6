/*
 * Hands the skin's current material to the parts, comparing pointers first so that a part already
 * wearing it is left alone.
 */
#include "content/body_tint.h"

namespace lancer::content {

void BodyTint::LateUpdate() {
  render::SkinnedMeshRenderer* skin = body.Get();
  if (!skin) return;
  const std::shared_ptr<render::Material>& worn = skin->GetMaterial();
  for (const auto& part : parts) {
    if (render::MeshRenderer* renderer = part.Get(); renderer && renderer->SharedMaterial() != worn) {
      renderer->SetMaterial(worn);
    }
  }
}

}  // namespace lancer::content
