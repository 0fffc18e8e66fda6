// The lancer passing a multiplier gate in flight.

#include "lancer/multiplier.h"
#include "lancer/player_arrow_controller.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "presentation/sound_manager.h"
#include "presentation/ui_manager.h"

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
  if (presentation::UIManager* ui = _UIManager.Get()) ui->SetCamZoomValue();
  if (presentation::SoundManager* sounds = presentation::SoundManager::instance.Get())
    sounds->PlayMultiPickSound();
}

}  // namespace lancer::lancers
