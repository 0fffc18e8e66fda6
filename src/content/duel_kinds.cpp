/*
 * Builds the three duel kinds: an opponent lancer, the trigger that belongs to it, and a gate that
 * shows its factor as a row of pips. The opponent is an ordinary lancer template with changes made
 * on top once it is built. The trigger is built unattached, and TieTrigger then links it to its
 * lancer. The materials made here come from one set shared by all of them.
 */
#include "content/duel_kinds.h"

#include <string>

#include "content/lancer_kind.h"
#include "content/meshes/primitives.h"
#include "content/meshes/shared_meshes.h"
#include "content/object_parts.h"
#include "lancer/multiplier.h"
#include "lancer/player_arrow_controller.h"
#include "lancer/pvp_ai_trigger.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/physics/collider.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/sprite_renderer.h"

namespace lancer::content {
namespace {

using engine::GameObject;
using lancers::PlayerArrowController;
using MaterialPtr = std::shared_ptr<render::Material>;

struct DuelLooks {
  MaterialPtr spear = render::Material::Create("OpponentSpear", kOpponentSpear);
  MaterialPtr frame = render::Material::Create("GateFrame", {0.2f, 0.95f, 1, 1});
  MaterialPtr fill = render::Material::Create("GateFill", {0.35f, 0.9f, 1, 0.22f});
  MaterialPtr pip = render::Material::Create("GatePip", {1, 1, 1, 1});
  MaterialPtr pipRim = render::Material::Create("GatePipRim", {0.05f, 0.3f, 0.4f, 1});

  DuelLooks() {
    frame->EnableKeyword("_EMISSION");
    frame->SetEmissionColor({0.1f, 0.6f, 0.7f, 1});
    fill->SetMode(render::RenderMode::kTransparent);
    pip->EnableKeyword("_EMISSION");
    pip->SetEmissionColor({0.6f, 0.9f, 1, 1});
  }
};

// Made on the first call and kept until the program ends, so every later registration and level
// uses the same materials.
std::shared_ptr<const DuelLooks> Looks() {
  static const auto looks = std::make_shared<const DuelLooks>();
  return looks;
}

GameObject& Shape(GameObject& parent, const std::string& name, std::shared_ptr<const render::Mesh> mesh,
                  MaterialPtr material, glm::vec3 at) {
  GameObject& child = AddChild(parent, name, at);
  child.AddComponent<render::MeshRenderer>(std::move(mesh), std::move(material));
  return child;
}

engine::Template AiLancer(const std::shared_ptr<const GameAssets>& assets) {
  const engine::Template lancer = LancerTemplate(assets, {.isAIObj = true});
  return {"AiLancer", [=](GameObject& root) {
            // The lancer must be built first, as the changes below look for its parts. Its
            // template has to put the PlayerArrowController on the root itself, because the
            // pointer is used straight away.
            lancer.build(root);
            auto* ai = root.GetComponent<PlayerArrowController>();
            if (render::SkinnedMeshRenderer* spear = ai->skinMesh.Get()) spear->SetMaterial(Looks()->spear);
            // A violet ring around the opponent, drawn behind it, that no player-side lancer wears.
            auto& ring = AddChild(root, "OpponentRing", {0, 0, 0.2f}).AddComponent<render::SpriteRenderer>();
            ring.SetSprite("ring");
            ring.SetSize({2.4f, 2.4f});
            ring.SetColor({kOpponentSpear.r, kOpponentSpear.g, kOpponentSpear.b, 0.55f});
            ring.SetBillboard(true);
            ring.SetSortingOrder(-1);
            // Switched on by the level a moment after it starts.
            root.SetActive(false);
          }};
}

engine::Template DuelTrigger(const LevelEntry& entry) {
  const glm::vec3 size = entry.size;
  return {"PvpAiTrigger", [=](GameObject& root) {
            root.AddComponent<physics::BoxCollider>(size, physics::ColliderDef{.isTrigger = true});
            root.AddComponent<lancers::PvpAiTrigger>();
          }};
}

void TieTrigger(GameObject& object, const LevelEntry&, const LevelReferences& references) {
  auto found = references.find("ai");
  GameObject* lancer = found == references.end() ? nullptr : found->second;
  auto* trigger = object.GetComponent<lancers::PvpAiTrigger>();
  // Without a lancer or a trigger nothing changes, and the trigger stays where it was placed. A
  // lancer that has no controller still becomes the parent below.
  if (!lancer || !trigger) return;
  if (auto* ai = lancer->GetComponent<PlayerArrowController>())
    trigger->ai = engine::Ref<PlayerArrowController>(*ai);
  // Travels, sleeps and dies with its lancer.
  object.GetTransform().SetParent(&lancer->GetTransform());
}

engine::Template Gate(const LevelEntry& entry) {
  const glm::vec3 size = entry.size;
  // The pips show the factor; the gate's own copy of it comes with the other authored values.
  const int factor = entry.Int("multiplayerFactor");
  return {"Multiplier", [=](GameObject& root) {
            const std::shared_ptr<const DuelLooks> looks = Looks();
            root.SetLayer(GameLayer(layers::kMultiplier));
            // The trigger is 2 deep whatever the entry's z says, although the visible pane is only
            // 0.02 thick.
            root.AddComponent<physics::BoxCollider>(glm::vec3(size.x, size.y, 2),
                                                    physics::ColliderDef{.isTrigger = true});
            root.AddComponent<lancers::Multiplier>();

            // A lit frame around a faint pane, in front of the play plane so the lancer shows through.
            const float bar = 0.18f;
            const float z = -0.3f;
            Shape(root, "Pane", MakeBox({size.x, size.y, 0.02f}), looks->fill, {0, 0, z});
            // Each bar is longer than its side by one bar width, so the corners close: with size.x
            // 4 the top runs from -2.09 to 2.09, and the uprights, centred at -2 and 2, have their
            // outer faces at the same places.
            auto across = SharedRoundedBox({size.x + bar, bar, bar}, bar * 0.4f);
            auto upright = SharedRoundedBox({bar, size.y + bar, bar}, bar * 0.4f);
            Shape(root, "FrameTop", across, looks->frame, {0, size.y / 2, z});
            Shape(root, "FrameBottom", across, looks->frame, {0, -size.y / 2, z});
            Shape(root, "FrameLeft", upright, looks->frame, {-size.x / 2, 0, z});
            Shape(root, "FrameRight", upright, looks->frame, {size.x / 2, 0, z});
            // One pip per lancer that leaves the gate, in a row above it.
            // A dark rim keeps the white pips apart from a light background.
            auto pip = SharedSphere(0.17f, 12, 8);
            auto rim = SharedSphere(0.23f, 12, 8);
            const float step = 0.5f;
            const float above = size.y / 2 + bar + 0.35f;
            for (int i = 0; i < factor; ++i) {
              // Centres the row on the gate: a factor of 3 gives x -0.5, 0 and 0.5, a factor of 2
              // gives -0.25 and 0.25. The step of 0.5 exceeds the rim's width of 0.46, so
              // neighbours don't touch. A factor of 0 or less draws no pips.
              const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(factor - 1)) * step;
              // The pip sits 0.2 nearer the viewer than its rim; at the same depth the larger rim
              // sphere would enclose it.
              Shape(root, "Pip", pip, looks->pip, {x, above, z - 0.2f});
              Shape(root, "PipRim", rim, looks->pipRim, {x, above, z});
            }
          }};
}

}  // namespace

void RegisterDuelKinds(LevelBuilder& builder, std::shared_ptr<const GameAssets> assets) {
  builder.Register("ai_lancer", [assets](const LevelEntry&) { return AiLancer(assets); });
  // Only the trigger needs a second function, as the other two kinds take nothing from the
  // references.
  builder.Register("duel_trigger", DuelTrigger, TieTrigger);
  builder.Register("multiplier", Gate);
}

}  // namespace lancer::content
