#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/ui/ui_system.h"

namespace lancer::ui {

float Canvas::ScaleFactor(glm::vec2 screenPixels) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenPixels.x <= 0 || screenPixels.y <= 0)
    return 1;
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Blending in log space makes a screen twice as wide and half as tall come out even at 0.5.
  const float logWidth = std::log2(screenPixels.x / referenceResolution.x);
  const float logHeight = std::log2(screenPixels.y / referenceResolution.y);
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void Canvas::OnEnable() { UiSystem::Of(GetWorld()).Register(*this); }
void Canvas::OnDisable() { UiSystem::Of(GetWorld()).Unregister(*this); }

}  // namespace lancer::ui
