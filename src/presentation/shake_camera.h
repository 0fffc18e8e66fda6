#pragma once
// The landing shake: the camera jitters about its rest position for a budget of game time.

#include <glm/vec3.hpp>

#include "game_core/game_feedback.h"
#include "platform/engine/component.h"
#include "platform/engine/random.h"
#include "platform/engine/ref.h"

namespace lancer::presentation {

/// Lives with the gameplay scene; moves `MainCam` in LateUpdate. Main thread only.
class ShakeCamera : public game_core::CameraShake {
 public:
  /// Remaining shake budget; set back to 0.2 after every shake.
  float shakeDuration = 0.5f;
  /// Radius of the random offset, world units.
  float shakeIntensity = 0.5f;
  /// Budget used per second of game time.
  float shakeMultiplayFactor = 0.5f;
  engine::Ref<engine::Transform> MainCam;
  /// The camera's rest local position, taken 0.04 s of game time after the start.
  glm::vec3 CamPos{0, 0, 0};
  /// A shake is running.
  bool startShake = false;

  /// Starts a shake from the rest position; a call during a running shake keeps the current budget.
  void ShakeCameraFunc() override;

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  /// Its start or end goes into the world's GameEvents.
  void Tell(bool active);
  engine::Routine RecordRestPosition();

  // A look, like the particles: its draws of its own leave the game's random sequence (the computer
  // lancers' swings) the same whether or not the camera shakes.
  engine::Random jitter_;
};

}  // namespace lancer::presentation
