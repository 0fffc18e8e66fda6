/*
 * Registers the "enemy" level kind and builds each enemy from code. A level entry becomes a
 * template; running it calls BuildEnemy, which adds the root's behaviours, walks the rig to create
 * the parts, then adds the blink, effects, colours and fireball. The steps share an EnemyParts
 * bundle of references to the root's components, so AddBehaviours has to run before the others.
 * The rig walk relies on parents being built first, because each part looks for a rigid body on
 * its parent. A second callback ties the enemy to another level object once that object exists.
 */
#include "content/enemy_kind.h"

#include "content/object_parts.h"

#include <array>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "content/body_tint.h"
#include "content/game_assets.h"
#include "content/meshes/enemy_parts.h"
#include "content/meshes/primitives.h"
#include "content/meshes/shared_meshes.h"
#include "content/ragdoll.h"
#include "level_objects/attached_body.h"
#include "level_objects/enemy.h"
#include "level_objects/fire_ball.h"
#include "level_objects/head_look_controller.h"
#include "level_objects/material_blender.h"
#include "level_objects/rotation_vibrate.h"
#include "level_objects/scared_eye_effect.h"
#include "platform/anim/animator.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rotation.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/sequence.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_animation.h"

namespace lancer::content {
namespace {

using level_objects::Enemy;
using level_objects::MaterialBlender;
using MaterialPtr = std::shared_ptr<render::Material>;

// The enemy's height from the root's origin upwards. The trigger capsule, the ice block and the
// aim marker are derived from it, but the body's own offsets come from EnemyRig, so a change here
// does not resize the figure.
constexpr float kHeight = 2.5f;
// The dead look every body colour blends to: a washed-out grey.
constexpr render::Color kDeadLook{0.55f, 0.56f, 0.6f, 1};

// Hands and feet have a collider of their own but ride on the arm or leg: two joints fewer per limb
// would not show on a limp body, and the joints were most of what a kill cost the physics.
bool RidesOnLimb(EnemyPart part) {
  return part == EnemyPart::kHand || part == EnemyPart::kFoot;
}

// Parts of the body: tinted, hidden on death, skewered by a lancer. Those not riding on a limb move as
// bodies once the animator lets go.
bool IsBodyPart(EnemyPart part) {
  // Parts that fall to the default, such as eyes, hats, brain and shield, get a material of their
  // own in BuildBody and never reach AddPartBody.
  switch (part) {
    case EnemyPart::kHip:
    case EnemyPart::kTorso:
    case EnemyPart::kHead:
    case EnemyPart::kArm:
    case EnemyPart::kHand:
    case EnemyPart::kLeg:
    case EnemyPart::kFoot:
      return true;
    default:
      return false;
  }
}

// The default of 0.11 serves arms and legs: AddPartBody is the one caller and runs for body parts
// only.
float PartRadius(EnemyPart part) {
  switch (part) {
    case EnemyPart::kHead:
      return 0.42f;
    case EnemyPart::kTorso:
      return 0.36f;
    case EnemyPart::kHip:
      return 0.3f;
    case EnemyPart::kHand:
    case EnemyPart::kFoot:
      return 0.12f;
    default:
      return 0.11f;
  }
}

// Where a part's collider sits in its own frame: limbs hang down, the head and torso rise.
glm::vec3 PartCentre(EnemyPart part) {
  // The centres go with the radii in PartRadius. A head at 0.4 with radius 0.42 spans -0.02 to
  // 0.82 along its own y axis, so it starts at the neck; an arm at -0.28 with radius 0.11 spans
  // -0.39 to -0.17, the middle of the limb. Hip, hand and foot are centred on their origin.
  switch (part) {
    case EnemyPart::kHead:
      return {0, 0.4f, 0};
    case EnemyPart::kTorso:
      return {0, 0.35f, 0};
    case EnemyPart::kArm:
      return {0, -0.28f, 0};
    case EnemyPart::kLeg:
      return {0, -0.32f, 0};
    default:
      return {0, 0, 0};
  }
}

// A body's weight with the parts riding on it, a kilogram each, and where it sits: each part's weight at
// its origin, as when every part was a body of its own.
struct Carried {
  float mass;
  glm::vec3 centre;
};

// Starts with the part itself, one kilogram at its origin, and folds in each riding child as a
// running weighted mean. An arm with one hand at offset p ends at mass 2 with its centre at p / 2;
// a part with no riders stays at mass 1 and centre 0.
Carried CarriedBy(const EnemyPartSlot& bodySlot) {
  Carried carried{1, glm::vec3(0)};
  for (const EnemyPartSlot& slot : EnemyRig()) {
    // The part is tested before it is dereferenced, since a rig slot may be a bare joint without
    // one. Only direct children count.
    if (slot.parent != bodySlot.name || !slot.part || !RidesOnLimb(*slot.part)) continue;
    carried.centre = (carried.centre * carried.mass + slot.localPosition) / (carried.mass + 1);
    carried.mass += 1;
  }
  return carried;
}

MaterialPtr BodyMaterial(const std::string& name, render::Color colour) {
  MaterialPtr material = render::Material::Create(name, colour);
  material->SetBlendColor(kDeadLook);
  // At 0 the living colour shows in full; the grey is set beforehand so that raising this one
  // value is enough to fade the body.
  material->SetFloat("_Blend", 0);
  return material;
}

struct Palette {
  MaterialPtr base;
  MaterialPtr burnt;
  // Indexed by background in the order that Dress reads: 0 white, 1 blue, 2 green, 3 purple, 4
  // yellow. Reordering the lists in one place without the other gives enemies the colours of the
  // wrong theme.
  std::array<std::vector<MaterialPtr>, 5> byBackground;
  std::array<MaterialPtr, 9> custom;
};

// The colours by name; the names choose the hats (see MaterialBlender::UpdateColor).
Palette MakePalette() {
  auto c = [](const char* name, render::Color colour) { return BodyMaterial(name, colour); };
  const MaterialPtr yellow = c("Character_Yellow", {1, 0.83f, 0.2f, 1});
  const MaterialPtr red = c("Character_Red", {0.93f, 0.3f, 0.3f, 1});
  const MaterialPtr teal = c("Character_Teal", {0.18f, 0.7f, 0.66f, 1});
  const MaterialPtr purple = c("Character_Purple", {0.6f, 0.42f, 0.9f, 1});
  const MaterialPtr orange = c("Character_Orange", {1, 0.56f, 0.2f, 1});
  const MaterialPtr magenta = c("Character_Magenta", {0.9f, 0.3f, 0.7f, 1});
  const MaterialPtr green = c("Character_Green_Lime", {0.55f, 0.85f, 0.3f, 1});
  const MaterialPtr cyan = c("Character_Cyan", {0.3f, 0.85f, 0.95f, 1});
  const MaterialPtr blue = c("Character_Blue", {0.3f, 0.5f, 0.95f, 1});
  Palette palette;
  palette.base = c("Character_Base", {0.95f, 0.62f, 0.42f, 1});
  // Made without BodyMaterial, so no blend towards the grey dead look is set on it.
  palette.burnt = render::Material::Create("Character_Burnt", {0.16f, 0.13f, 0.12f, 1});
  // Colours that stand out on each background: White, Blue, Green, Purple, Yellow.
  palette.byBackground = {std::vector<MaterialPtr>{red, teal, purple, orange, blue},
                          std::vector<MaterialPtr>{yellow, red, orange, magenta, green},
                          std::vector<MaterialPtr>{yellow, red, purple, magenta, orange},
                          std::vector<MaterialPtr>{yellow, orange, green, cyan, red},
                          std::vector<MaterialPtr>{red, teal, purple, blue, magenta}};
  // These are the same material objects as in the lists above, not copies, and include each of the
  // nine colours once.
  palette.custom = {yellow, red, teal, purple, orange, magenta, green, cyan, blue};
  return palette;
}

// A two-second loop in which torso, head and arms rock gently about their rest pose.
anim::ClipRef IdleClip() {
  auto clip = std::make_shared<anim::AnimationClip>();
  clip->name = "Normal";
  clip->length = 2;
  clip->loop = true;
  auto sway = [](const char* path, glm::vec3 axis, float degrees) {
    anim::BoneCurve curve;
    curve.path = path;
    curve.interpolation = anim::Interpolation::kSmooth;
    for (int i = 0; i <= 4; ++i) {
      // Five keys, half a second apart, get the signs 0, 1, 0, -1, 0. With 4 degrees the torso is
      // at 0, 4, 0, -4, 0 at times 0 to 2; the equal first and last keys let the loop restart
      // without a jump.
      const float sign = i % 2 == 0 ? 0.0f : (i == 1 ? 1.0f : -1.0f);
      curve.rotation.push_back({0.5f * i, glm::angleAxis(glm::radians(degrees * sign), axis)});
    }
    return curve;
  };
  // The head turns against the torso about the same axis: at the first peak 4 - 5 leaves it
  // leaning by just -1 degree, so the face stays nearly upright. The arms get opposite signs and
  // swing in turn. The paths are made of the rig's slot names, so renaming a slot there means
  // changing them here too.
  clip->curves = {sway("hip/torso", {0, 0, 1}, 4), sway("hip/torso/head", {0, 0, 1}, -5),
                  sway("hip/torso/LeftArm", {1, 0, 0}, 8), sway("hip/torso/RightArm", {1, 0, 0}, -8)};
  return clip;
}

// Builds a still pose: each listed bone gets one key at time 0, its angles given in degrees. Bones
// not listed get no curve in the clip.
anim::ClipRef PoseClip(const char* name, float length, bool loop,
                       std::vector<std::pair<const char*, glm::vec3>> posed) {
  auto clip = std::make_shared<anim::AnimationClip>();
  clip->name = name;
  clip->length = length;
  clip->loop = loop;
  for (const auto& [path, degrees] : posed) {
    anim::BoneCurve curve;
    curve.path = path;
    curve.rotation = {{0, engine::Euler(degrees)}};
    clip->curves.push_back(curve);
  }
  return clip;
}

// Built on the first call and handed to every enemy's animator after that, so an edit to it would
// reach all of them.
anim::ControllerRef BodyController() {
  static const anim::ControllerRef controller = [] {
    auto made = std::make_shared<anim::AnimatorController>();
    made->parameters = {{"Normal", anim::ParameterType::kBool, 1},
                        {"Shock", anim::ParameterType::kBool, 0},
                        {"Freez", anim::ParameterType::kTrigger, 0}};
    // Scared: arms thrown up, head pulled back. Frozen: arms out stiff, legs apart.
    made->states = {{"Normal", IdleClip()},
                    {"Shock", PoseClip("Shock", 0, false,
                                       {{"hip/torso/LeftArm", {0, 0, -150}},
                                        {"hip/torso/RightArm", {0, 0, 150}},
                                        {"hip/torso/head", {-15, 0, 0}}})},
                    {"Freez", PoseClip("Freez", 0, false,
                                       {{"hip/torso/LeftArm", {0, 0, -80}},
                                        {"hip/torso/RightArm", {0, 0, 80}},
                                        {"hip/LeftLeg", {0, 0, -12}},
                                        {"hip/RightLeg", {0, 0, 12}}})}};
    // Shock ends on the Normal parameter being set, not on Shock being cleared, so whoever calms
    // an enemy has to set Normal and clear Shock together. No transition names Freez as its start,
    // so a frozen enemy has no way back to idling through this table.
    made->transitions = {{"", "Freez", {{"Freez", anim::ConditionMode::kIf}}, false, 1, 0.1f},
                         {"Normal", "Shock", {{"Shock", anim::ConditionMode::kIf}}, false, 1, 0.1f},
                         {"Shock", "Normal", {{"Normal", anim::ConditionMode::kIf}}, false, 1, 0.2f}};
    return anim::ControllerRef(made);
  }();
  return controller;
}

// Places the burst 1.2 above its parent's origin, about the middle of a body 2.5 high. The
// fireball's trail and the confetti switch their burst on explicitly; the enemy's death bursts are
// left as they come.
engine::GameObject& Particles(engine::GameObject& parent, const char* name, render::Color from,
                              render::Color to, int count, float speed) {
  return AddBurst(parent, name, {from, to, count, speed, 0.4f, {0.08f, 0.2f}, 0.4f}, {0, 1.2f, 0});
}

engine::Template FireBallTemplate() {
  // Mesh and material are static, so they are made once and shared by all fireballs; the lambda
  // below runs anew for each ball.
  static const std::shared_ptr<const render::Mesh> mesh = MakeSphere(0.25f, 12, 8);
  static const MaterialPtr material = [] {
    MaterialPtr made = render::Material::Create("FireBall", {1, 0.45f, 0.1f, 1});
    made->EnableKeyword("_EMISSION");
    made->SetEmissionColor({1, 0.5f, 0.1f, 1});
    return made;
  }();
  return {"FireBall", [](engine::GameObject& ball) {
            ball.SetLayer(GameLayer(layers::kPowerUp));
            ball.AddComponent<render::MeshRenderer>(mesh, material);
            ball.AddComponent<physics::RigidBody>(physics::RigidBodyDef{.mass = 1, .useGravity = true});
            // A trigger reports contact without pushing, so the ball falls through what it
            // touches. It is much wider than the drawn sphere, which makes a near miss count as a
            // touch.
            ball.AddComponent<physics::SphereCollider>(0.6f, physics::ColliderDef{.isTrigger = true});
            // The same layer that AddBehaviours gives the enemy's root; the two must change
            // together.
            ball.AddComponent<level_objects::FireBall>().enemyLayer =
                physics::LayerMask::Of(GameLayer(layers::kEnemy));
            Particles(ball, "Trail", {1, 0.8f, 0.2f, 1}, {1, 0.3f, 0, 1}, 12, 0.5f).SetActive(true);
          }};
}

engine::Template BigDeadParticle() {
  return {"BigEnemyDeadParticle", [](engine::GameObject& root) {
            Particles(root, "Confetti", {1, 0.9f, 0.3f, 1}, {0.4f, 0.8f, 1, 1}, 60, 6).SetActive(true);
          }};
}

// What the steps of building one enemy hand on to each other: the root's behaviours.
struct EnemyParts {
  // Plain references into the root's components, meant to last only while BuildEnemy runs.
  Enemy& enemy;
  MaterialBlender& blender;
  BodyTint& tint;
  Ragdoll& ragdoll;
};

EnemyParts AddBehaviours(engine::GameObject& root) {
  root.SetTag("Enemy");
  root.SetLayer(GameLayer(layers::kEnemy));
  auto& enemy = root.AddComponent<Enemy>();
  // The root's own collider is a trigger: the body parts inside it must stay free to move.
  root.AddComponent<physics::CapsuleCollider>(0.5f, kHeight, 1,
                                              physics::ColliderDef{{0, kHeight / 2, 0}, true});
  // The animator comes before the head look and the ragdoll because both are handed a reference to
  // it.
  auto& animator = root.AddComponent<anim::Animator>();
  animator.SetController(BodyController());
  // Must name the same bone as the head curves in the clips.
  animator.headBonePath = "hip/torso/head";
  auto& look = root.AddComponent<level_objects::HeadLookController>();
  look._animator = animator;
  auto& blender = root.AddComponent<MaterialBlender>();
  auto& tint = root.AddComponent<BodyTint>();
  auto& ragdoll = root.AddComponent<Ragdoll>();
  ragdoll.animator = animator;
  enemy.animator = animator;
  enemy._HeadLookController = look;
  enemy._MaterialBlender = blender;
  return {enemy, blender, tint, ragdoll};
}

// A body part's collider and body: on its own body on a joint to its parent's, or riding on the limb.
void AddPartBody(engine::GameObject& object, engine::GameObject& parent, const EnemyPartSlot& slot,
                 EnemyPart part, EnemyParts& parts) {
  object.AddComponent<physics::SphereCollider>(PartRadius(part), physics::ColliderDef{PartCentre(part)});
  auto& attached = object.AddComponent<level_objects::AttachedBody>();
  attached.isHead = part == EnemyPart::kHead;
  // Hands and feet are listed here as well, so this comes before the early return for riding
  // parts.
  parts.enemy.hideObj.emplace_back(object);
  auto* parentBody = parent.GetComponent<physics::RigidBody>();
  // Without a body on the parent there is nothing to ride on, so a hand or foot then falls through
  // and gets a body of its own.
  if (RidesOnLimb(part) && parentBody) {
    attached.body = *parentBody;
    return;
  }
  // A limb carries the weight of its hand or foot, so that it hangs and swings as the two bodies did.
  const Carried carried = CarriedBy(slot);
  // Kinematic at first, so the animator can pose the part without gravity or joints pulling at it.
  // The head takes a fixed 1.5 in place of the summed mass but still uses the computed centre.
  auto& body = object.AddComponent<physics::RigidBody>(
      physics::RigidBodyDef{.mass = part == EnemyPart::kHead ? 1.5f : carried.mass,
                            .isKinematic = true,
                            .linearDamping = 0.1f,
                            .angularDamping = 0.3f,
                            .centerOfMass = carried.centre});
  attached.body = body;
  // Riding parts have already returned, so the ragdoll's list holds each body once.
  parts.ragdoll.bodies.emplace_back(body);
  // The topmost part finds no body on the root and ends here without a joint, which leaves the
  // figure free to fall as a whole.
  if (!parentBody) return;
  physics::JointDef joint;
  joint.connectedBody = *parentBody;
  joint.angularMotion = {physics::JointMotion::kLimited, physics::JointMotion::kLimited,
                         physics::JointMotion::kLimited};
  // Each axis may bend up to 60 degrees either way from the pose in which the joint is made.
  joint.angularLow = glm::vec3(-60);
  joint.angularHigh = glm::vec3(60);
  joint.solverIterations = kRagdollJointIterations;
  object.AddComponent<physics::Joint>(joint);
}

// What the enemy and its blender need to know of one part: the eyes, hats, shield and the rest.
void WirePart(engine::GameObject& object, std::string_view name, EnemyPart part, const render::MeshPtr& mesh,
              bool haveShield, EnemyParts& parts) {
  Enemy& enemy = parts.enemy;
  MaterialBlender& blender = parts.blender;
  switch (part) {
    // Kept as the handle on the middle of the body, from which the other body parts hang.
    case EnemyPart::kHip:
      enemy.hip = object;
      break;
    case EnemyPart::kTorso:
      enemy.enemyVibrator = object.AddComponent<level_objects::RotationVibrate>();
      break;
    case EnemyPart::kEye: {
      // Left and right are told apart by the slot's name alone: whatever is not exactly "LeftEye"
      // is stored as the right eye. Dots and crosses follow the same pattern.
      auto& effect = object.AddComponent<level_objects::ScaredEyeEffect>();
      (name == "LeftEye" ? enemy.LeftEye : enemy.RightEye) = effect;
      break;
    }
    case EnemyPart::kEyeDot:
      (name == "LeftEyeDot" ? enemy.LeftEyeDot : enemy.RightEyeDot) = object;
      break;
    case EnemyPart::kEyeCross:
      (name == "LeftEyeCross" ? enemy.LeftEyeCross : enemy.RightEyeCross) = object;
      object.SetActive(false);
      break;
    case EnemyPart::kBrain:
      enemy.BrainMesh = object;
      object.SetActive(false);
      break;
    case EnemyPart::kHat:
    case EnemyPart::kJingaHat:
    case EnemyPart::kJokarHat: {
      // While worn, the hat is kinematic and its box is disabled, so it moves with the head and
      // touches nothing.
      object.AddComponent<physics::RigidBody>(physics::RigidBodyDef{.mass = 0.3f, .isKinematic = true});
      // A box around the hat: it shrinks as it flies off, and a box follows a new scale at no cost
      // where a hull of the mesh is built again each frame.
      object
          .AddComponent<physics::BoxCollider>(mesh->bounds.Size(),
                                              physics::ColliderDef{mesh->bounds.Center()})
          .SetEnabled(false);
      // All three hats are built on every enemy and start hidden; the blender holds them and shows
      // one according to the body colour's name.
      object.SetActive(false);
      (part == EnemyPart::kHat        ? blender.hat
       : part == EnemyPart::kJingaHat ? blender.jingaHat
                                      : blender.JokarHat) = object;
      break;
    }
    case EnemyPart::kShield:
      // The shield's object is still created, but hidden, and Sheild and SheildCollider are left
      // unset on the enemy.
      if (!haveShield) {
        object.SetActive(false);
        break;
      }
      // Disabled while the shield is held, when the blocker of equal size below does the stopping.
      object.AddComponent<physics::BoxCollider>(glm::vec3(0.7f, 0.9f, 0.1f)).SetEnabled(false);
      enemy.Sheild =
          object.AddComponent<physics::RigidBody>(physics::RigidBodyDef{.mass = 1, .isKinematic = true});
      {
        // A child of its own, because a layer belongs to a whole object: this way the blocker can
        // count as a wall while the shield keeps its own layer.
        engine::GameObject& blocker = AddChild(object, "SheildCollider");
        blocker.SetLayer(GameLayer(layers::kWall));
        blocker.AddComponent<physics::BoxCollider>(glm::vec3(0.7f, 0.9f, 0.1f));
        enemy.SheildCollider = blocker;
      }
      break;
    default:
      break;
  }
}

// The body, from the rig: parents before children. Returns the eyes' parent, or nullptr.
engine::GameObject* BuildBody(engine::GameObject& root, const MaterialPtr& base, bool haveShield,
                              EnemyParts& parts) {
  std::vector<std::pair<std::string_view, engine::GameObject*>> built;
  auto find = [&built](std::string_view name) -> engine::GameObject* {
    for (const auto& [n, object] : built) {
      if (n == name) return object;
    }
    return nullptr;
  };
  engine::GameObject* eyes = nullptr;
  for (const EnemyPartSlot& slot : EnemyRig()) {
    // An empty parent name means the root. A slot whose parent has not been built is skipped, and
    // so are the slots below it, which is why the rig lists parents first.
    engine::GameObject* parent = slot.parent.empty() ? &root : find(slot.parent);
    if (!parent) continue;
    engine::GameObject& object = AddChild(*parent, std::string(slot.name), slot.localPosition);
    // Recorded before the check for a part, so that bare joints can be found as parents too.
    built.emplace_back(slot.name, &object);
    if (!slot.part) {
      if (slot.name == "EyeParent") eyes = &object;
      continue;
    }
    const EnemyPart part = *slot.part;
    const render::MeshPtr mesh = SharedEnemyPart(part);
    // The torso alone is skinned, and both the blender and the tint hold its renderer apart from
    // the other parts' plain ones.
    if (part == EnemyPart::kTorso) {
      auto& skin = object.AddComponent<render::SkinnedMeshRenderer>(mesh, base);
      parts.blender.skinnedRenderer = skin;
      parts.tint.body = skin;
    } else if (IsBodyPart(part)) {
      parts.tint.parts.emplace_back(object.AddComponent<render::MeshRenderer>(mesh, base));
    } else {
      // A fresh material for this enemy, named after the slot: "LeftEye" gives "LeftEyeMaterial".
      object.AddComponent<render::MeshRenderer>(
          mesh, render::Material::Create(std::string(slot.name) + "Material"));
    }
    if (IsBodyPart(part)) AddPartBody(object, *parent, slot, part, parts);
    WirePart(object, slot.name, part, mesh, haveShield, parts);
  }
  return eyes;
}

// The eyes squeeze shut as the enemy dies; the crosses appear when they open again.
void AddBlink(engine::GameObject& eyes, Enemy& enemy) {
  enemy.EyeParent = eyes;
  eyes.AddComponent<tween::TweenAnimation>(
      tween::TweenAnimationDef{"1", false, false}, [](tween::TweenAnimation& animation) -> tween::Tween& {
        // Scaling the shared parent squeezes everything below it at once. The eyes close to a
        // tenth of their height in 0.15 seconds and reopen in 0.2, a blink of 0.35 seconds; the
        // closing ease overshoots a little past full size before it settles.
        engine::Transform& transform = animation.GetTransform();
        tween::Sequence& blink = tween::CreateSequence(animation.GetWorld());
        blink.Append(tween::ScaleY(transform, 0.1f, 0.15f).SetEase(tween::Ease::kInQuad));
        blink.Append(tween::ScaleY(transform, 1, 0.2f).SetEase(tween::Ease::kOutBack));
        return blink.SetTarget(transform);
      });
}

// The death bursts, the plain ice block and the aim-lock marker, all hidden until needed.
void AddEffects(engine::GameObject& root, Enemy& enemy) {
  enemy.NormalDeadParticle = Particles(root, "NormalDeadParticle", {1, 1, 1, 1}, {0.7f, 0.8f, 1, 1}, 30, 3);
  enemy.FireDeadParticle = Particles(root, "FireDeadParticle", {1, 0.8f, 0.2f, 1}, {1, 0.25f, 0, 1}, 40, 2);
  enemy.ElectricDeadParticle =
      Particles(root, "ElectricDeadParticle", {0.6f, 0.9f, 1, 1}, {1, 1, 0.4f, 1}, 40, 4);
  {
    // The block is 2.7 high and set at half the body's height, 1.25, so it runs from -0.1 to 2.6
    // and covers feet and head with 0.1 to spare. Mesh and material are shared by all enemies.
    static const std::shared_ptr<const render::Mesh> ice =
        MakeRoundedBox({1.3f, kHeight + 0.2f, 1.1f}, 0.15f);
    static const MaterialPtr iceMaterial = [] {
      MaterialPtr made = render::Material::Create("Ice", {0.7f, 0.9f, 1, 0.55f});
      // Needed for the alpha of 0.55 to let the enemy show through the ice.
      made->SetMode(render::RenderMode::kTransparent);
      return made;
    }();
    engine::GameObject& frozen = AddChild(root, "FrozenMesh", {0, kHeight / 2, 0});
    frozen.AddComponent<render::MeshRenderer>(ice, iceMaterial);
    frozen.SetActive(false);
    enemy.FrozenMesh = frozen;
  }
  // Sits at height 3, half a unit above the head, and as a billboard keeps facing the camera.
  engine::GameObject& aim = AddChild(root, "AimSprite", {0, kHeight + 0.5f, -0.6f});
  auto& sprite = aim.AddComponent<render::SpriteRenderer>();
  sprite.SetSprite("aim_target");
  sprite.SetColor({0.95f, 0.15f, 0.15f, 1});  // the aim-lock block's red
  sprite.SetSize({0.8f, 0.8f});
  sprite.SetBillboard(true);
  aim.SetActive(false);
  enemy.aimSprite = aim;
}

void Dress(MaterialBlender& blender, const Palette& palette) {
  blender.FireDeadMaterial = palette.burnt;
  blender.WhiteBgMaterial = palette.byBackground[0];
  blender.BlueBgMaterial = palette.byBackground[1];
  blender.GreenBgMaterial = palette.byBackground[2];
  blender.PurpleBgMaterial = palette.byBackground[3];
  blender.YellowBgMaterial = palette.byBackground[4];
  blender.CustomChangeAllMaterial = palette.custom;
}

// The authored values of the enemy and its blender come with the kinds table; the shield and the own
// body change what is built.
void BuildEnemy(engine::GameObject& root, bool haveShield, bool haveRigidBody) {
  // Made with the first enemy and kept for the rest of the process, so later enemies use the same
  // material objects.
  static const Palette palette = MakePalette();
  EnemyParts parts = AddBehaviours(root);
  // A rig without an "EyeParent" slot gives nullptr; the enemy is then built without a blink and
  // its EyeParent stays unset.
  if (engine::GameObject* eyes = BuildBody(root, palette.base, haveShield, parts))
    AddBlink(*eyes, parts.enemy);
  AddEffects(root, parts.enemy);
  Dress(parts.blender, palette);
  // A template, not an object: no ball exists until one is made from it.
  parts.enemy.FireBall = FireBallTemplate();
  // Has to come after BuildBody. With a body already on the root, AddPartBody would find it and
  // joint the topmost part to this kinematic body, and the limp figure would hang from it.
  if (haveRigidBody) root.AddComponent<physics::RigidBody>(physics::RigidBodyDef{.isKinematic = true});
  parts.enemy.bigEnemyDeadParticle = BigDeadParticle();
}

}  // namespace

void RegisterEnemyKind(LevelBuilder& builder) {
  // Takes two callbacks: the first turns an entry into a template, the second receives the built
  // object with the level objects it refers to.
  builder.Register(
      "enemy",
      [](const LevelEntry& entry) {
        const bool haveShield = entry.Bool("HaveSheild");
        const bool haveRigidBody = entry.Bool("haveRigibody");
        // The flags are captured by value, so the template does not depend on the entry staying
        // alive.
        return engine::Template{"enemy", [haveShield, haveRigidBody](engine::GameObject& root) {
                                  BuildEnemy(root, haveShield, haveRigidBody);
                                }};
      },
      [](engine::GameObject& object, const LevelEntry&, const LevelReferences& references) {
        auto* enemy = object.GetComponent<Enemy>();
        auto found = references.find("dependentObject");
        // The dependent object is optional: a missing or null reference leaves the enemy as built.
        if (!enemy || found == references.end() || !found->second) return;
        auto* body = found->second->GetComponent<physics::RigidBody>();
        // The enemy stores a rigid body rather than an object, so one is added when the dependent
        // object has none.
        if (!body) body = &found->second->AddComponent<physics::RigidBody>();
        // Held by the enemy until it dies: no collider, no fall.
        body->SetKinematic(true);
        if (auto* collider = found->second->GetComponent<physics::Collider>()) collider->SetEnabled(false);
        enemy->dependentObject = *body;
      });
}

}  // namespace lancer::content
