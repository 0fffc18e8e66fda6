/*
 * Chooses between two theme materials once, at start; this component does not follow later theme
 * changes.
 */
#include "level_objects/mesh_material_changer.h"

#include "level_objects/blue_theme.h"

namespace lancer::level_objects {

void MeshMaterialChanger::Start() {
  if (render::MeshRenderer* renderer = meshRenderer.Get())
    renderer->SetMaterial(BlueThemeOn() ? BlueThemeMaterial : WhiteThemeMaterial);
}

}  // namespace lancer::level_objects
