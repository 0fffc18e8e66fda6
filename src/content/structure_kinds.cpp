#include "content/structure_kinds.h"

#include "content/meshes/primitives.h"
#include "content/meshes/shared_meshes.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"

namespace lancer::content {
namespace {

// Corners of the slabs, in world units: soft enough to read as toys, small enough to keep the aim honest.
constexpr float kSlabRounding = 0.12f;

// `layer` is captured as a bare pointer, so the text it points to must outlive the template.
engine::Template Surface(const LevelEntry& entry, std::shared_ptr<render::Material> material,
                         const char* layer) {
  const glm::vec3 size = entry.size;
  return {std::string(entry.Kind()), [size, material, layer](engine::GameObject& object) {
            object.SetLayer(GameLayer(layer));
            object.AddComponent<render::MeshRenderer>(SharedRoundedBox(size, kSlabRounding), material);
            // The collider takes the same size as the mesh but no rounding, so its corners stay
            // square.
            object.AddComponent<physics::BoxCollider>(size);
          }};
}

// A loose box on a dynamic body of its own: it rests on what it stands on or falls. What holds it (the
// enemy it hangs on, the breaking object it rests on) makes the body kinematic until it lets go.
engine::Template Prop(const LevelEntry& entry) {
  const glm::vec3 size = entry.size;
  return {"prop", [size](engine::GameObject& object) {
            // Made at the first prop, so levels without one create nothing more.
            static const std::shared_ptr<render::Material> look =
                render::Material::Create("Prop", {0.85f, 0.68f, 0.42f, 1});
            object.AddComponent<render::MeshRenderer>(SharedRoundedBox(size, kSlabRounding), look);
            object.AddComponent<physics::BoxCollider>(size);
            object.AddComponent<physics::RigidBody>();
          }};
}

}  // namespace

void RegisterStructureKinds(LevelBuilder& builder, std::shared_ptr<const GameAssets> assets) {
  builder.Register("spawn", [assets](const LevelEntry&) {
    return engine::Template{"spawn", [assets](engine::GameObject& object) {
                              object.AddComponent<render::MeshRenderer>(assets->box, assets->spawnMarker);
                              object.GetTransform().SetLocalScale({0.2f, 2, 0.2f});
                            }};
  });
  builder.Register("camera", [](const LevelEntry& entry) {
    const glm::vec3 scale = entry.Vec3("bgScale");
    return engine::Template{
        "camera", [scale](engine::GameObject& object) { object.GetTransform().SetLocalScale(scale); }};
  });
  builder.Register("tutorial", [](const LevelEntry& entry) {
    const glm::vec2 size{entry.size.x, entry.size.y};
    return engine::Template{"tutorial", [size](engine::GameObject& object) {
                              auto& hand = object.AddComponent<render::SpriteRenderer>();
                              hand.SetSprite("tutorial_hand");
                              hand.SetSize(size);
                              // In the play plane, so the entry's rotation turns the hand to point at
                              // something.
                              hand.SetBillboard(false);
                              object.SetActive(false);
                            }};
  });
  builder.Register("wall",
                   [assets](const LevelEntry& entry) { return Surface(entry, assets->slab, layers::kWall); });
  builder.Register("mirror", [assets](const LevelEntry& entry) {
    return Surface(entry, assets->mirror, layers::kMirror);
  });
  builder.Register(
      "metal", [assets](const LevelEntry& entry) { return Surface(entry, assets->metal, layers::kMetal); });
  builder.Register("prop", Prop);
}

}  // namespace lancer::content
