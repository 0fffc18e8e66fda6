#pragma once
// A scrolling texture on a renderer's own material, fetched every frame so a material swapped in later
// scrolls too.

#include <glm/vec2.hpp>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/render/renderer.h"

namespace lancer::level_objects {

/// Moves the "_MainTex" offset of `rend`'s material instance by `scrollSpeed` each second of game time.
/// Main thread only.
class ScrollShaderOffset : public engine::Component {
 public:
  /// The renderer scrolled; the object's own when not authored (taken when created).
  engine::Ref<render::Renderer> rend;
  /// Texture units per second.
  glm::vec2 scrollSpeed{0, 0};
  glm::vec2 currentOffset{0, 0};

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace lancer::level_objects
