/*
 * Builds a small world in code for enemy tests. The constructor prepares the layers, the stored
 * preferences, the recorders, a camera and the level root; AddEnemy then hangs wired enemies under
 * that root, and StartLevel sets the kill counter and runs a frame. Tests follow that order and
 * act on the returned enemies only afterwards, so that the recorded feedback holds nothing from
 * the start of the level. Most enemy parts begin hidden, kinematic or without collision, which
 * lets a test see exactly what a death switched on.
 */
#include "level_objects/enemy_scene.h"

#include "level_objects/attached_body.h"
#include "level_objects/fire_ball.h"
#include "level_objects/head_look_controller.h"
#include "level_objects/material_blender.h"
#include "level_objects/rotation_vibrate.h"
#include "level_objects/scared_eye_effect.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_animation.h"

namespace lancer::level_objects::testing {
namespace {

// Registers the name only when no layer carries it yet, and returns the index found by lookup, not
// the argument. If "Enemy" were already registered at 8, the result would be 8 and slot 11 would
// stay untouched, so callers must use the returned value.
int NamedLayer(int index, const char* name) {
  if (physics::Layers::IndexOf(name) < 0) physics::Layers::SetName(index, name);
  return physics::Layers::IndexOf(name);
}

// The states have no clips, so tests can check state names and parameters but no poses. "Normal"
// starts true and "Shock" false.
anim::ControllerRef BodyController() {
  auto controller = std::make_shared<anim::AnimatorController>();
  controller->parameters = {{"Normal", anim::ParameterType::kBool, 1},
                            {"Shock", anim::ParameterType::kBool, 0},
                            {"Freez", anim::ParameterType::kTrigger, 0}};
  controller->states = {{"Normal", nullptr}, {"Shock", nullptr}, {"Freez", nullptr}};
  // Leaving "Shock" depends on the "Normal" flag, so clearing "Shock" alone does not bring the
  // body back. No entry names "Freez" as its source, so there is no listed way out of it.
  controller->transitions = {{"Normal", "Shock", {{"Shock", anim::ConditionMode::kIf}}, false, 1, 0},
                             {"Shock", "Normal", {{"Normal", anim::ConditionMode::kIf}}, false, 1, 0},
                             {"", "Freez", {{"Freez", anim::ConditionMode::kIf}}, false, 1, 0}};
  return controller;
}

// Positions are local to the parent, so nested calls add up: hip 1, torso 0.2 and head 0.6 put the
// head 1.8 above the root.
engine::GameObject& Child(engine::GameObject& parent, const std::string& name, glm::vec3 at = {0, 0, 0},
                          bool active = true) {
  engine::GameObject& child = parent.GetWorld().CreateObject(name, &parent.GetTransform());
  child.GetTransform().SetLocalPosition(at);
  child.SetActive(active);
  return child;
}

}  // namespace

// The store opens a file inside dir_, so dir_ must stay declared before prefs_ in the class:
// members are initialised in declaration order and destroyed in reverse, which closes the store
// before its directory goes.
EnemyScene::EnemyScene() : prefs_(store::PrefsStore::Open(dir_.Path() / "prefs.db")) {
  enemyLayer = NamedLayer(11, "Enemy");
  lightLayer = NamedLayer(15, "Light");
  engine::World& world = World();
  world.SetPrefs(*prefs_);

  // The recorder needs a world to attach to, hence an optional filled here. Being declared after
  // `run`, it is destroyed before the world it refers to.
  feedback_.emplace(world);
  events_ = &world.CreateObject("GameEvents").AddComponent<lancer::testing::GameEventsJournal>();

  engine::GameObject& cameraObject = world.CreateObject("Main Camera");
  cameraObject.SetTag(render::Camera::kMainCameraTag);
  cameraObject.GetTransform().SetPosition({0, 2, -20});
  cameraObject.AddComponent<render::Camera>();
  run.StepSeconds(0.05);
  level_ = &world.CreateObject("Level_0").AddComponent<game_core::LevelData>();
}

// Builds the enemy through a template, as the level would receive a copy of a prefab. The recipe
// writes the new component's address into the local `made` by reference, so it has to run inside
// Instantiate, before this function returns.
Enemy& EnemyScene::AddEnemy(const std::string& name, float x, EnemyOptions options) {
  engine::World& world = World();
  Enemy* made = nullptr;
  const int layer = enemyLayer;
  engine::Template recipe{
      name, [&made, options, layer](engine::GameObject& root) {
        root.SetTag("Enemy");
        root.SetLayer(layer);
        auto& enemy = root.AddComponent<Enemy>();
        made = &enemy;
        // The centre lies at half of 2.3, so the capsule stands on the root: it reaches from
        // height 0 to 2.3.
        root.AddComponent<physics::CapsuleCollider>(0.5f, 2.3f, 1, physics::ColliderDef{{0, 1.15f, 0}});
        auto& animator = root.AddComponent<anim::Animator>();
        animator.SetController(BodyController());
        // This path is plain text and must match the names given to the skeleton objects further
        // down; renaming one of them means changing it here too.
        animator.headBonePath = "Hip/Torso/Head";
        auto& look = root.AddComponent<HeadLookController>();
        look._animator = engine::Ref<anim::Animator>(animator);
        auto& blender = root.AddComponent<MaterialBlender>();
        enemy.animator = engine::Ref<anim::Animator>(animator);
        enemy._HeadLookController = engine::Ref<HeadLookController>(look);
        enemy._MaterialBlender = engine::Ref<MaterialBlender>(blender);

        engine::GameObject& body = Child(root, "Body");
        auto& skin = body.AddComponent<render::SkinnedMeshRenderer>(
            nullptr, render::Material::Create("Character_Base"));
        blender.skinnedRenderer = engine::Ref<render::SkinnedMeshRenderer>(skin);
        blender.FireDeadMaterial = render::Material::Create("Character_Burnt");

        engine::GameObject& hip = Child(root, "Hip", {0, 1, 0});
        engine::GameObject& torso = Child(hip, "Torso", {0, 0.2f, 0});
        engine::GameObject& head = Child(torso, "Head", {0, 0.6f, 0});
        enemy.hip = engine::Ref<engine::GameObject>(hip);
        enemy.enemyVibrator = engine::Ref<RotationVibrate>(torso.AddComponent<RotationVibrate>());
        // Hip, torso and head each get a kinematic body, so gravity does not pull the skeleton
        // apart. Only the head is marked as such, and all three go into hideObj.
        for (engine::GameObject* part : {&hip, &torso, &head}) {
          auto& attached = part->AddComponent<AttachedBody>();
          attached.body = engine::Ref<physics::RigidBody>(
              part->AddComponent<physics::RigidBody>(physics::RigidBodyDef{.isKinematic = true}));
          attached.isHead = part == &head;
          enemy.hideObj.emplace_back(*part);
        }
        Child(Child(hip, "Holster", {0, 0, 0}, false), "Knife");  // an inactive branch of the skeleton

        engine::GameObject& eyes = Child(head, "Eyes", {0, 0.3f, -0.4f});
        eyes.AddComponent<tween::TweenAnimation>(tween::TweenAnimationDef{"1", false, false},
                                                 [](tween::TweenAnimation& animation) -> tween::Tween& {
                                                   return tween::Scale(animation.GetTransform(),
                                                                       glm::vec3(1, 0.2f, 1), 0.2f);
                                                 });
        enemy.EyeParent = engine::Ref<engine::GameObject>(eyes);
        // The dot starts shown and the cross hidden; the dead eyes are the reverse, so a test can
        // tell the swap from the starting state.
        for (const bool left : {true, false}) {
          engine::GameObject& eye = Child(eyes, left ? "LeftEye" : "RightEye", {left ? -0.15f : 0.15f, 0, 0});
          auto& effect = eye.AddComponent<ScaredEyeEffect>();
          engine::GameObject& dot = Child(eye, "Dot");
          engine::GameObject& cross = Child(eye, "Cross", {}, false);
          (left ? enemy.LeftEye : enemy.RightEye) = engine::Ref<ScaredEyeEffect>(effect);
          (left ? enemy.LeftEyeDot : enemy.RightEyeDot) = engine::Ref<engine::GameObject>(dot);
          (left ? enemy.LeftEyeCross : enemy.RightEyeCross) = engine::Ref<engine::GameObject>(cross);
        }
        // The brain, the death particles and the ice block start inactive, so finding one active
        // proves that a death or a freeze showed it. The aim sprite is the opposite: it starts
        // active and a death hides it.
        enemy.BrainMesh = engine::Ref<engine::GameObject>(Child(head, "Brain", {0, 0.4f, 0}, false));
        enemy.NormalDeadParticle =
            engine::Ref<engine::GameObject>(Child(root, "NormalDeadParticle", {0, 1, 0}, false));
        enemy.FireDeadParticle =
            engine::Ref<engine::GameObject>(Child(root, "FireDeadParticle", {0, 1, 0}, false));
        enemy.ElectricDeadParticle =
            engine::Ref<engine::GameObject>(Child(root, "ElectricDeadParticle", {0, 1, 0}, false));
        enemy.FrozenMesh = engine::Ref<engine::GameObject>(Child(root, "FrozenMesh", {0, 1, 0}, false));
        enemy.aimSprite = engine::Ref<engine::GameObject>(Child(root, "AimSprite", {0, 2.6f, 0}));

        // The hat starts inactive, kinematic and with its collider off. The blender gets it by
        // reference, and a test reads it back through CurrentOutFit after the level has started.
        if (options.hat) {
          engine::GameObject& hat = Child(head, "Hat", {0, 0.5f, 0}, false);
          hat.AddComponent<physics::RigidBody>(physics::RigidBodyDef{.isKinematic = true});
          hat.AddComponent<physics::BoxCollider>(glm::vec3(0.6f, 0.3f, 0.6f)).SetEnabled(false);
          blender.hat = engine::Ref<engine::GameObject>(hat);
        }
        if (options.shield) {
          enemy.HaveSheild = true;
          engine::GameObject& shield = Child(torso, "Shield", {0.4f, 0, -0.5f});
          shield.AddComponent<physics::BoxCollider>(glm::vec3(0.8f, 1, 0.1f)).SetEnabled(false);
          enemy.Sheild = engine::Ref<physics::RigidBody>(
              shield.AddComponent<physics::RigidBody>(physics::RigidBodyDef{.isKinematic = true}));
          enemy.SheildCollider = engine::Ref<engine::GameObject>(Child(shield, "Blocker"));
        }
        // The flag and the component are set together, since the flag tells the enemy that its
        // root has a body of its own.
        if (options.ownRigidBody) {
          enemy.haveRigibody = true;
          root.AddComponent<physics::RigidBody>(physics::RigidBodyDef{.isKinematic = true});
        }
        if (options.dependent) {
          enemy.isDependentObject = true;
          engine::GameObject& crate = Child(root, "Crate", {0, 2.8f, 0});
          crate.AddComponent<physics::BoxCollider>(glm::vec3(0.5f)).SetEnabled(false);
          enemy.dependentObject = engine::Ref<physics::RigidBody>(
              crate.AddComponent<physics::RigidBody>(physics::RigidBodyDef{.isKinematic = true}));
          // Balloons are added only within the dependent branch, so setting `balloons` without
          // `dependent` has no effect.
          if (options.balloons) {
            enemy._balloonController =
                engine::Ref<engine::Component>(Child(root, "Balloons").AddComponent<CountingBalloons>());
          }
        }
        enemy.doParentNull = options.doParentNull;
        enemy.dontShock = options.dontShock;
        // The inner recipe is stored in the enemy and runs long after this call, so it captures
        // the layer by value instead of referring to anything local.
        const int enemyLayerIndex = layer;
        enemy.FireBall = engine::Template{
            "FireBall", [enemyLayerIndex](engine::GameObject& ball) {
              ball.AddComponent<physics::RigidBody>();
              ball.AddComponent<physics::SphereCollider>(0.8f, physics::ColliderDef{.isTrigger = true});
              ball.AddComponent<FireBall>().enemyLayer = physics::LayerMask::Of(enemyLayerIndex);
            }};
        if (options.bigParticle) {
          enemy.playExtraDeadParticle = true;
          // An empty recipe is enough here, because tests only count the copies by name.
          enemy.bigEnemyDeadParticle = engine::Template{"BigDeadParticle", [](engine::GameObject&) {}};
        }
      }};
  // The rotation is the identity, as glm takes w first. Parenting to the level root matters: tests
  // check that some deaths detach the enemy from it.
  world.Instantiate(recipe, {x, 0, -4.17f}, glm::quat(1, 0, 0, 0), &level_->GetTransform());
  return *made;
}

// The counter is taken as given and not derived from the enemies present, so a test can make one
// kill win a level that holds two. Feedback is cleared last, after the frame, to drop whatever the
// start itself asked for.
void EnemyScene::StartLevel(int counter) {
  level_->EnemyCounter = counter;
  run.StepFrames(1);
  feedback_->Clear();
}

// Counts inactive objects too, and the name must match in full, so a copy made from a template is
// found as "FireBall(Clone)", not "FireBall".
int EnemyScene::Count(const std::string& name) {
  int count = 0;
  for (const engine::GameObject* object : World().Objects()) count += object->Name() == name;
  return count;
}

// Changes the root alone: the hip and the parts below it keep their layer. Call it before
// DeadEffect, as it prepares the enemy but neither kills nor counts it.
void EnemyScene::Skewer(Enemy& enemy) {
  engine::GameObject& root = enemy.GetGameObject();
  if (auto* collider = root.GetComponent<physics::Collider>()) collider->SetEnabled(false);
  root.SetLayer(physics::Layers::kDefault);
  root.SetTag("Untagged");
  enemy.DisableAnimator();
}

}  // namespace lancer::level_objects::testing
