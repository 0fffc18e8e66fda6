#pragma once
// The end-of-level zoom: the camera narrows its view and turns part of the way towards the decisive
// body, holds, and comes back.

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/tween/tween.h"

namespace lancer::render {
class Camera;
}

namespace lancer::presentation {

/// Lives with the gameplay scene, on any object; drives `mainCamera`. Main thread only.
class CameraZoomAndFocus : public engine::Component {
 public:
  engine::Ref<render::Camera> mainCamera;
  /// The last focus target.
  engine::Ref<engine::Transform> targetFocusObject;
  /// Vertical field of view when zoomed in, degrees (the level flow may lower it to 50).
  float zoomInFOV = 55;
  /// Field of view restored afterwards, degrees.
  float zoomOutFOV = 60;
  /// Length of the zoom-in and of the zoom-out, seconds.
  float zoomInOutDuration = 0.3f;
  /// Hold between them, seconds.
  float stayZoomedDuration = 0.6f;
  /// The animation runs on real time, unaffected by the slow motion.
  bool useUnscaledTime = true;
  /// How far the camera turns towards the target, 0..1 (the level flow may lower it to 0.1).
  float focusIntensity = 0.5f;
  /// The camera's rotation when this component started.
  glm::quat originalRotation{1, 0, 0, 0};

  /// Zooms towards `targetFocus`, restarting from the camera's current view when a zoom is running. A
  /// missing camera or target logs a warning and leaves the camera untouched.
  void StartZoomAndFocus(engine::Transform* targetFocus);
  /// The running sequence, none when idle.
  tween::TweenRef FocusSequence() const { return focusSequence_; }

 protected:
  void Start() override;

 private:
  /// Its start or end goes into the world's GameEvents.
  void Tell(bool active);
  tween::TweenRef focusSequence_;
};

}  // namespace lancer::presentation
