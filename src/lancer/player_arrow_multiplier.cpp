// The lancer passing a multiplier gate in flight.

#include "game_core/game_feedback.h"
#include "lancer/multiplier.h"
#include "lancer/player_arrow_controller.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"

namespace lancer::lancers {

void PlayerArrowController::MultiplierContact(physics::Collider& other) {
  if (!isLaunched || !mulitplierLayer.Contains(other.GetGameObject().Layer())) return;
  // Spent at once, so a second pass in the same flight makes nothing.
  other.SetEnabled(false);
  if (faceDetector) {
    if (faceDetector->currentStuckFace == ArrowFace::TopIsStuck) arrowPos = 1;
    if (faceDetector->currentStuckFace == ArrowFace::BottomIsStuck) arrowPos = 0;
  }
  if (auto* gate = other.GetComponent<Multiplier>())
    gate->GeneratePlayers(rotationHelper, &GetTransform(), arrowPos);
  if (game_core::LevelScreens* screens = Screens()) screens->SetCamZoomValue();
  if (game_core::GameSounds* sounds = Sounds()) sounds->PlayMultiPickSound();
}

}  // namespace lancer::lancers
