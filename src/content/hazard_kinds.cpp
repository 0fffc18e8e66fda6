/*
 * Registers the level kinds for power blocks, breakable objects, fans, drums, trunks, saws and
 * balloons. Each kind has a factory that copies what it needs from the level entry into a
 * template, whose build later makes the looks, the colliders and the behaviour component. Kinds
 * that depend on another object also have a linking function, which looks the other object up by
 * key and fills in the Refs. A palette created once supplies the common materials, and small
 * helpers make the pieces, bursts and icons.
 */
#include "content/hazard_kinds.h"

#include "content/object_parts.h"

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "content/meshes/primitives.h"
#include "content/meshes/shared_meshes.h"
#include "level_objects/activate_destruction.h"
#include "level_objects/aim_lock.h"
#include "level_objects/balloon_controller.h"
#include "level_objects/drum_blast.h"
#include "level_objects/electric_effect.h"
#include "level_objects/enemy.h"
#include "level_objects/fan.h"
#include "level_objects/fire_effect.h"
#include "level_objects/ice_ball.h"
#include "level_objects/ice_break.h"
#include "level_objects/ice_lock.h"
#include "level_objects/object_rotation.h"
#include "level_objects/tree_trunk.h"
#include "level_objects/trigger_by_player.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"

namespace lancer::content {
namespace {

using MaterialPtr = std::shared_ptr<render::Material>;
using MeshPtr = std::shared_ptr<const render::Mesh>;
using level_objects::Enemy;

MaterialPtr Shared(const char* name, render::Color colour, bool transparent = false) {
  MaterialPtr made = render::Material::Create(name, colour);
  if (transparent) made->SetMode(render::RenderMode::kTransparent);
  return made;
}

// The hazards' own palette, shared by every copy.
struct Palette {
  MaterialPtr wood = Shared("HazardWood", {0.78f, 0.55f, 0.32f, 1});
  MaterialPtr woodDark = Shared("HazardWoodDark", {0.55f, 0.36f, 0.2f, 1});
  MaterialPtr ice = Shared("HazardIce", {0.6f, 0.85f, 1, 0.55f}, true);
  MaterialPtr drumRed = Shared("DrumRed", {0.85f, 0.12f, 0.1f, 1});
  MaterialPtr drumBand = Shared("DrumBand", {0.3f, 0.3f, 0.32f, 1});
  MaterialPtr steel = Shared("SawSteel", {0.78f, 0.8f, 0.84f, 1});
  MaterialPtr hub = Shared("SawHub", {0.25f, 0.25f, 0.28f, 1});
  MaterialPtr fanBody = Shared("FanBody", {0.35f, 0.55f, 0.75f, 1});
  MaterialPtr fanBlade = Shared("FanBlade", {0.55f, 0.6f, 0.68f, 1});
  MaterialPtr air = Shared("FanAir", {0.7f, 0.88f, 1, 0.18f}, true);
  MaterialPtr string = Shared("BalloonString", {0.95f, 0.95f, 0.95f, 1});
  // Balloons take these by index and start again after the last, so adding a colour here needs no
  // change elsewhere.
  std::vector<MaterialPtr> balloons{
      Shared("BalloonRed", {0.95f, 0.25f, 0.3f, 1}), Shared("BalloonYellow", {1, 0.85f, 0.2f, 1}),
      Shared("BalloonGreen", {0.3f, 0.85f, 0.4f, 1}), Shared("BalloonBlue", {0.3f, 0.55f, 1, 1})};
  MaterialPtr flame = Shared("IconFire", {0.95f, 0.25f, 0.05f, 1});
  MaterialPtr bolt = Shared("IconElectric", {0.2f, 0.45f, 1, 1});
  MaterialPtr sign = Shared("DrumSign", {1, 0.85f, 0.15f, 1});
  MaterialPtr aim = Shared("IconAim", {0.95f, 0.15f, 0.15f, 1});
  MaterialPtr snow = Shared("IconIce", {0.25f, 0.7f, 1, 1});
};

const Palette& Colours() {
  // Created on first use and kept until the program ends. Changing one of these materials would
  // alter every object that wears it, so anything that fades or is tinted by itself needs its own.
  static const Palette palette;
  return palette;
}

// Adds a look only. Callers that want the child to collide or move add those components to the
// object returned.
engine::GameObject& Shape(engine::GameObject& parent, const std::string& name, MeshPtr mesh,
                          MaterialPtr material, glm::vec3 at = {0, 0, 0}) {
  engine::GameObject& child = AddChild(parent, name, at);
  child.AddComponent<render::MeshRenderer>(std::move(mesh), std::move(material));
  return child;
}

// The camera looks along z, so this turns a shape within the picture.
glm::quat AboutZ(float degrees) {
  return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
}
// Cylinders are built upright along y; 90 degrees about x lays the axis along z, so the round face
// points at the camera.
glm::quat AboutX(float degrees) {
  return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0));
}

// A one-shot burst, inactive until shown.
engine::GameObject& Burst(engine::GameObject& parent, const char* name, render::Color from, render::Color to,
                          int count, float speed) {
  return AddBurst(parent, name, {from, to, count, speed, 0.3f, {0.1f, 0.25f}, 0.3f});
}

// Cubes filling `size` in a 2 × 2 × 2 grid, hidden until the break; each falls with its own body.
std::vector<engine::Ref<engine::Transform>> Pieces(engine::GameObject& root, glm::vec3 size,
                                                   const MaterialPtr& look, const char* name, bool hidden) {
  // Half the size each way makes eight equal pieces with centres a quarter of the size from the
  // middle. A size of (2, 2, 1) gives pieces of 1 × 1 × 0.5 at (±0.5, ±0.5, ±0.25).
  const glm::vec3 piece = size * 0.5f;
  // One mesh for all eight. It is drawn at 95 % of its cell and collides at 90 %, so neighbours
  // start apart instead of pushing each other away as soon as they are freed.
  MeshPtr mesh = SharedRoundedBox(piece * 0.95f, 0.05f);
  std::vector<engine::Ref<engine::Transform>> pieces;
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i choose the side on x, y and z: i = 5 is binary 101, so +x, -y, +z.
    // Counting from 0 to 7 fills every corner once.
    const glm::vec3 at{(i & 1 ? 0.25f : -0.25f) * size.x, (i & 2 ? 0.25f : -0.25f) * size.y,
                       (i & 4 ? 0.25f : -0.25f) * size.z};
    engine::GameObject& part = Shape(root, name, mesh, look, at);
    part.AddComponent<physics::BoxCollider>(piece * 0.9f);
    // Kinematic, so a piece stays in the grid and does not fall until something releases it.
    part.AddComponent<physics::RigidBody>(physics::RigidBodyDef{.mass = 0.3f, .isKinematic = true});
    if (hidden) part.SetActive(false);
    pieces.emplace_back(part.GetTransform());
  }
  return pieces;
}

engine::Ref<engine::GameObject> Found(const LevelReferences& references, std::string_view key) {
  auto found = references.find(key);
  // A key that is absent and a key with a null object both give an empty Ref, so callers need only
  // one test.
  if (found == references.end() || !found->second) return {};
  return engine::Ref<engine::GameObject>(*found->second);
}

// ---- power blocks ----

template <typename Block>
Block& PowerBlock(engine::GameObject& root, const GameAssets& assets, const char* tag, glm::vec3 size,
                  render::Color burstColour) {
  // The shared part of the four power blocks. `Block` must have a blastParticle that accepts a
  // Transform; what differs between them is set by the caller on the component returned.
  root.SetTag(tag);
  root.SetLayer(GameLayer(layers::kPowerUp));
  root.AddComponent<render::MeshRenderer>(SharedRoundedBox(size, 0.15f), assets.powersCube);
  // A trigger reports the touch without stopping what comes in, so a lancer passes through the
  // block instead of bouncing off it.
  root.AddComponent<physics::BoxCollider>(size, physics::ColliderDef{.isTrigger = true});
  Block& block = root.AddComponent<Block>();
  // The burst is a child of the block and starts inactive; the component keeps only a reference to
  // its transform.
  block.blastParticle = Burst(root, "Burst", burstColour, {1, 1, 1, 1}, 40, 4).GetTransform();
  return block;
}

void FireIcon(engine::GameObject& root, float scale) {
  const Palette& c = Colours();
  // A top radius of 0 turns the frustum into a cone, the tip of the flame. The z of -0.5 brings
  // the icon toward the camera, and it does not grow with the scale.
  Shape(root, "Flame", MakeFrustum(0.3f * scale, 0, 0.7f * scale), c.flame, {0, 0.05f * scale, -0.5f});
  Shape(root, "FlameCore", SharedSphere(0.26f * scale, 16, 10), c.flame, {0, -0.2f * scale, -0.5f});
}

void ElectricIcon(engine::GameObject& root, float scale) {
  const Palette& c = Colours();
  MeshPtr bar = MakeBox(glm::vec3(0.12f, 0.42f, 0.1f) * scale);
  // Dividing the depth by the scale cancels the multiplication after it, so only x and y grow: at
  // scale 2 the place is (0.16, 0.36, -0.5). The scale must not be 0.
  Shape(root, "Bolt", bar, c.bolt, glm::vec3(0.08f, 0.18f, -0.5f / scale) * scale)
      .GetTransform()
      .SetLocalRotation(AboutZ(-25));
  Shape(root, "Bolt", MakeBox(glm::vec3(0.36f, 0.1f, 0.1f) * scale), c.bolt, {0, 0, -0.5f});
  Shape(root, "Bolt", bar, c.bolt, glm::vec3(-0.08f, -0.18f, -0.5f / scale) * scale)
      .GetTransform()
      .SetLocalRotation(AboutZ(-25));
}

void AimIcon(engine::GameObject& root, float scale) {
  const Palette& c = Colours();
  MeshPtr bar = MakeBox(glm::vec3(0.6f, 0.07f, 0.05f) * scale);
  Shape(root, "Cross", bar, c.aim, {0, 0, -0.5f});
  // The same bar turned by a quarter completes the cross.
  Shape(root, "Cross", bar, c.aim, {0, 0, -0.5f}).GetTransform().SetLocalRotation(AboutZ(90));
  // Set 0.02 behind the bars, so the cross stays visible in front of the disc.
  Shape(root, "Ring", MakeCylinder(0.22f * scale, 0.05f, 24), c.aim, {0, 0, -0.48f})
      .GetTransform()
      .SetLocalRotation(AboutX(90));
}

void IceIcon(engine::GameObject& root, float scale) {
  const Palette& c = Colours();
  MeshPtr bar = MakeBox(glm::vec3(0.6f, 0.07f, 0.05f) * scale);
  // Each bar runs through the centre, so three bars 60 degrees apart give the six arms of a
  // snowflake.
  for (float angle : {0.0f, 60.0f, 120.0f})
    Shape(root, "Flake", bar, c.snow, {0, 0, -0.5f}).GetTransform().SetLocalRotation(AboutZ(angle));
}

engine::Template AimMarker() {
  return {"AimMarker", [](engine::GameObject& marker) {
            auto& sprite = marker.AddComponent<render::SpriteRenderer>();
            sprite.SetSprite("aim_target");
            // Uses the colour of the block's own icon, so the marker and the block that causes it
            // look related.
            sprite.SetColor(Colours().aim->GetColor());
            sprite.SetSize({0.8f, 0.8f});
            sprite.SetBillboard(true);
          }};
}

engine::Template IceBallTemplate() {
  return {"IceBall", [](engine::GameObject& ball) {
            // Made with the first ball and used by all later ones, so a new ball costs no new
            // mesh.
            static const MeshPtr mesh = MakeSphere(0.3f, 14, 10);
            ball.AddComponent<render::MeshRenderer>(mesh, Colours().ice);
            // Without gravity the ball keeps to the path it is sent on and does not drop.
            ball.AddComponent<physics::RigidBody>(physics::RigidBodyDef{.mass = 0.5f, .useGravity = false});
            // Wider than the ball that is drawn, 0.4 against 0.3, so a near miss still counts. As
            // a trigger it does not push what it meets.
            ball.AddComponent<physics::SphereCollider>(0.4f, physics::ColliderDef{.isTrigger = true});
            ball.AddComponent<level_objects::IceBall>().enemyLayer =
                physics::LayerMask::Of(GameLayer(layers::kEnemy));
          }};
}

// The templates dereference `assets` when a block is built, so it must not be null for these
// kinds.
void RegisterPowerBlocks(LevelBuilder& builder, const std::shared_ptr<const GameAssets>& assets) {
  builder.Register(
      "fire_block",
      [assets](const LevelEntry& entry) {
        // Copied because the template is built after this function has returned; it must not hold
        // a reference to the entry.
        const glm::vec3 size = entry.size;
        return engine::Template{
            "fire_block", [assets, size](engine::GameObject& root) {
              PowerBlock<level_objects::FireEffect>(root, *assets, "Fire", size, {1, 0.6f, 0.1f, 1});
              // The shorter side of the face sets the icon's scale, so it fits a long block too: a
              // 3 × 1 face gets scale 1.
              FireIcon(root, std::min(size.x, size.y));
            }};
      },
      [](engine::GameObject& object, const LevelEntry&, const LevelReferences& references) {
        // Runs on the finished object, when the other objects of the level can be looked up.
        // Without such a reference the field is set to an empty Ref.
        if (auto* block = object.GetComponent<level_objects::FireEffect>())
          block->dependentObject = Found(references, "dependentObject");
      });
  builder.Register("electric_block", [assets](const LevelEntry& entry) {
    const glm::vec3 size = entry.size;
    return engine::Template{
        "electric_block", [assets, size](engine::GameObject& root) {
          PowerBlock<level_objects::ElectricEffect>(root, *assets, "Electric", size, {1, 1, 0.4f, 1});
          ElectricIcon(root, std::min(size.x, size.y));
        }};
  });
  builder.Register("aimlock_block", [assets](const LevelEntry& entry) {
    const glm::vec3 size = entry.size;
    return engine::Template{"aimlock_block", [assets, size](engine::GameObject& root) {
                              auto& block = PowerBlock<level_objects::AimLock>(root, *assets, "AimLock", size,
                                                                               {1, 0.3f, 0.3f, 1});
                              // A template and not an object: no marker exists in the level until
                              // one is made from it.
                              block.aimSprite = AimMarker();
                              AimIcon(root, std::min(size.x, size.y));
                            }};
  });
  builder.Register("icelock_block", [assets](const LevelEntry& entry) {
    const glm::vec3 size = entry.size;
    return engine::Template{"icelock_block", [assets, size](engine::GameObject& root) {
                              auto& block = PowerBlock<level_objects::IceLock>(root, *assets, "IceLock", size,
                                                                               {0.7f, 0.9f, 1, 1});
                              // Handed over as a template as well, so balls come into being only
                              // when the block calls for them.
                              block.iceBall = IceBallTemplate();
                              IceIcon(root, std::min(size.x, size.y));
                            }};
  });
}

// ---- hazards ----

// What rests on a hazard is held still until the break.
engine::Ref<engine::GameObject> HeldDependent(const LevelReferences& references) {
  // Used by the breakable box and the fan. An empty reference is returned as it is and touches
  // nothing.
  engine::Ref<engine::GameObject> dependent = Found(references, "dependentObject");
  if (engine::GameObject* object = dependent.Get()) {
    auto* body = object->GetComponent<physics::RigidBody>();
    // An object without a body gets one here, so whatever breaks the hazard has a body to release.
    // Existing and new bodies alike are made kinematic on the next line.
    if (!body) body = &object->AddComponent<physics::RigidBody>();
    body->SetKinematic(true);
  }
  return dependent;
}

// Levels built without assets (tools, some tests) break silently.
audio::ClipRef BreakClip(const std::shared_ptr<const GameAssets>& assets, audio::ClipRef GameSounds::*clip) {
  // `clip` names a field of GameSounds, so one function serves every sound. It runs at
  // registration, and the templates then keep the clip alone and not the whole set of assets.
  return assets ? assets->sounds.*clip : nullptr;
}

void RegisterBreakables(LevelBuilder& builder, const std::shared_ptr<const GameAssets>& assets) {
  builder.Register(
      "breakable",
      [clip = BreakClip(assets, &GameSounds::WoodBreakSound)](const LevelEntry& entry) {
        const glm::vec3 size = entry.size;
        return engine::Template{"breakable", [=](engine::GameObject& root) {
                                  const Palette& c = Colours();
                                  // Counts as a wall for whatever tests layers, although it can be
                                  // broken.
                                  root.SetLayer(GameLayer(layers::kWall));
                                  auto& look = root.AddComponent<render::MeshRenderer>(
                                      SharedRoundedBox(size, 0.08f), c.wood);
                                  auto& collider = root.AddComponent<physics::BoxCollider>(size);
                                  // Planks across the face tell a crate from a wall.
                                  MeshPtr plank = MakeBox({size.x * 1.02f, size.y * 0.12f, size.z * 1.02f});
                                  for (float y : {-0.3f, 0.3f})
                                    Shape(root, "Plank", plank, c.woodDark, {0, y * size.y, 0});
                                  auto& box = root.AddComponent<level_objects::ActivateDestruction>();
                                  // The intact look and its collider are handed over separately
                                  // from the pieces, so the break can remove the first and show
                                  // the second.
                                  box.mr = engine::Ref<render::MeshRenderer>(look);
                                  box.col = engine::Ref<physics::Collider>(collider);
                                  box.Childs = Pieces(root, size, c.wood, "Piece", true);
                                  box.Clip = clip;
                                }};
      },
      [](engine::GameObject& object, const LevelEntry&, const LevelReferences& references) {
        auto* box = object.GetComponent<level_objects::ActivateDestruction>();
        // Looks for a dependent object only if the component asks for one; otherwise nothing else
        // in the level is touched or held still.
        if (box && box->haveDependentObject) box->dependentObject = HeldDependent(references);
        // The planks go with the whole look.
        if (box) {
          for (engine::Transform* child : object.GetTransform().Children()) {
            // Found by name, because the children also include the hidden pieces, which are in the
            // list already. The two planks bring it from eight entries to ten.
            if (child->GetGameObject().Name() == "Plank") box->Childs.emplace_back(*child);
          }
        }
      });

  builder.Register(
      "ice_block",
      [clip = BreakClip(assets, &GameSounds::IceBreakSound)](const LevelEntry& entry) {
        const glm::vec3 size = entry.size;
        return engine::Template{"ice_block", [=](engine::GameObject& root) {
                                  const Palette& c = Colours();
                                  root.AddComponent<render::MeshRenderer>(SharedRoundedBox(size, 0.15f),
                                                                          c.ice);
                                  root.AddComponent<physics::BoxCollider>(size);
                                  auto& block = root.AddComponent<level_objects::IceBreak>();
                                  // The shards wear the same ice material as the whole block and
                                  // stay hidden inside it until it breaks.
                                  block.Childs = Pieces(root, size, c.ice, "Shard", true);
                                  block.Clip = clip;
                                }};
      },
      [](engine::GameObject& object, const LevelEntry&, const LevelReferences& references) {
        auto* block = object.GetComponent<level_objects::IceBreak>();
        engine::Ref<engine::GameObject> enemyObject = Found(references, "FreezedEnemy");
        Enemy* enemy = enemyObject ? enemyObject->GetComponent<Enemy>() : nullptr;
        // Without an enemy to freeze, the block stays in the level as visible, solid ice.
        if (!block || !enemy) return;
        // This block becomes the enemy's ice: hidden until the enemy freezes, then shown where authored.
        block->FreezedEnemy = engine::Ref<Enemy>(*enemy);
        // Removes the enemy's own frozen look first, since the next line overwrites the Ref to it
        // and it would be left behind in the scene.
        if (engine::GameObject* plain = enemy->FrozenMesh.Get()) object.GetWorld().Destroy(*plain);
        enemy->FrozenMesh = engine::Ref<engine::GameObject>(object);
        object.SetActive(false);
      });
}

// A quick, even spin that reads as running blades.
constexpr float kFanSpinDegreesPerSecond = 540;

void RegisterFan(LevelBuilder& builder, const std::shared_ptr<const GameAssets>& assets) {
  builder.Register(
      "fan",
      [clip = BreakClip(assets, &GameSounds::FanBreakSound)](const LevelEntry& entry) {
        const glm::vec3 size = entry.size;
        return engine::Template{
            "fan", [=](engine::GameObject& root) {
              const Palette& c = Colours();
              auto& fan = root.AddComponent<level_objects::Fan>();
              // The body takes the lower 60 % of the height: for a height of 1 it is centred at
              // -0.2 and reaches from -0.5 to 0.1. The rotor at 0.2 turns clear above it.
              const glm::vec3 bodySize{size.x, size.y * 0.6f, size.z};
              engine::GameObject& body =
                  Shape(root, "FanBody", SharedRoundedBox(bodySize, 0.1f), c.fanBody, {0, -size.y * 0.2f, 0});
              // Switched off while the fan is whole, when the root's box does the blocking. The
              // blades' colliders below start the same way.
              body.AddComponent<physics::BoxCollider>(bodySize).SetEnabled(false);
              auto& blocking = root.AddComponent<physics::BoxCollider>(size);
              // A trigger 20 % larger than the solid box, so a touch is reported before the solid
              // box stops the lancer. Only the solid one is stored in fan.col.
              root.AddComponent<physics::BoxCollider>(size * 1.2f, physics::ColliderDef{.isTrigger = true});
              fan.col = engine::Ref<physics::Collider>(blocking);
              // The body comes first in the list and the two blades follow, three parts in all.
              fan.Parts.emplace_back(body);
              // Two blades on a rotor above the body, spinning until the fan breaks.
              engine::GameObject& rotor = AddChild(root, "FanRotor", {0, size.y * 0.2f, 0});
              auto& spin = rotor.AddComponent<level_objects::ObjectRotation>();
              // 540 degrees per second is one and a half turns a second.
              spin.speed = kFanSpinDegreesPerSecond;
              spin.y = true;
              // The field holds a plain component, so the fan needs no knowledge of what kind of
              // motion it stops.
              fan.rotation = engine::Ref<engine::Component>(spin);
              // For a width of 2 each blade is 0.9 long and centred at ±0.5, so the pair runs from
              // 0.05 to 0.95 on either side of the axis.
              MeshPtr bladeMesh = MakeBox({size.x * 0.45f, 0.1f, size.z * 0.25f});
              for (float side : {-1.0f, 1.0f}) {
                engine::GameObject& blade =
                    Shape(rotor, "FanBlade", bladeMesh, c.fanBlade, {side * size.x * 0.25f, 0, 0});
                // The side's sign tilts the blades by +20 and -20 degrees, opposite ways as on a
                // propeller.
                blade.GetTransform().SetLocalRotation(
                    glm::angleAxis(glm::radians(side * 20), glm::vec3(1, 0, 0)));
                blade.AddComponent<physics::BoxCollider>(glm::vec3(size.x * 0.45f, 0.05f, size.z * 0.25f))
                    .SetEnabled(false);
                fan.Parts.emplace_back(blade);
              }
              // The column is 2 high, so adding 1 to half the fan's height puts its lower end
              // exactly at the top of the fan. It widens upwards like a stream of air.
              engine::GameObject& air = Shape(root, "FanAir", MakeFrustum(size.x * 0.3f, size.x * 0.45f, 2),
                                              c.air, {0, size.y * 0.5f + 1, 0});
              fan.FanParticle = engine::Ref<engine::GameObject>(air);
              fan.Clip = clip;
            }};
      },
      [](engine::GameObject& object, const LevelEntry&, const LevelReferences& references) {
        auto* fan = object.GetComponent<level_objects::Fan>();
        if (!fan) return;
        if (fan->haveDependentObject) fan->dependentObject = HeldDependent(references);
        if (engine::GameObject* character = Found(references, "CharAnim").Get()) {
          // Takes the animator from the Enemy component. If the named object is no enemy, CharAnim
          // stays as it was.
          if (auto* enemy = character->GetComponent<Enemy>()) fan->CharAnim = enemy->animator;
        }
      });
}

void RegisterDrum(LevelBuilder& builder) {
  builder.Register("drum", [](const LevelEntry& entry) {
    const glm::vec3 size = entry.size;
    return engine::Template{
        "drum", [=](engine::GameObject& root) {
          const Palette& c = Colours();
          // Half the shorter horizontal side, so the drum stays round and within its entry: a size
          // of (1, 1.5, 1.2) gives a radius of 0.5.
          const float r = 0.5f * std::min(size.x, size.z);
          root.AddComponent<render::MeshRenderer>(MakeCylinder(r, size.y, 28), c.drumRed);
          // 4 % wider than the drum, so the bands show on its surface. The outer ones end at 0.455
          // of the height and do not reach past the rim.
          MeshPtr band = MakeCylinder(r * 1.04f, size.y * 0.07f, 28);
          for (float y : {-0.42f, 0.0f, 0.42f}) Shape(root, "DrumBand", band, c.drumBand, {0, y * size.y, 0});
          // The hazard sign: a yellow-ringed dark dot facing the camera.
          Shape(root, "DrumSign", MakeCylinder(r * 0.45f, 0.04f, 20), c.sign, {0, size.y * 0.2f, -r})
              .GetTransform()
              .SetLocalRotation(AboutX(90));
          // A square box as wide as the drum, so its corners reach beyond the round side that is
          // drawn.
          root.AddComponent<physics::BoxCollider>(glm::vec3(2 * r, size.y, 2 * r));
          auto& drum = root.AddComponent<level_objects::DrumBlast>();
          // An inactive child, ready for the blast to show; the enemy mask below limits which
          // layer the blast looks at.
          drum.blastParticles = Burst(root, "DrumBlastEffect", {1, 0.8f, 0.2f, 1}, {1, 0.2f, 0, 1}, 80, 8);
          drum.enemyLayer = physics::LayerMask::Of(GameLayer(layers::kEnemy));
        }};
  });
}

void RegisterTrunk(LevelBuilder& builder) {
  builder.Register("tree_trunk", [](const LevelEntry& entry) {
    const glm::vec3 size = entry.size;
    return engine::Template{
        "tree_trunk", [=](engine::GameObject& root) {
          const Palette& c = Colours();
          // A layer of its own, so physics queries can tell trunks from walls.
          root.SetLayer(GameLayer(layers::kTreeTrunk));
          const float r = 0.5f * std::min(size.x, size.z);
          // Its own material: the fade must not touch the other trunks.
          root.AddComponent<render::MeshRenderer>(MakeCylinder(r, size.y, 20, 4),
                                                  Shared("TreeTrunk", {0.5f, 0.33f, 0.18f, 1}, true));
          // Centred on the top face, so half of its 0.02 thickness shows as a lighter cut surface.
          Shape(root, "TrunkRing", MakeCylinder(r * 0.7f, 0.02f, 20), c.wood, {0, size.y * 0.5f, 0});
          // A trigger, so the trunk notices what hits it without stopping it.
          root.AddComponent<physics::BoxCollider>(glm::vec3(2 * r, size.y, 2 * r),
                                                  physics::ColliderDef{.isTrigger = true});
          auto& trunk = root.AddComponent<level_objects::TreeTrunk>();
          // A template, so the splinters are an object apart from the trunk and do not fade or
          // vanish with it. Burst makes its object inactive, hence the SetActive(true): the
          // splinters fly as soon as the template is built.
          trunk.Particle = engine::Template{"TrunkBurst", [](engine::GameObject& burst) {
                                              Burst(burst, "Splinters", {0.8f, 0.55f, 0.3f, 1},
                                                    {0.45f, 0.3f, 0.15f, 1}, 40, 5)
                                                  .SetActive(true);
                                            }};
          // Unlike the splinters this is a child of the trunk, made now and left inactive until it
          // is wanted.
          trunk.ExtraParticle =
              Burst(root, "TrunkSteam", {0.9f, 0.9f, 0.9f, 1}, {0.6f, 0.6f, 0.6f, 1}, 30, 2);
        }};
  });
}

void RegisterSaw(LevelBuilder& builder) {
  builder.Register("saw", [](const LevelEntry& entry) {
    const glm::vec3 size = entry.size;
    return engine::Template{
        "saw", [=](engine::GameObject& root) {
          const Palette& c = Colours();
          // The disc stands in the picture plane, so the radius comes from x and y while z gives
          // its thickness.
          const float r = 0.5f * std::min(size.x, size.y);
          // A disc facing the camera, with teeth round its rim and a dark hub.
          engine::GameObject& blade = Shape(root, "SawBlade", MakeCylinder(r * 0.85f, size.z, 32), c.steel);
          // Lays the upright cylinder on its side so that the round face is seen. The hub gets the
          // same turn.
          blade.GetTransform().SetLocalRotation(AboutX(90));
          MeshPtr tooth = MakeFrustum(r * 0.12f, 0, r * 0.3f, 4);
          for (int i = 0; i < 12; ++i) {
            // Twelve teeth at 30 degrees go round exactly once; changing the count means changing
            // the step.
            const float angle = 30.0f * i;
            const float a = glm::radians(angle);
            // Sine on x and cosine on y put tooth 0 at the top and go on toward +x. Turning by the
            // negative angle keeps the tips outward: tooth 3, at 90 degrees, sits at (0.92 r, 0)
            // and points along +x.
            Shape(root, "SawTooth", tooth, c.steel, {std::sin(a) * r * 0.92f, std::cos(a) * r * 0.92f, 0})
                .GetTransform()
                .SetLocalRotation(AboutZ(-angle));
          }
          // Thicker than the blade by 60 %, so it stands out on both faces.
          Shape(root, "SawHub", MakeCylinder(r * 0.25f, size.z * 1.6f, 16), c.hub)
              .GetTransform()
              .SetLocalRotation(AboutX(90));
          // Kinematic, so hits do not move the saw.
          root.AddComponent<physics::RigidBody>(physics::RigidBodyDef{.isKinematic = true});
          root.AddComponent<physics::SphereCollider>(r * 0.9f);
          // The trigger reaches out to r and the solid sphere only to 0.9 r, so contact is
          // reported before anything is stopped. The drawn tips go a little further, to about 1.07
          // r.
          root.AddComponent<physics::SphereCollider>(r, physics::ColliderDef{.isTrigger = true});
          root.AddComponent<level_objects::TriggerByPlayer>().enemyLayer =
              physics::LayerMask::Of(GameLayer(layers::kEnemy));
        }};
  });
}

void RegisterBalloons(LevelBuilder& builder) {
  builder.Register(
      "balloon",
      [](const LevelEntry& entry) {
        const glm::vec3 size = entry.size;
        // Read here, while the entry is at hand; the build uses the copy. A count of 0 gives the
        // component without any balloons.
        const int count = entry.Int("balloons");
        return engine::Template{
            "balloon", [=](engine::GameObject& root) {
              const Palette& c = Colours();
              auto& balloons = root.AddComponent<level_objects::BalloonController>();
              const float r = 0.3f * std::min(size.x, size.y);
              // One sphere and one thread mesh serve every balloon of the bunch.
              MeshPtr ball = SharedSphere(r, 20, 14);
              MeshPtr thread = MakeCylinder(0.015f, size.y * 0.5f, 6);
              for (int i = 0; i < count; ++i) {
                // Spreads the balloons evenly over 80 % of the width: three on a width of 2 stand
                // at -0.8, 0 and 0.8. A single one goes in the middle, which also avoids dividing
                // by zero.
                const float x = count > 1 ? (i / float(count - 1) - 0.5f) * size.x * 0.8f : 0;
                engine::GameObject& balloon = Shape(root, "Balloon", ball, c.balloons[i % c.balloons.size()],
                                                    {x, size.y * 0.5f - r, 0});
                // Stretched by a fifth to look less like a ball. The string is a child, so it is
                // stretched as well.
                balloon.GetTransform().SetLocalScale({1, 1.2f, 1});
                // The thread is half the size's height long, so a quarter of it below -r puts its
                // upper end at the bottom of the balloon.
                Shape(balloon, "String", thread, c.string, {0, -r - size.y * 0.25f, 0});
                // Held in place until let go. With no gravity they will not drop then, and the
                // damping slows whatever push they are given.
                balloons.childRb.emplace_back(balloon.AddComponent<physics::RigidBody>(physics::RigidBodyDef{
                    .mass = 0.1f, .isKinematic = true, .useGravity = false, .linearDamping = 0.3f}));
              }
            }};
      },
      [](engine::GameObject& object, const LevelEntry&, const LevelReferences& references) {
        auto* balloons = object.GetComponent<level_objects::BalloonController>();
        engine::Ref<engine::GameObject> carried = Found(references, "enemy");
        Enemy* enemy = carried ? carried->GetComponent<Enemy>() : nullptr;
        // A bunch without an enemy to carry is left as it is, hanging in the level.
        if (!balloons || !enemy) return;
        // The link is made from the enemy to the balloons and not back; the enemy keeps it as a
        // plain component.
        enemy->_balloonController = engine::Ref<engine::Component>(*balloons);
        // The enemy lets its balloons go in the hanging-object step of its death.
        enemy->isDependentObject = true;
      });
}

}  // namespace

// The order does not matter, since each call registers its own kinds. The last four take no
// assets: their looks come from the palette or are made on the spot, and they are given no sound
// clip.
void RegisterHazardKinds(LevelBuilder& builder, std::shared_ptr<const GameAssets> assets) {
  RegisterPowerBlocks(builder, assets);
  RegisterBreakables(builder, assets);
  RegisterFan(builder, assets);
  RegisterDrum(builder);
  RegisterTrunk(builder);
  RegisterSaw(builder);
  RegisterBalloons(builder);
}

}  // namespace lancer::content
