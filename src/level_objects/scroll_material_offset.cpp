/*
 * Adds to a running offset each frame and writes it to a material chosen once, at start.
 */
#include "level_objects/scroll_material_offset.h"

#include "platform//engine/world.h"
#include "platform/engine/game_object.h"
#include "platform/render/mesh_renderer.h"

namespace lancer::level_objects {

void ScrollMaterialOffset::Start() {
  // A material given through SetMaterial before Start wins over the renderer's.
  if (material_) return;
  if (auto* renderer = GetComponent<render::MeshRenderer>()) material_ = renderer->GetMaterial();
}

void ScrollMaterialOffset::Update() {
  // Advances even while there is no material to write to.
  currentOffset += scrollSpeed * GetWorld().GetTime().DeltaTime();
  if (material_) material_->SetTextureOffset(render::Material::kMainTex, currentOffset);
}

}  // namespace lancer::level_objects
