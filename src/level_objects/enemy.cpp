/*
 * Runs an enemy's reactions and counts its death down once. Scare and freeze leave it alive;
 * DeadEffect and FreezDead both test and set isDead, record the kill and then call the level's
 * CountEnemyDown, whose true result leads to LastEnemyDead. DeadEffect also picks look, sound and
 * chain reaction by cause, stops the scare and lets go of the shield, the enemy's own rigid body,
 * the dependent object and the balloons. Scene references are tested before use, so an unset one
 * merely skips its step.
 */
#include "level_objects/enemy.h"

#include "game_core/game_events.h"
#include "game_core/game_feedback.h"
#include "game_core/game_manager.h"
#include "game_core/level_data.h"
#include "level_objects/balloon_release.h"
#include "level_objects/head_look_controller.h"
#include "level_objects/material_blender.h"
#include "level_objects/rotation_vibrate.h"
#include "level_objects/scared_eye_effect.h"
#include "platform/anim/animator.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/tween/tween_animation.h"

namespace lancer::level_objects {
namespace {

void ActivateAndDetach(engine::GameObject* object) {
  if (!object) return;
  object->SetActive(true);
  object->GetTransform().SetParent(nullptr, true);
}

void Activate(const engine::Ref<engine::GameObject>& object, bool active = true) {
  if (engine::GameObject* target = object.Get()) target->SetActive(active);
}

void SetLayerDown(engine::GameObject& object, int layer) {
  object.SetLayer(layer);
  for (engine::Transform* child : object.GetTransform().Children())
    SetLayerDown(child->GetGameObject(), layer);
}

engine::Transform* TransformOf(const engine::Ref<engine::GameObject>& object) {
  engine::GameObject* target = object.Get();
  return target ? &target->GetTransform() : nullptr;
}

}  // namespace

Enemy::Enemy() {
  // Invoke in DoEyeEffect finds the method by this text, so the two strings must stay equal.
  BindMethod("EyeChange", &Enemy::EyeChange);
}

void Enemy::Awake() {
  // Without an Instance, a manager that was already assigned is kept.
  if (game_core::GameManager* manager = game_core::GameManager::Instance.Get()) _GameManager = manager;
  ownLevel_ = GetComponentInParent<game_core::LevelData>(true);
}

game_core::LevelData* Enemy::Level() const {
  if (game_core::GameManager* manager = _GameManager.Get()) {
    if (game_core::LevelData* level = manager->CurrentLevelData.Get()) return level;
  }
  // A level built without the game flow (a test bench, the render tool): the level it was created in,
  // also once it has detached itself from it.
  return ownLevel_.Get();
}

game_core::GameSounds* Enemy::Sound() const {
  return game_core::GameFeedback::Of(GetWorld()).Sounds();
}

void Enemy::LastEnemyDead() {
  if (game_core::LevelScreens* screens = game_core::GameFeedback::Of(GetWorld()).Screens())
    screens->LastEnemyDead(TransformOf(BrainMesh));
}

void Enemy::Killed(game_core::Death death) {
  game_core::GameEvents::Of(GetWorld())
      .Add({.kind = game_core::GameEventKind::kKill,
            .subject = engine::Ref<engine::Component>(*this),
            .death = death});
}

void Enemy::DisableAnimator() {
  if (anim::Animator* body = animator.Get()) body->SetEnabled(false);
}

void Enemy::StartElectricShock() {
  if (isDead || haveFreezed) return;
  if (!dontShock) {
    if (anim::Animator* body = animator.Get()) {
      // The two bools are switched as a pair here and switched back in EndElectricShock.
      body->SetBool("Normal", false);
      body->SetBool("Shock", true);
    }
    if (RotationVibrate* vibrator = enemyVibrator.Get()) vibrator->StartVibrate();
  }
  if (game_core::GameSounds* sound = Sound()) sound->PlayEnemyScareSound();
  if (ScaredEyeEffect* eye = LeftEye.Get()) eye->TriggerScaredEffect();
  if (ScaredEyeEffect* eye = RightEye.Get()) eye->TriggerScaredEffect();
}

void Enemy::EndElectricShock() {
  // With dontShock the scare never touched the animator or the vibrator, so there is nothing to
  // undo. The eyes are not handled here: DoEyeEffect ends their tween at death.
  if (dontShock) return;
  if (anim::Animator* body = animator.Get()) {
    body->SetBool("Shock", false);
    body->SetBool("Normal", true);
  }
  if (RotationVibrate* vibrator = enemyVibrator.Get()) vibrator->StopVibrate();
}

void Enemy::Freez() {
  // From here on StartElectricShock is refused, and a later DeadEffect is recorded as a frozen
  // death. isDead stays false, so the enemy still counts as alive.
  haveFreezed = true;
  if (anim::Animator* body = animator.Get()) body->SetTrigger("Freez");
  ActivateAndDetach(FrozenMesh.Get());
  if (doParentNull) {
    GetTransform().SetParent(nullptr, true);
    if (isDependentObject) {
      if (physics::RigidBody* dependent = dependentObject.Get())
        dependent->GetTransform().SetParent(nullptr, true);
    }
  }
}

void Enemy::FreezDead() {
  if (isDead) return;
  isDead = true;
  Killed(game_core::Death::Frozen);
  // The ice block was detached by Freez, so it does not disappear with the body.
  GetGameObject().SetActive(false);
  game_core::LevelData* level = Level();
  if (!level) return;
  if (level->CountEnemyDown()) LastEnemyDead();
}

void Enemy::DeadEffect(std::string_view DeadBy, bool DeadWithExternalThing) {
  if (isDead) return;
  // Set before any effect runs, so a call that comes back to this enemy from the steps below
  // returns at once and the level is counted down only once.
  isDead = true;
  // Freezing outranks the cause: a frozen enemy killed by "Fire" is recorded as Frozen, yet still
  // gets the fire look and sound below. Unknown text is recorded as Normal.
  Killed(haveFreezed            ? game_core::Death::Frozen
         : DeadBy == "Fire"     ? game_core::Death::Fire
         : DeadBy == "Electric" ? game_core::Death::Electric
                                : game_core::Death::Normal);
  game_core::GameSounds* sound = Sound();
  MaterialBlender* blender = _MaterialBlender.Get();

  if (DeadBy == "Normal") {
    // This effect is detached and stays where the enemy died, while the fire and electric ones
    // below keep their parent and move with it.
    ActivateAndDetach(NormalDeadParticle.Get());
    if (blender) blender->BlendTexture();
    if (playExtraDeadParticle && bigEnemyDeadParticle.build) {
      if (engine::Transform* root = TransformOf(hip)) {
        GetWorld().Instantiate(bigEnemyDeadParticle, root->Position(), glm::quat(1, 0, 0, 0));
      }
    }
    if (sound) sound->PlayKillSound();
  } else if (DeadBy == "Fire") {
    Activate(FireDeadParticle);
    if (blender) blender->ChangeTexture();
    Activate(BrainMesh);
    if (DeadWithExternalThing) {
      if (sound) sound->PlayKillByFireSound();
    } else {
      // Only a direct fire death throws fireballs. Deaths caused by something external take the
      // branch above, which keeps one kill from setting off an endless chain.
      if (game_core::LevelData* level = Level()) level->SpawnFireballsFrom(*this);
      if (sound) sound->PlayKillFireSound();
    }
  } else if (DeadBy == "Electric") {
    Activate(ElectricDeadParticle);
    if (blender) blender->ChangeTexture();
    Activate(BrainMesh);
    if (DeadWithExternalThing) {
      if (sound) sound->PlayKillByLightiningSound();
    } else {
      if (game_core::LevelData* level = Level()) level->ElectricAfterEffectsOnOtherEnemy();
      if (sound) sound->PlayKillLightiningSound();
    }
  }

  EndElectricShock();
  Activate(aimSprite, false);
  if (HaveSheild) {
    // The blocking collider goes off and the shield's own box comes on, then the shield turns
    // dynamic, so it falls as a loose object that can still collide.
    Activate(SheildCollider, false);
    if (physics::RigidBody* shield = Sheild.Get()) {
      shield->GetTransform().SetParent(nullptr, true);
      if (auto* box = shield->GetComponent<physics::BoxCollider>()) box->SetEnabled(true);
      shield->SetKinematic(false);
    }
  }
  if (haveRigibody) {
    // Only the rigid body component is destroyed, not the enemy; clearing the flag keeps it in
    // step with that.
    haveRigibody = false;
    if (physics::RigidBody* own = GetComponent<physics::RigidBody>()) GetWorld().Destroy(*own);
  }
  if (blender) blender->OutFitBehaviour();

  if (game_core::LevelData* level = Level()) {
    // With two enemies left, the first death gets false here and turns the survivors towards this
    // hip; the second gets true and reports the end of the level. Without a level only the eyes
    // change.
    if (level->CountEnemyDown()) {
      LastEnemyDead();
      DoEyeEffect();
    } else {
      DoEyeEffect();
      level->EnemiesLookAt(TransformOf(hip));
    }
  } else {
    DoEyeEffect();
  }

  if (isDependentObject) {
    if (physics::RigidBody* dependent = dependentObject.Get()) {
      dependent->GetTransform().SetParent(nullptr, true);
      if (auto* collider = dependent->GetComponent<physics::Collider>()) collider->SetEnabled(true);
      dependent->SetKinematic(false);
    }
    // Balloons are reached only when isDependentObject is set, though dependentObject itself may
    // be empty. The cast gives null for a component that does not implement BalloonRelease, and
    // nothing is released.
    if (auto* balloons = dynamic_cast<BalloonRelease*>(_balloonController.Get()))
      balloons->ReleaseAllBalloons();
  }
  if (doParentNull) GetTransform().SetParent(nullptr, true);
}

void Enemy::DoEyeEffect() {
  // The scared tweens are ended first so that they do not work against the death animation on the
  // eyes' parent.
  if (ScaredEyeEffect* eye = LeftEye.Get()) eye->KillScaredTween();
  if (ScaredEyeEffect* eye = RightEye.Get()) eye->KillScaredTween();
  if (engine::GameObject* eyes = EyeParent.Get()) {
    if (auto* animation = eyes->GetComponent<tween::TweenAnimation>()) animation->Play("1");
  }
  // The delay gives the eye animation 0.2 s before the pupils are swapped for crosses.
  Invoke("EyeChange", 0.2f);
}

void Enemy::EyeChange() {
  Activate(LeftEyeDot, false);
  Activate(RightEyeDot, false);
  Activate(LeftEyeCross);
  Activate(RightEyeCross);
}

void Enemy::LookAt(engine::Transform* lookOb) {
  if (isDead) return;
  if (HeadLookController* head = _HeadLookController.Get()) head->StartLookAt(lookOb);
}

void Enemy::SetLayerAfterDead(int newLayer) {
  if (newLayer < 0 || newLayer >= engine::kLayerCount) return;  // an unnamed layer looked up by name
  // Only the skeleton under hip changes layer; the enemy's root object keeps its own unless it is
  // the hip.
  if (engine::GameObject* root = hip.Get()) SetLayerDown(*root, newLayer);
}

}  // namespace lancer::level_objects
