/*
 * Plays one tween sequence on the main camera: field of view and rotation go towards the target
 * together, hold, then return together. Start has to run first, because the rotation it saves is
 * the one the camera turns back to. A new call kills the running sequence and builds another from
 * the camera's present view.
 */
#include "presentation/camera_zoom_and_focus.h"

#include "game_core/game_events.h"
#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/engine/rotation.h"
#include "platform/engine/transform.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/tween/sequence.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tweens.h"

namespace lancer::presentation {

void CameraZoomAndFocus::Start() {
  if (render::Camera* camera = mainCamera.Get()) originalRotation = camera->GetTransform().Rotation();
}

void CameraZoomAndFocus::StartZoomAndFocus(engine::Transform* targetFocus) {
  targetFocusObject = targetFocus ? engine::Ref<engine::Transform>(*targetFocus) : engine::Ref<engine::Transform>();
  render::Camera* camera = mainCamera.Get();
  if (!camera || !targetFocus) {
    log::Warning("Assign mainCamera and targetFocusObject!");
    return;
  }
  tween::Tween* running = focusSequence_.Get();
  const bool wasZooming = tween::IsActive(focusSequence_);
  if (running) running->Kill();

  engine::Transform& cameraTransform = camera->GetTransform();
  const glm::vec3 toTarget = targetFocus->Position() - cameraTransform.Position();
  const float distance = glm::length(toTarget);
  // A camera standing exactly on the target has no direction to it; the zero vector avoids a
  // division by zero.
  const glm::vec3 d = distance > 0 ? toTarget / distance : glm::vec3(0);
  const glm::vec3 f = camera->Forward();
  const float t = std::clamp(focusIntensity, 0.0f, 1.0f);
  // Blends the two directions linearly: with f (0,0,1), d (1,0,0) and t 0.5 the camera ends up
  // looking along (0.5,0,0.5), a 45 degree turn.
  const glm::quat endRotation = engine::LookRotation(f + (d - f) * t, engine::kUp);

  engine::World& world = GetWorld();
  auto getFov = [camera] { return camera->FieldOfView(); };
  auto setFov = [camera](float fov) { camera->SetFieldOfView(fov); };
  tween::Sequence& sequence = tween::CreateSequence(world);
  // Join runs beside the tween appended before it, so the defaults last 0.3 + 0.6 + 0.3 = 1.2
  // seconds.
  sequence.Append(tween::To(world, getFov, setFov, zoomInFOV, zoomInOutDuration)
                      .SetEase(tween::Ease::kInOutSine)
                      .SetTarget(*camera))
      .Join(tween::RotateQuaternion(cameraTransform, endRotation, zoomInOutDuration).SetEase(tween::Ease::kInOutSine))
      .AppendInterval(stayZoomedDuration)
      .Append(tween::To(world, getFov, setFov, zoomOutFOV, zoomInOutDuration)
                  .SetEase(tween::Ease::kInOutSine)
                  .SetTarget(*camera))
      .Join(tween::RotateQuaternion(cameraTransform, originalRotation, zoomInOutDuration)
                .SetEase(tween::Ease::kInOutSine))
      .SetUpdate(tween::UpdateMode::kFrame, useUnscaledTime)
      .OnComplete([self = engine::Ref<CameraZoomAndFocus>(*this)] {
        // The sequence can outlive this component, hence the Ref instead of a bare this.
        if (self) self->Tell(false);
      });
  focusSequence_ = sequence.Handle();
  // A restart continues an effect already told as active, so its start is not told twice.
  if (!wasZooming) Tell(true);
}

void CameraZoomAndFocus::Tell(bool active) {
  game_core::GameEvents::Of(GetWorld())
      .Add({.kind = game_core::GameEventKind::kEffect,
            .subject = engine::Ref<engine::Component>(*this),
            .effect = game_core::Effect::kZoom,
            .active = active});
}

}  // namespace lancer::presentation
