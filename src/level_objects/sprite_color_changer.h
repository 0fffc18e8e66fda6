#pragma once
// A sprite tinted to match the level's background theme.

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/render/color.h"
#include "platform/render/sprite_renderer.h"

namespace lancer::level_objects {

/// When it starts, gives the sprite `ColorWithBlueBg` in the "Blue" theme and `ColorWithWhiteBg`
/// otherwise. Colours are 0..1 (authored as 8-bit values / 255). Main thread only.
class SpriteColorChanger : public engine::Component {
 public:
  engine::Ref<render::SpriteRenderer> spriteRenderer;
  render::Color ColorWithBlueBg{42 / 255.f, 128 / 255.f, 255 / 255.f, 107 / 255.f};
  render::Color ColorWithWhiteBg{134 / 255.f, 148 / 255.f, 168 / 255.f, 107 / 255.f};

 protected:
  void Start() override;
};

}  // namespace lancer::level_objects
