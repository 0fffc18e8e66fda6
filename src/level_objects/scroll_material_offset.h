#pragma once
// A texture that scrolls across its surface (conveyors, water, clouds).

#include <memory>

#include <glm/vec2.hpp>

#include "platform/engine/component.h"
#include "platform/render/material.h"

namespace lancer::level_objects {

/// Moves the "_MainTex" offset of one material by `scrollSpeed` each second of game time. Main thread
/// only.
class ScrollMaterialOffset : public engine::Component {
 public:
  /// Texture units per second.
  glm::vec2 scrollSpeed{0.1f, 0};
  glm::vec2 currentOffset{0, 0};

  /// The material scrolled; when none is set by Start, the mesh renderer's own instance is taken.
  void SetMaterial(std::shared_ptr<render::Material> material) { material_ = std::move(material); }
  const std::shared_ptr<render::Material>& Scrolled() const { return material_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  std::shared_ptr<render::Material> material_;
};

}  // namespace lancer::level_objects
