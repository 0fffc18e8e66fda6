#pragma once
// Lancers and hazard parts for the hazard and pick-up tests, on top of the enemy scene.

#include <string>

#include <glm/vec3.hpp>

#include "level_objects/enemy_scene.h"
#include "platform/audio/audio_clip.h"

namespace lancer::lancers {
class PlayerArrowController;
}

namespace lancer::level_objects::testing {

/// A stand-in for the player's lancer: tagged "Player", a kinematic body and a trigger sphere, or a
/// dynamic body and a solid sphere. Its controller is switched off so only the hazard reacts.
struct LancerProbe {
  engine::GameObject* object = nullptr;
  lancers::PlayerArrowController* controller = nullptr;
};

class HazardBench : public EnemyScene {
 public:
  HazardBench();

  /// A lancer at `at`; `withController` false makes a "Player"-tagged decoy.
  LancerProbe Lancer(glm::vec3 at, bool launched, bool solid = false, bool withController = true);
  /// Moves a trigger lancer to `to` and lets the contact be reported.
  void MoveTo(const LancerProbe& lancer, glm::vec3 to);
  /// Sends a solid lancer at `speed` (m/s) and lets a short flight pass.
  void Fly(const LancerProbe& lancer, glm::vec3 velocity, double seconds = 0.3);
  /// A child of `parent` with a box collider and a kinematic body, inactive if asked.
  engine::GameObject& Piece(engine::GameObject& parent, const std::string& name, glm::vec3 at,
                            bool active = true, bool body = true);

  audio::ClipRef breakClip;
};

}  // namespace lancer::level_objects::testing
