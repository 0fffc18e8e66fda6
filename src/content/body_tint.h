#pragma once
// The enemy's body is one skinned torso plus loose part meshes; this keeps them in one material.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace lancer::content {

/// Keeps every part of the body in the material the body wears, its instance included, so the colour,
/// the dead-look blend and the burnt body show on the whole character. Checks after the frame's
/// updates, when the material blender has done its swaps. Main thread only.
class BodyTint final : public engine::Component {
 public:
  /// The renderer whose material the parts follow; nothing happens once it is gone.
  engine::Ref<render::SkinnedMeshRenderer> body;
  /// The part renderers that wear it; a destroyed one is skipped.
  std::vector<engine::Ref<render::MeshRenderer>> parts;

 protected:
  void LateUpdate() override;
};

}  // namespace lancer::content
