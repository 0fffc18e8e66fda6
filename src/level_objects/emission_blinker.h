#pragma once
// A light that blinks by switching its material's emission on and off.

#include <memory>

#include "platform/engine/component.h"
#include "platform/render/material.h"

namespace lancer::level_objects {

/// On an object with a renderer. Takes the renderer's own material instance when created; blinks without
/// end while enabled and goes dark when disabled. Main thread only.
class EmissionBlinker : public engine::Component {
 public:
  /// Seconds lit, then seconds dark (game time).
  float onTime = 0.12f;
  float offTime = 0.12f;

  /// The material instance blinked; null when the object has no renderer or material.
  const std::shared_ptr<render::Material>& Blinking() const { return material_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Blink();

  std::shared_ptr<render::Material> material_;
};

}  // namespace lancer::level_objects
