/*
 * Moves the camera to a point derived from the target, holds, and moves it back, without turning
 * it. StartPositionFocus kills its running sequence before reading the camera's position, then
 * chains the two moves around the pause.
 */
#include "presentation/camera_zoom_and_focus_by_position.h"

#include "platform/engine/transform.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/tween/sequence.h"
#include "platform/tween/transform_tweens.h"

namespace lancer::presentation {

void CameraZoomAndFocusByPosition::Start() {
  // An assigned camera wins; the world's main camera is only the fallback.
  if (!mainCamera.Get()) {
    if (render::Camera* main = render::Camera::Main(GetWorld())) mainCamera = engine::Ref<render::Camera>(*main);
  }
  if (render::Camera* camera = mainCamera.Get()) originalPosition = camera->GetTransform().Position();
}

void CameraZoomAndFocusByPosition::StartPositionFocus(engine::Transform* targetFocus) {
  targetFocusObject = targetFocus ? engine::Ref<engine::Transform>(*targetFocus) : engine::Ref<engine::Transform>();
  render::Camera* camera = mainCamera.Get();
  if (!camera || !targetFocus) {
    log::Warning("Assign mainCamera and targetFocusObject!");
    return;
  }
  if (tween::Tween* running = focusSequence_.Get()) running->Kill();
  engine::Transform& cameraTransform = camera->GetTransform();
  // Read anew on each call, so the way back ends where the camera stood at the call, not where
  // Start found it.
  originalPosition = cameraTransform.Position();

  const glm::vec3 screen = camera->WorldToScreenPoint(targetFocus->Position());
  // Only the depth changes: the goal keeps the target's screen x and y, and a zoomDistance of 0
  // would give the target's own position.
  const glm::vec3 goal = camera->ScreenToWorldPoint({screen.x, screen.y, screen.z + zoomDistance});

  tween::Sequence& sequence = tween::CreateSequence(GetWorld());
  sequence.Append(tween::Move(cameraTransform, goal, moveDuration).SetEase(tween::Ease::kInOutSine))
      .AppendInterval(stayDuration)
      .Append(tween::Move(cameraTransform, originalPosition, moveDuration).SetEase(tween::Ease::kInOutSine))
      .SetUpdate(tween::UpdateMode::kFrame, useUnscaledTime);
  focusSequence_ = sequence.Handle();
}

}  // namespace lancer::presentation
