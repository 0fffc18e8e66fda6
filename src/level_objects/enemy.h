#pragma once
// An enemy of a level: alive, scared (the aim line crosses it), frozen or dead. Turns every kill into a
// visible death and counts the level's enemies down until the last death ends the level: it tells the
// world's LevelScreens (game_core/game_feedback.h), and plays its sounds on the world's GameSounds.

#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/template.h"

namespace lancer::anim {
class Animator;
}
namespace lancer::physics {
class RigidBody;
}
namespace lancer::game_core {
enum class Death;
class GameManager;
class GameSounds;
class LevelData;
}  // namespace lancer::game_core

namespace lancer::level_objects {

class HeadLookController;
class MaterialBlender;
class RotationVibrate;
class ScaredEyeEffect;

/// On the root of an enemy; its values are authored with the enemy template and the level. References
/// point into the same level, except the game manager, read from its Instance at creation. Main thread
/// only.
class Enemy : public engine::Component {
 public:
  engine::Ref<game_core::GameManager> _GameManager;
  /// Set once by DeadEffect or FreezDead, never cleared.
  bool isDead = false;
  /// The scared reaction leaves the animator and the trembling alone (eyes and sound still react).
  bool dontShock = false;
  /// Target marker; hidden at death.
  engine::Ref<engine::GameObject> aimSprite;
  /// Body animator with "Normal" (bool), "Shock" (bool) and "Freez" (trigger).
  engine::Ref<anim::Animator> animator;
  /// Body parts, each with an AttachedBody; the lancer sticks to the one nearest its tip.
  std::vector<engine::Ref<engine::GameObject>> hideObj;
  /// Which face of the lancer struck: 0 the down face, 1 the up face. Written by the lancer.
  int hitPos = 0;
  engine::Ref<MaterialBlender> _MaterialBlender;
  engine::Ref<HeadLookController> _HeadLookController;
  engine::Ref<engine::GameObject> LeftEyeDot, RightEyeDot;
  /// Inactive while alive.
  engine::Ref<engine::GameObject> LeftEyeCross, RightEyeCross;
  /// Parent of both eyes; carries a TweenAnimation with the id "1", played at death.
  engine::Ref<engine::GameObject> EyeParent;
  engine::Ref<ScaredEyeEffect> LeftEye, RightEye;
  engine::Ref<RotationVibrate> enemyVibrator;
  /// Inactive while alive.
  engine::Ref<engine::GameObject> NormalDeadParticle, FireDeadParticle, ElectricDeadParticle;
  /// Shown by fire and electric deaths; the camera's focus when this enemy is the last.
  engine::Ref<engine::GameObject> BrainMesh;
  /// Root of the skeleton: where the big death particle appears, what the survivors look at.
  engine::Ref<engine::GameObject> hip;
  /// Ice block shown when frozen.
  engine::Ref<engine::GameObject> FrozenMesh;
  /// Set by Freez, never cleared.
  bool haveFreezed = false;
  /// Recipe of the fireballs this enemy throws when it dies by fire; its root should carry a rigid body.
  engine::Template FireBall;
  /// Impulse per unit of direction given to those fireballs.
  float FireBallSpeed = 20;
  bool HaveSheild = false;
  /// Kinematic while held, with a box collider switched off.
  engine::Ref<physics::RigidBody> Sheild;
  /// The blocking collider of the held shield.
  engine::Ref<engine::GameObject> SheildCollider;
  bool isDependentObject = false;
  /// Collider off and kinematic while the enemy lives.
  engine::Ref<physics::RigidBody> dependentObject;
  /// Balloons holding the enemy up: a component that implements BalloonRelease.
  engine::Ref<engine::Component> _balloonController;
  /// The enemy has a rigid body of its own, removed at death.
  bool haveRigibody = false;
  bool playExtraDeadParticle = false;
  engine::Template bigEnemyDeadParticle;
  /// Detach from the parent when frozen or killed.
  bool doParentNull = false;

  Enemy();

  /// Disables the body animator, so the pose freezes and physics or the lancer's joint move the body.
  void DisableAnimator();
  /// Scared reaction; ignored while dead or frozen.
  void StartElectricShock();
  /// Ends the scared reaction (no guard on death or freezing).
  void EndElectricShock();
  /// Frozen state: "Freez" trigger, ice block shown and detached. No guard: a second call repeats it.
  void Freez();
  /// Death of a frozen enemy: deactivated and counted, no sound or eye change.
  void FreezDead();
  /// The death. `DeadBy` is "Normal", "Fire" or "Electric" (any other text runs only the common steps);
  /// `DeadWithExternalThing` suppresses that kind's chain reaction. Does nothing on a dead enemy.
  void DeadEffect(std::string_view DeadBy, bool DeadWithExternalThing);
  /// Dead-eye change: the eye animation "1", then EyeChange after 0.2 s.
  void DoEyeEffect();
  /// Swaps the pupils for crosses.
  void EyeChange();
  /// Turns the head towards `lookOb` unless dead.
  void LookAt(engine::Transform* lookOb);
  /// Puts `hip` and everything below it, inactive objects included, on layer `newLayer`.
  void SetLayerAfterDead(int newLayer);

 protected:
  void Awake() override;

 private:
  game_core::LevelData* Level() const;
  game_core::GameSounds* Sound() const;
  /// The kill goes into the world's GameEvents.
  void Killed(game_core::Death death);
  /// The level's end when this was the last enemy.
  void LastEnemyDead();

  engine::Ref<game_core::LevelData> ownLevel_;
};

}  // namespace lancer::level_objects
