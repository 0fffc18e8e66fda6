/*
 * Reads the theme once, in Start, so a later theme change does not re-tint the sprite.
 */
#include "level_objects/sprite_color_changer.h"

#include "level_objects/blue_theme.h"

namespace lancer::level_objects {

void SpriteColorChanger::Start() {
  // When the reference yields no sprite, nothing is tinted and the theme is not queried.
  if (render::SpriteRenderer* sprite = spriteRenderer.Get())
    sprite->SetColor(BlueThemeOn() ? ColorWithBlueBg : ColorWithWhiteBg);
}

}  // namespace lancer::level_objects
