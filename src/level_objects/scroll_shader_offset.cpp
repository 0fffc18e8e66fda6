/*
 * Accumulates an offset each frame and writes it to whatever material the renderer holds at that
 * moment.
 */
#include "level_objects/scroll_shader_offset.h"

#include "platform//engine/world.h"
#include "platform/engine/game_object.h"

namespace lancer::level_objects {

void ScrollShaderOffset::Awake() {
  // An authored renderer is kept; the lookup is only the fallback.
  if (!rend) {
    if (auto* own = GetComponent<render::Renderer>()) rend = engine::Ref<render::Renderer>(own);
  }
}

void ScrollShaderOffset::Update() {
  // Counted before the null checks, so the scroll position keeps moving while the renderer is
  // missing.
  currentOffset += scrollSpeed * GetWorld().GetTime().DeltaTime();
  render::Renderer* renderer = rend.Get();
  if (!renderer) return;
  if (const auto& material = renderer->GetMaterial())
    material->SetTextureOffset(render::Material::kMainTex, currentOffset);
}

}  // namespace lancer::level_objects
