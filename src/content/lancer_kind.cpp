#include "content/lancer_kind.h"

#include "content/game_assets.h"
#include "content/meshes/spear.h"
#include "lancer/arrow_face_detector.h"
#include "lancer/player_arrow_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace lancer::content {

namespace {

using engine::GameObject;

GameObject& Child(GameObject& parent, const char* name, glm::vec3 localPosition) {
  GameObject& child = parent.GetWorld().CreateObject(name, &parent.GetTransform());
  child.GetTransform().SetLocalPosition(localPosition);
  return child;
}

render::LineRenderer& AimLine(GameObject& root, const char* name, float width, render::Color colour) {
  auto& line = Child(root, name, {0, 0, 0}).AddComponent<render::LineRenderer>();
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

}  // namespace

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

            GameObject& top = Child(root, "topFace", {0, 1, 0});
            GameObject& bottom = Child(root, "bottomFace", {0, -1, 0});
            auto& faces = root.AddComponent<lancers::ArrowFaceDetector>();
            faces.topFace = top.GetTransform();
            faces.bottomFace = bottom.GetTransform();
            faces.wallLayer = walls;
            faces.currentStuckFace = lancers::ArrowFace::BottomIsStuck;

            GameObject& model = Child(root, "Lancer", {0, 0, 0});
            auto& spear = model.AddComponent<render::SkinnedMeshRenderer>(
                MakeSpear(), render::Material::Create("Spear", {0.98f, 0.55f, 0.18f, 1}));

            auto& lancer = root.AddComponent<lancers::PlayerArrowController>();
            lancer.wallLayer = walls;
            lancer.mirrorLayer = physics::LayerMask::Of(GameLayer(layers::kMirror));
            lancer.metalLayer = physics::LayerMask::Of(GameLayer(layers::kMetal));
            lancer.enemyLayer = physics::LayerMask::Of(GameLayer(layers::kEnemy));
            lancer.mulitplierLayer = physics::LayerMask::Of(GameLayer(layers::kMultiplier));
            lancer.UpStickPoint = Child(root, "UpStickPoint", {0, 0.6f, 0}).GetTransform();
            lancer.DownStickPoint = Child(root, "DownStickPoint", {0, -0.6f, 0}).GetTransform();
            lancer.Lancer = model.GetTransform();
            lancer.skinMesh = spear;
            lancer.sensitivity = 2;
            lancer.isCloneObj = look.isCloneObj;
            lancer.isAIObj = look.isAIObj;
            // The whole path, faint: the bright visible line is drawn over it up to the first metal wall.
            lancer.aimLine = AimLine(root, "AimLine", 0.06f, {1, 1, 1, 0.55f});
            // Opaque green or red, thick enough to read over the light and the coloured backgrounds alike.
            lancer.aimLineForMetal = AimLine(root, "AimLineForMetal", 0.12f, {1, 0, 0, 1});
            lancer.mirrorHitParticle = Sparks(root, "MirrorHitParticle", {0.7f, 0.9f, 1, 1});
            lancer.mattleHitParticle = Sparks(root, "MetalHitParticle", {1, 0.85f, 0.4f, 1});
            (void)assets;
          }};
}

}  // namespace lancer::content
