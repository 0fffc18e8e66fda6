/*
 * Slides the camera to a point on the view ray through the target, holds, and slides it back to
 * where it stood at the call, all as one tween sequence. The effect's start is told right away and
 * its end from the sequence's completion callback.
 */
#include "presentation/camera_zoom_and_focus_by_position.h"

#include "game_core/game_events.h"
#include "platform/engine/transform.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/tween/sequence.h"
#include "platform/tween/transform_tweens.h"

namespace lancer::presentation {

void CameraZoomAndFocusByPosition::Start() {
  // A camera assigned beforehand is kept; the world's main camera only fills an empty reference.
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
  tween::Tween* running = focusSequence_.Get();
  // Taken before the kill, since the last line needs to know whether a move was still under way.
  const bool wasMoving = tween::IsActive(focusSequence_);
  if (running) running->Kill();
  engine::Transform& cameraTransform = camera->GetTransform();
  originalPosition = cameraTransform.Position();

  const glm::vec3 screen = camera->WorldToScreenPoint(targetFocus->Position());
  // Keeps the target's screen point and changes only the depth: a target 10 deep with zoomDistance
  // 2 gives a goal 12 deep.
  const glm::vec3 goal = camera->ScreenToWorldPoint({screen.x, screen.y, screen.z + zoomDistance});

  tween::Sequence& sequence = tween::CreateSequence(GetWorld());
  sequence.Append(tween::Move(cameraTransform, goal, moveDuration).SetEase(tween::Ease::kInOutSine))
      .AppendInterval(stayDuration)
      .Append(tween::Move(cameraTransform, originalPosition, moveDuration).SetEase(tween::Ease::kInOutSine))
      .SetUpdate(tween::UpdateMode::kFrame, useUnscaledTime)
      .OnComplete([self = engine::Ref<CameraZoomAndFocusByPosition>(*this)] {
        // Goes through a Ref because the component may be gone when the sequence completes;
        // nothing is told then.
        if (self) self->Tell(false);
      });
  focusSequence_ = sequence.Handle();
  if (!wasMoving) Tell(true);
}

void CameraZoomAndFocusByPosition::Tell(bool active) {
  game_core::GameEvents::Of(GetWorld())
      .Add({.kind = game_core::GameEventKind::kEffect,
            .subject = engine::Ref<engine::Component>(*this),
            .effect = game_core::Effect::kFocusMove,
            .active = active});
}

}  // namespace lancer::presentation
