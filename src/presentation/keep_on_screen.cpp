/*
 * Slides the object along the camera's right axis just far enough to bring its width inside the
 * margins, and leaves it untouched when it already fits.
 */
#include "presentation/keep_on_screen.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/render/camera.h"

namespace lancer::presentation {

void KeepOnScreen::LateUpdate() {
  const render::Camera* camera = render::Camera::Main(GetWorld());
  if (!camera) return;
  engine::Transform& transform = GetTransform();
  const glm::vec3 at = transform.Position();
  const glm::vec3 view = camera->WorldToViewportPoint(at);
  if (view.z <= 0) return;
  // Viewport units per world unit sideways, at the object's distance.
  const float perUnit = camera->WorldToViewportPoint(at + camera->GetTransform().Right()).x - view.x;
  if (perUnit <= 0) return;
  const float half = halfWidth * std::abs(transform.LossyScale().x) * perUnit;
  const float low = margin + half;
  // With margin 0.03 and half 0.1 the centre may lie between 0.13 and 0.87, so an object at 0.95
  // is pulled back to 0.87.
  const float high = 1 - margin - half;
  // Wider than the screen: centred.
  const float wanted = low > high ? 0.5f : std::clamp(view.x, low, high);
  if (wanted == view.x) return;
  transform.SetPosition(at + camera->GetTransform().Right() * ((wanted - view.x) / perUnit));
}

}  // namespace lancer::presentation
