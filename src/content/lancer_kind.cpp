#include "content/lancer_kind.h"

#include "content/object_parts.h"

#include <cmath>
#include <memory>

#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "content/game_assets.h"
#include "content/meshes/shared_meshes.h"
#include "content/meshes/spear.h"
#include "lancer/arrow_face_detector.h"
#include "lancer/player_arrow_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rotation.h"
#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/world_text.h"
#include "platform/tween/ease.h"
#include "platform/tween/sequence.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_animation.h"
#include "platform/tween/tweens.h"
#include "presentation/keep_on_screen.h"

namespace lancer::content {

namespace {

using engine::GameObject;

render::LineRenderer& AimLine(GameObject& root, const char* name, float width, render::Color colour) {
  auto& line = AddChild(root, name, {0, 0, 0}).AddComponent<render::LineRenderer>();
  line.SetUseWorldSpace(true);
  line.SetWidth(width);
  line.SetMaterial(render::Material::Create(name, colour));
  return line;
}

render::ParticleSystem& Sparks(GameObject& root, const char* name, render::Color colour) {
  GameObject& object = root.GetWorld().CreateObject(name);
  auto& sparks = object.AddComponent<render::ParticleSystem>();
  sparks.SetMaterial(render::Material::Create(name, colour));
  render::ParticleSettings& settings = sparks.Settings();
  settings.playOnAwake = false;
  settings.looping = false;
  settings.duration = 0.3f;
  settings.rateOverTime = 0;
  settings.bursts = {{0, 14, 1, 0.01f}};
  settings.startLifetime = render::MinMaxFloat::Between(0.15f, 0.35f);
  settings.startSpeed = render::MinMaxFloat::Between(3, 6);
  settings.startSize = render::MinMaxFloat::Between(0.05f, 0.12f);
  settings.startColor = render::MinMaxColor::Between(colour, {1, 1, 1, 1});
  settings.shape = render::ParticleShape::kSphere;
  settings.shapeRadius = 0.05f;
  settings.simulationSpace = render::SimulationSpace::kWorld;
  return sparks;
}

render::SpriteRenderer& Quad(GameObject& parent, const char* name, glm::vec3 at, glm::vec2 size,
                             render::Color colour, int order, std::string sprite = {}) {
  auto& quad = AddChild(parent, name, at).AddComponent<render::SpriteRenderer>();
  quad.SetSprite(std::move(sprite));
  quad.SetSize(size);
  quad.SetColor(colour);
  quad.SetBillboard(true);
  quad.SetSortingOrder(order);
  return quad;
}

/// How one carried power looks around the spear: a cloud of particles along it and a halo behind it.
struct AuraLook {
  const char* name;
  render::Color core;   // the halo and the particles' main colour
  render::Color spark;  // the particles' other colour
  render::Color edge;   // what the particles fade towards
  float rate;           // particles per second
  float lifetime;       // seconds
  float speed;          // units per second, outwards
  float size;           // units
  float gravity;        // negative rises (fire), positive falls (ice)
};

// Distinct in colour and in motion, and saturated enough to read over the white and the coloured
// backgrounds alike: fire licks upward, electricity crackles in short fast sparks, the aim lock glows
// red, ice drifts down in flakes.
constexpr AuraLook kAuraLooks[] = {
    {"FireParticle",
     {1, 0.45f, 0.05f, 1},
     {1, 0.85f, 0.2f, 1},
     {0.9f, 0.1f, 0, 0},
     60,
     0.55f,
     0.8f,
     0.28f,
     -0.7f},
    {"ElectricParticle", {0.6f, 0.25f, 1, 1}, {1, 0.9f, 0.15f, 1}, {0.5f, 0.6f, 1, 0}, 90, 0.2f, 5, 0.17f, 0},
    {"AimLockParticle",
     {0.95f, 0.1f, 0.2f, 1},
     {1, 0.45f, 0.45f, 1},
     {1, 0.3f, 0.3f, 0},
     35,
     0.6f,
     0.5f,
     0.22f,
     0},
    {"IceLockParticle",
     {0.05f, 0.45f, 0.95f, 1},
     {0.55f, 0.85f, 1, 1},
     {0.2f, 0.6f, 1, 0},
     45,
     0.9f,
     0.35f,
     0.22f,
     0.25f},
};

GameObject& Aura(GameObject& root, const AuraLook& look) {
  GameObject& aura = AddChild(root, look.name, {0, 0, 0});
  auto& particles = aura.AddComponent<render::ParticleSystem>();
  particles.SetMaterial(render::Material::Create(look.name, look.core));
  render::ParticleSettings& settings = particles.Settings();
  settings.looping = true;
  settings.playOnAwake = true;
  settings.duration = 1;
  settings.rateOverTime = look.rate;
  settings.startLifetime = render::MinMaxFloat::Between(look.lifetime * 0.6f, look.lifetime);
  settings.startSpeed = render::MinMaxFloat::Between(look.speed * 0.4f, look.speed);
  settings.startSize = render::MinMaxFloat::Between(look.size * 0.6f, look.size);
  settings.startColor = render::MinMaxColor::Between(look.core, look.spark);
  settings.colorOverLifetime.keys = {{0, {1, 1, 1, 1}}, {1, look.edge}};
  settings.sizeOverLifetime.keys = {{0, 1}, {1, 0.3f}};
  settings.gravityModifier = look.gravity;
  // Around the whole spear, left behind in flight as a trail.
  settings.shape = render::ParticleShape::kSphere;
  settings.shapeRadius = 0.9f;
  settings.simulationSpace = render::SimulationSpace::kWorld;

  // A soft halo of the power's colour behind the spear, pulsing gently.
  render::Color halo = look.core;
  halo.a = 0.85f;
  auto& glow = Quad(aura, "Halo", {0, 0, 0.3f}, {1.3f, 2.9f}, halo, -1, "ring");
  glow.GetTransform().SetLocalScale(glm::vec3(0.92f));
  tween::Scale(glow.GetTransform(), 1.08f, 0.45f)
      .SetEase(tween::Ease::kInOutSine)
      .SetLoops(-1, tween::LoopType::kYoyo)
      .SetTarget(glow.GetTransform());
  aura.SetActive(false);
  return aura;
}

// The resting spear sways a little about its stuck end, like a spear that has just gone in: only the
// model moves, never the body, its collider or the aim's origin. The bend slides the model along its
// axis meanwhile; the sway leaves that coordinate alone.
void IdleSway(GameObject& model, lancers::ArrowFaceDetector& faces) {
  engine::Ref<engine::Transform> self = model.GetTransform();
  engine::Ref<lancers::ArrowFaceDetector> detectorRef(faces);
  model.AddComponent<tween::TweenAnimation>(
      tween::TweenAnimationDef{.id = "Idle"},
      [self, detectorRef](tween::TweenAnimation& animation) -> tween::Tween& {
        auto phase = std::make_shared<float>(0.0f);
        return tween::To(
                   animation.GetWorld(), [phase] { return *phase; },
                   [phase, self, detectorRef](float value) {
                     *phase = value;
                     engine::Transform* spear = self.Get();
                     if (!spear) return;
                     const float angle = kIdleSwayDegrees * std::sin(value);
                     const bool topStuck =
                         detectorRef && detectorRef->currentStuckFace == lancers::ArrowFace::TopIsStuck;
                     // Turning about the stuck end at local y = ±1 shifts the middle sideways.
                     const float stuckY = topStuck ? 1.0f : -1.0f;
                     const glm::vec3 at = spear->LocalPosition();
                     spear->SetLocalRotation(engine::Euler(0, 0, angle));
                     spear->SetLocalPosition({(stuckY - at.y) * std::sin(glm::radians(angle)), at.y, at.z});
                   },
                   2 * glm::pi<float>(), kIdleSwaySeconds)
            .SetEase(tween::Ease::kLinear)
            .SetLoops(-1, tween::LoopType::kRestart)
            .SetTarget(animation);
      });
}

}  // namespace

engine::Template KillSignTemplate(KillSign sign) {
  struct Look {
    render::Color face;
    const char* words;
  };
  static constexpr Look kLooks[] = {{{0.95f, 0.2f, 0.25f, 1}, "HEADSHOT!"},
                                    {{0.2f, 0.65f, 1, 1}, "DOUBLE KILL!"},
                                    {{0.3f, 0.85f, 0.3f, 1}, "TRIPLE KILL!"},
                                    {{1, 0.75f, 0.1f, 1}, "MASTER KILL!"}};
  const Look look = kLooks[static_cast<int>(sign)];
  return {std::string(kKillSignNames[static_cast<std::size_t>(sign)]), [look](GameObject& root) {
            // A dark rim around a bright face reads over the light and the coloured backgrounds alike;
            // white lettering on it says what the kill was.
            GameObject& badge = AddChild(root, "Badge", {0, 0, 0});
            Quad(badge, "Rim", {0, 0, 0}, {4.0f, 1.15f}, {0.08f, 0.08f, 0.1f, 0.95f}, 10);
            Quad(badge, "Face", {0, 0, 0}, {3.8f, 0.95f}, look.face, 11);
            root.AddComponent<presentation::KeepOnScreen>().halfWidth = 2.0f;
            auto& words = AddChild(badge, "Words", {0, 0, 0}).AddComponent<render::WorldText>();
            words.text = look.words;
            words.height = 0.5f;
            words.color = {1, 1, 1, 1};
            // Pops in, floats up a little and goes.
            engine::Transform& pop = badge.GetTransform();
            pop.SetLocalScale(glm::vec3(0.01f));
            tween::Sequence& show = tween::CreateSequence(root.GetWorld());
            show.Append(tween::Scale(pop, 1.0f, 0.25f).SetEase(tween::Ease::kOutBack));
            show.Join(tween::LocalMoveY(pop, 0.8f, 1.0f).SetEase(tween::Ease::kOutQuad));
            show.Append(tween::Scale(pop, 0.01f, 0.2f).SetEase(tween::Ease::kInBack));
            show.SetTarget(pop);
            root.GetWorld().Destroy(root, kKillSignSeconds);
          }};
}

engine::Template LancerJointTemplate() {
  return {"ConfigurableJoint", [](GameObject& root) {
            // Held by the stick point; the body part swings freely about it and cannot slide off.
            root.AddComponent<physics::RigidBody>(physics::RigidBodyDef{.isKinematic = true});
            physics::JointDef def;
            def.angularMotion = {physics::JointMotion::kFree, physics::JointMotion::kFree,
                                 physics::JointMotion::kFree};
            root.AddComponent<physics::Joint>(def);
            root.SetActive(false);
          }};
}

engine::Template DeadLancerTemplate() {
  return {"DeadLancer", [](GameObject& root) {
            // The broken spear drops out of the play plane and goes.
            root.AddComponent<render::MeshRenderer>(
                SharedSpear(), render::Material::Create("DeadSpear", {0.45f, 0.42f, 0.4f, 1}));
            root.AddComponent<physics::RigidBody>(physics::RigidBodyDef{.mass = 1, .angularDamping = 0.2f});
            root.AddComponent<physics::CapsuleCollider>(0.1f, 2.0f);
            root.GetWorld().Destroy(root, kDeadLancerSeconds);
          }};
}

engine::Template DeadLancerParticleTemplate() {
  return {"DeadLancerParticle", [](GameObject& root) {
            auto& burst = root.AddComponent<render::ParticleSystem>();
            burst.SetMaterial(render::Material::Create("DeadLancerParticle", {1, 0.35f, 0.25f, 1}));
            render::ParticleSettings& settings = burst.Settings();
            settings.playOnAwake = true;
            settings.looping = false;
            settings.duration = 0.5f;
            settings.rateOverTime = 0;
            settings.bursts = {{0, 40, 1, 0.01f}};
            settings.startLifetime = render::MinMaxFloat::Between(0.4f, 0.9f);
            settings.startSpeed = render::MinMaxFloat::Between(2, 6);
            settings.startSize = render::MinMaxFloat::Between(0.1f, 0.25f);
            settings.startColor = render::MinMaxColor::Between({1, 0.35f, 0.25f, 1}, {1, 0.9f, 0.5f, 1});
            settings.shape = render::ParticleShape::kSphere;
            settings.shapeRadius = 0.3f;
            settings.simulationSpace = render::SimulationSpace::kWorld;
            root.GetWorld().Destroy(root, kDeadLancerSeconds);
          }};
}

engine::Template LancerTemplate(std::shared_ptr<const GameAssets> assets, LancerLook look) {
  return {"PlayerArrow", [assets, look](GameObject& root) {
            root.SetTag("Player");
            root.SetLayer(GameLayer(layers::kPlayer));
            const physics::LayerMask walls = physics::LayerMask::Of(GameLayer(layers::kWall)) |
                                             physics::LayerMask::Of(GameLayer(layers::kMirror)) |
                                             physics::LayerMask::Of(GameLayer(layers::kMetal));

            physics::RigidBodyDef body;
            body.isKinematic = true;
            body.useGravity = false;  // the flight is animated, never thrown
            body.freezeRotation = true;
            root.AddComponent<physics::RigidBody>(body);
            root.AddComponent<physics::CapsuleCollider>(0.1f, 2.0f);

            GameObject& top = AddChild(root, "topFace", {0, 1, 0});
            GameObject& bottom = AddChild(root, "bottomFace", {0, -1, 0});
            auto& faces = root.AddComponent<lancers::ArrowFaceDetector>();
            faces.topFace = top.GetTransform();
            faces.bottomFace = bottom.GetTransform();
            faces.wallLayer = walls;
            faces.currentStuckFace = lancers::ArrowFace::BottomIsStuck;

            GameObject& model = AddChild(root, "Lancer", {0, 0, 0});
            // The spear below the model turns end for end so that its point leads every flight.
            auto& spear = AddChild(model, "Spear", {0, 0, 0})
                              .AddComponent<render::SkinnedMeshRenderer>(
                                  SharedSpear({.length = 2 + 2 * kSpearPastFace}),
                                  render::Material::Create("Spear", {0.98f, 0.55f, 0.18f, 1}));

            auto& lancer = root.AddComponent<lancers::PlayerArrowController>();
            lancer.wallLayer = walls;
            lancer.mirrorLayer = physics::LayerMask::Of(GameLayer(layers::kMirror));
            lancer.metalLayer = physics::LayerMask::Of(GameLayer(layers::kMetal));
            lancer.enemyLayer = physics::LayerMask::Of(GameLayer(layers::kEnemy));
            lancer.mulitplierLayer = physics::LayerMask::Of(GameLayer(layers::kMultiplier));
            lancer.UpStickPoint = AddChild(root, "UpStickPoint", {0, 0.6f, 0}).GetTransform();
            lancer.DownStickPoint = AddChild(root, "DownStickPoint", {0, -0.6f, 0}).GetTransform();
            lancer.Lancer = model.GetTransform();
            IdleSway(model, faces);
            lancer.LancerAnimTween = model.GetComponent<tween::TweenAnimation>();
            lancer.skinMesh = spear;
            // A finger dragging 200 reference pixels a second across the spear turns it at the full rate;
            // a computer lancer's own drag keeps the gentler scale its waits and swings were tuned with.
            lancer.sensitivity = look.isAIObj ? 2 : 40;
            lancer.isCloneObj = look.isCloneObj;
            lancer.isAIObj = look.isAIObj;
            // The whole path, faint: the bright visible line is drawn over it up to the first metal wall.
            lancer.aimLine = AimLine(root, "AimLine", 0.06f, {1, 1, 1, 0.55f});
            // Opaque green or red, thick enough to read over the light and the coloured backgrounds alike.
            lancer.aimLineForMetal = AimLine(root, "AimLineForMetal", 0.12f, {1, 0, 0, 1});
            lancer.mirrorHitParticle = Sparks(root, "MirrorHitParticle", {0.7f, 0.9f, 1, 1});
            lancer.mattleHitParticle = Sparks(root, "MetalHitParticle", {1, 0.85f, 0.4f, 1});
            lancer.configureableTemplate = LancerJointTemplate();
            lancer.headShotSprite = KillSignTemplate(KillSign::kHeadShot);
            lancer.doubleKillSprite = KillSignTemplate(KillSign::kDouble);
            lancer.triplerKillSprite = KillSignTemplate(KillSign::kTriple);
            lancer.masterKillSprite = KillSignTemplate(KillSign::kMaster);
            lancer.FireParticle = Aura(root, kAuraLooks[0]);
            lancer.ElectricParticle = Aura(root, kAuraLooks[1]);
            lancer.AimLockParticle = Aura(root, kAuraLooks[2]);
            lancer.IceLockParticle = Aura(root, kAuraLooks[3]);
            lancer.DeadLancerTemplate = DeadLancerTemplate();
            lancer.DeadPartic = DeadLancerParticleTemplate();
          }};
}

}  // namespace lancer::content
