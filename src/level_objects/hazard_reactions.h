#pragma once
// Steps shared by the breakable hazards: recognising the lancer, scattering pieces, dropping what rested
// on the hazard.

#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/ref.h"

namespace lancer::engine {
class Component;
class GameObject;
class Transform;
}  // namespace lancer::engine
namespace lancer::physics {
class Collider;
class RigidBody;
struct Collision;
}  // namespace lancer::physics
namespace lancer::lancers {
class PlayerArrowController;
}

namespace lancer::level_objects {
class Enemy;
}

namespace lancer::level_objects::hazards {

/// Tag carried by the lancer's objects.
inline constexpr const char* kPlayerTag = "Player";

/// True when the other side of a solid contact is tagged "Player" (its collider's object or its body's).
bool IsPlayerCollision(const physics::Collision& collision);

/// The lancer controller behind a "Player"-tagged collider, or nullptr when the collider is not tagged
/// so or carries none (a decoy tagged "Player" is ignored rather than trusted).
lancers::PlayerArrowController* LancerOf(physics::Collider& other);

/// `explosionForce` × (direction from `origin` to `piece`, zero when they coincide, + 0.5 × a random
/// point inside the unit sphere drawn from the world's generator).
glm::vec3 ScatterForce(engine::Component& owner, glm::vec3 origin, glm::vec3 piece, float explosionForce);

/// Options of one scatter.
struct ScatterOptions {
  bool activatePieces = false;
  bool detach = false;
  float explosionForce = 100;
  /// Seconds after which each piece is destroyed.
  float destroyDelay = 5;
};

/// Scatters `pieces` away from `owner`'s position: pieces with a rigid body are pushed for one physics
/// step, the others hidden; every piece is destroyed `destroyDelay` later. Missing pieces are skipped.
void Scatter(engine::Component& owner, const std::vector<engine::Ref<engine::Transform>>& pieces,
             const ScatterOptions& options);

/// Lets the object resting on a hazard fall: optionally detached, its rigid body made dynamic and pushed
/// down by `dropSpeed` (an impulse). Missing object or body skip their steps.
void DropDependent(engine::GameObject* dependent, bool detach, float dropSpeed);

/// A pick-up's burst: `effect` is detached from its parent, keeping its world placement, and shown, so
/// it plays on after its block is gone. Nothing without the effect.
void Burst(const engine::Ref<engine::Transform>& effect);

/// The enemies of the level `owner` plays in: the current level's allEnemies, or, without the game flow
/// (a bench, the render tool), those of the level root above `owner`. Copied at the call.
std::vector<engine::Ref<Enemy>> LevelEnemies(const engine::Component& owner);

}  // namespace lancer::level_objects::hazards
