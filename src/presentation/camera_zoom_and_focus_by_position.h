#pragma once
// A focus by moving: the camera slides along the view ray towards a target, holds, and slides back.

#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/tween/tween.h"

namespace lancer::render {
class Camera;
}

namespace lancer::presentation {

/// Lives with the gameplay scene; takes the main camera when none is set. Main thread only.
class CameraZoomAndFocusByPosition : public engine::Component {
 public:
  engine::Ref<render::Camera> mainCamera;
  engine::Ref<engine::Transform> targetFocusObject;
  /// Depth added along the view ray through the target, world units.
  float zoomDistance = 2;
  /// Length of each move, seconds.
  float moveDuration = 0.3f;
  /// Hold between them, seconds.
  float stayDuration = 0.6f;
  bool useUnscaledTime = true;
  /// The camera's position before the move.
  glm::vec3 originalPosition{0, 0, 0};

  /// Moves towards `targetFocus` and back; a missing camera or target logs a warning and does nothing.
  void StartPositionFocus(engine::Transform* targetFocus);
  tween::TweenRef FocusSequence() const { return focusSequence_; }

 protected:
  void Start() override;

 private:
  /// Its start or end goes into the world's GameEvents.
  void Tell(bool active);
  tween::TweenRef focusSequence_;
};

}  // namespace lancer::presentation
