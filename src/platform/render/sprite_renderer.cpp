/*
 * Hides a sprite once its alpha times the material's, taken as 1 without a material, falls to
 * zero.
 */
#include "platform/render/sprite_renderer.h"

namespace lancer::render {

bool SpriteRenderer::IsVisible() const {
  if (!Renderer::IsVisible()) return false;
  const float materialAlpha = SharedMaterial() ? SharedMaterial()->GetColor().a : 1.0f;
  return color_.a * materialAlpha > 0;
}

}  // namespace lancer::render
