/*
 * Turns level entries into templates for small decorative and interactive objects, and routes
 * level events to operations on them. Registration makes one set of looks, and the factories that
 * draw something share its ownership and pass it on to their templates. A factory copies what it
 * needs out of its entry; the template's function then adds the components when an object is
 * built. Kinds that point at other objects have a further function that fills in those references.
 * An event ends in CallAmbientOperation, which picks a component by the operation's name.
 */
#include "content/ambient_kinds.h"

#include "content/object_parts.h"

#include <memory>

#include "content/game_assets.h"
#include "content/meshes/primitives.h"
#include "content/meshes/shared_meshes.h"
#include "level_objects/auto_disable_or_destroy.h"
#include "level_objects/bubble_fast.h"
#include "level_objects/bubble_fast_big.h"
#include "level_objects/change_rotation.h"
#include "level_objects/emission_blinker.h"
#include "level_objects/level_event.h"
#include "level_objects/mesh_material_changer.h"
#include "level_objects/object_rotation.h"
#include "level_objects/play_on_step_sound.h"
#include "level_objects/scale_and_lift.h"
#include "level_objects/scroll_material_offset.h"
#include "level_objects/scroll_shader_offset.h"
#include "level_objects/spring_anim.h"
#include "level_objects/sprite_color_changer.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rotation.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"

namespace lancer::content {
namespace {

using engine::GameObject;
using render::Material;
using render::MeshPtr;

// A change made directly to one of these materials shows on every object still wearing it. Holders
// get the set as const, but that covers only the pointers: the materials behind them can still be
// changed.
struct AmbientLooks {
  std::shared_ptr<Material> lamp = Material::Create("AmbientLamp", {0.55f, 0.45f, 0.2f, 1});
  std::shared_ptr<Material> bubble = Material::Create("AmbientBubble", {0.45f, 0.8f, 1, 0.55f});
  std::shared_ptr<Material> spinner = Material::Create("AmbientSpinner", {0.95f, 0.45f, 0.2f, 1});
  std::shared_ptr<Material> springCoil = Material::Create("AmbientSpring", {0.3f, 0.85f, 0.45f, 1});
  std::shared_ptr<Material> springBaseWhite = Material::Create("SpringBaseWhite", {0.55f, 0.58f, 0.62f, 1});
  std::shared_ptr<Material> springBaseBlue = Material::Create("SpringBaseBlue", {0.2f, 0.4f, 0.85f, 1});
  std::shared_ptr<Material> conveyor = Material::Create("AmbientConveyor", {0.85f, 0.85f, 0.3f, 1});
  std::shared_ptr<Material> sign = Material::Create("AmbientSign", {0.85f, 0.3f, 0.7f, 1});
  std::shared_ptr<Material> fading = Material::Create("AmbientFading", {0.6f, 0.4f, 0.95f, 0.7f});
  std::shared_ptr<Material> speaker = Material::Create("AmbientSpeaker", {0.25f, 0.3f, 0.4f, 1});
  MeshPtr lampMesh = MakeSphere(0.35f);
  MeshPtr bubbleMesh = MakeSphere(0.5f);
  MeshPtr springMesh = MakeCylinder(0.22f, 1);
  MeshPtr springPadMesh = MakeCylinder(0.45f, 0.12f);
  MeshPtr springBaseMesh = MakeCylinder(0.5f, 0.15f);
  MeshPtr signMesh = MakeFrustum(0.4f, 0, 1);
  MeshPtr speakerMesh = MakeFrustum(0.15f, 0.4f, 0.5f);

  AmbientLooks() {
    lamp->SetEmissionColor({1, 0.85f, 0.3f, 1});
    for (const auto& clear : {bubble, fading}) clear->SetMode(render::RenderMode::kTransparent);
    conveyor->SetTexture(Material::kMainTex, "stripes");
    conveyor->SetTextureScale(Material::kMainTex, {1.5f, 0.25f});
  }
};

// Serves both bubble kinds; `big` chooses only the pulsing component. Just x of the entry's size
// counts, as the diameter: the mesh has radius 0.5, so a scale of 3 gives a bubble 3 across.
engine::Template Bubble(const LevelEntry& entry, std::shared_ptr<const AmbientLooks> looks, bool big) {
  const float diameter = entry.size.x;
  return {std::string(entry.Kind()), [looks, diameter, big](GameObject& object) {
            GameObject& ball = AddChild(object, "Bubble");
            ball.AddComponent<render::MeshRenderer>(looks->bubbleMesh, looks->bubble);
            ball.GetTransform().SetLocalScale(glm::vec3(diameter));
            // The pulse resets the object's own scale, so the size lives on the child.
            if (big) {
              object.AddComponent<level_objects::BubbleFastBig>();
            } else {
              object.AddComponent<level_objects::BubbleFast>();
            }
          }};
}

}  // namespace

namespace {

// The operations a level's events and scenarios may call, on the target or the first of its children
// that has them.
template <class T>
T* Operand(GameObject& target) {
  // The search includes the target itself. Of several matches only the first one found is
  // operated; null means there is none.
  const std::vector<T*> found = target.GetComponentsInChildren<T>(true);
  return found.empty() ? nullptr : found.front();
}

}  // namespace

// Names are matched exactly, case included. Each branch looks up the one component type that
// offers the operation; only `changeSpeed` uses `argument`. An unknown name gives false just as a
// missing component does, so the caller can't tell the two apart. A new operation needs a branch
// here and its name among the `call` names of the event kind's row.
bool CallAmbientOperation(GameObject& target, std::string_view call, float argument) {
  if (call == "PlayAnim" || call == "PlaySpring") {
    auto* spring = Operand<level_objects::springAnim>(target);
    if (!spring) return false;
    call == "PlayAnim" ? spring->PlayAnim() : spring->PlaySpring();
    return true;
  }
  if (call == "changeSpeed") {
    auto* spinner = Operand<level_objects::ObjectRotation>(target);
    if (spinner) spinner->changeSpeed(argument);
    return spinner != nullptr;
  }
  if (call == "ChangeRotationFunc") {
    auto* flip = Operand<level_objects::ChangeRotation>(target);
    if (flip) flip->ChangeRotationFunc();
    return flip != nullptr;
  }
  if (call == "HandleAction") {
    auto* vanish = Operand<level_objects::AutoDisableOrDestroy>(target);
    if (vanish) vanish->HandleAction();
    return vanish != nullptr;
  }
  if (call == "PlaySound") {
    auto* step = Operand<level_objects::PlayOnStepSound>(target);
    if (step) step->PlaySound();
    return step != nullptr;
  }
  return false;
}

namespace {

// The first function makes the event from the entry alone; the second ties it to its two objects,
// which it can get only from the references. The object has nothing to draw: it holds the
// operation's name and the function that runs it.
void RegisterEvent(LevelBuilder& builder) {
  builder.Register(
      "event",
      [](const LevelEntry& entry) {
        // The entry holds an index into the names listed in its kind's row: with names {A, B} the
        // value 1 gives B. The row must have a `call` field and the index must lie within its
        // names. The text is copied because the template keeps it after this function returns.
        const std::string call(entry.row->Find("call")->names[static_cast<std::size_t>(entry.Int("call"))]);
        const std::string id = entry.id;
        return engine::Template{"event", [=](GameObject& object) {
                                  auto& event = object.AddComponent<level_objects::LevelEvent>();
                                  event.call = call;
                                  event.eventId = id;
                                  event.invoke = CallAmbientOperation;
                                }};
      },
      [](GameObject& object, const LevelEntry&, const LevelReferences& references) {
        auto* event = object.GetComponent<level_objects::LevelEvent>();
        if (!event) return;
        auto ref = [&](std::string_view key) {
          // An absent key and a null object both give an empty reference, so an event can be wired
          // with one side missing.
          auto found = references.find(key);
          return found == references.end() || !found->second ? engine::Ref<GameObject>()
                                                             : engine::Ref<GameObject>(*found->second);
        };
        event->source = ref("source");
        event->target = ref("target");
      });
}

}  // namespace

void RegisterAmbientKinds(LevelBuilder& builder, std::shared_ptr<const GameAssets> assets) {
  RegisterEvent(builder);
  // Made anew on each call, so two registrations share no materials. The lambdas capture the
  // pointer by value, which keeps the set alive after this function has returned.
  auto looks = std::make_shared<const AmbientLooks>();

  builder.Register("blinker", [looks](const LevelEntry& entry) {
    const glm::vec3 size = entry.size;
    return engine::Template{"blinker", [looks, size](GameObject& object) {
                              object.AddComponent<render::MeshRenderer>(looks->lampMesh, looks->lamp);
                              // The size scales a sphere of radius 0.35, so a size of 1 gives a
                              // lamp 0.7 across, and uneven sizes stretch it.
                              object.GetTransform().SetLocalScale(size);
                              object.AddComponent<level_objects::EmissionBlinker>();
                            }};
  });
  builder.Register("bubble", [looks](const LevelEntry& entry) { return Bubble(entry, looks, false); });
  builder.Register("bubble_big", [looks](const LevelEntry& entry) { return Bubble(entry, looks, true); });

  builder.Register("spinner", [looks](const LevelEntry& entry) {
    const float length = entry.size.x;
    return engine::Template{"spinner", [looks, length](GameObject& object) {
                              // A cross of two bars: a turn reads at a glance.
                              const MeshPtr bar = SharedRoundedBox({length, 0.25f, 0.25f}, 0.08f);
                              object.AddComponent<render::MeshRenderer>(bar, looks->spinner);
                              // The second bar is a child, so it turns with the object; the
                              // quarter turn about z lays it along y while the first runs along x.
                              // Both take their length from x of the entry's size.
                              GameObject& across = AddChild(object, "Bar");
                              across.AddComponent<render::MeshRenderer>(bar, looks->spinner);
                              across.GetTransform().SetLocalRotation(engine::Euler(0, 0, 90));
                              object.AddComponent<level_objects::ObjectRotation>();
                            }};
  });

  builder.Register("spring", [looks](const LevelEntry&) {
    return engine::Template{"spring", [looks](GameObject& object) {
                              // The object's origin is the spring's foot, so squashing its y scale keeps the
                              // foot down.
                              GameObject& coil = AddChild(object, "Coil");
                              coil.AddComponent<render::MeshRenderer>(looks->springMesh, looks->springCoil);
                              // The coil is 1 high and its centre is raised by half of that, so it
                              // spans y 0 to 1 and the pad at y 1 sits on its top.
                              coil.GetTransform().SetLocalPosition({0, 0.5f, 0});
                              GameObject& pad = AddChild(object, "Pad");
                              pad.AddComponent<render::MeshRenderer>(looks->springPadMesh, looks->springCoil);
                              pad.GetTransform().SetLocalPosition({0, 1, 0});
                              GameObject& base = AddChild(object, "Base");
                              auto& baseRenderer = base.AddComponent<render::MeshRenderer>(
                                  looks->springBaseMesh, looks->springBaseWhite);
                              // Only the base follows the theme, and it wears the white material
                              // until the changer swaps it. Coil and pad keep the spring material.
                              auto& themed = base.AddComponent<level_objects::MeshMaterialChanger>();
                              themed.meshRenderer = baseRenderer;
                              themed.BlueThemeMaterial = looks->springBaseBlue;
                              themed.WhiteThemeMaterial = looks->springBaseWhite;
                              object.AddComponent<level_objects::springAnim>();
                            }};
  });

  builder.Register("scroll_texture", [looks](const LevelEntry& entry) {
    const glm::vec3 size = entry.size;
    return engine::Template{"scroll_texture", [looks, size](GameObject& object) {
                              // The size goes into the mesh, not the scale, so each belt gets a
                              // box of its own while the material stays shared.
                              object.AddComponent<render::MeshRenderer>(MakeBox(size), looks->conveyor);
                              object.AddComponent<level_objects::ScrollMaterialOffset>();
                            }};
  });

  builder.Register(
      "scroll_shader",
      [looks](const LevelEntry& entry) {
        // Scrolling another object's surface, the entry draws nothing of its own.
        const bool ownBelt = entry.RefId("rend").empty();
        const glm::vec3 size = entry.size;
        return engine::Template{"scroll_shader", [looks, ownBelt, size](GameObject& object) {
                                  if (ownBelt)
                                    object.AddComponent<render::MeshRenderer>(MakeBox(size), looks->conveyor);
                                  object.AddComponent<level_objects::ScrollShaderOffset>();
                                }};
      },
      [](GameObject& object, const LevelEntry&, const LevelReferences& references) {
        auto* scroll = object.GetComponent<level_objects::ScrollShaderOffset>();
        const auto found = references.find("rend");
        // An entry that draws its own belt has no `rend` reference, so it leaves here with the
        // field untouched. Otherwise the first renderer of whatever type, on the named object or a
        // child, is taken; if there is none, the field also stays as it was.
        if (!scroll || found == references.end() || !found->second) return;
        if (auto* renderer = Operand<render::Renderer>(*found->second))
          scroll->rend = engine::Ref<render::Renderer>(renderer);
      });

  builder.Register("pop_up", [](const LevelEntry& entry) {
    const glm::vec2 size{entry.size.x, entry.size.y};
    return engine::Template{"pop_up", [size](GameObject& object) {
                              auto& sprite = object.AddComponent<render::SpriteRenderer>();
                              sprite.SetSprite("ring");
                              sprite.SetSize(size);
                              sprite.SetBillboard(true);
                              // The colour changer and the lift get the same renderer, so both act
                              // on the one sprite.
                              object.AddComponent<level_objects::SpriteColorChanger>().spriteRenderer =
                                  sprite;
                              object.AddComponent<level_objects::ScaleAndLift>().spriteRenderer = sprite;
                            }};
  });

  builder.Register("flip", [looks](const LevelEntry&) {
    return engine::Template{"flip", [looks](GameObject& object) {
                              // A cone lying along +x: which way it faces is plain to see.
                              GameObject& arrow = AddChild(object, "Arrow");
                              arrow.AddComponent<render::MeshRenderer>(looks->signMesh, looks->sign);
                              // The frustum narrows to 0 at its top, so it points along +y until
                              // the turn of -90 degrees about z lays it along +x. Turning the
                              // child leaves the object's own rotation unchanged.
                              arrow.GetTransform().SetLocalRotation(engine::Euler(0, 0, -90));
                              object.AddComponent<level_objects::ChangeRotation>();
                            }};
  });

  builder.Register("auto_disable", [looks](const LevelEntry& entry) {
    const glm::vec3 size = entry.size;
    return engine::Template{"auto_disable", [looks, size](GameObject& object) {
                              object.AddComponent<render::MeshRenderer>(SharedRoundedBox(size, 0.15f),
                                                                        looks->fading);
                              object.AddComponent<level_objects::AutoDisableOrDestroy>();
                            }};
  });

  builder.Register("step_sound", [looks, assets](const LevelEntry& entry) {
    // Like an event's operation, the clip is given as an index into the row's names. The view is
    // needed only while this factory runs; the template keeps the clip itself, not the entry or
    // the asset set.
    const std::string_view name =
        entry.row->Find("Soundclip")->names[static_cast<std::size_t>(entry.Int("Soundclip"))];
    audio::ClipRef clip;
    // Levels built without assets (tools, some tests) stay silent.
    if (assets) {
      for (const audio::ClipRef& sound : assets->sounds.All()) {
        // Null sounds are skipped. The search goes on after a match, so of two clips with the same
        // name the later one is taken; with no match `clip` stays empty.
        if (sound && sound->name == name) clip = sound;
      }
    }
    return engine::Template{"step_sound", [looks, clip](GameObject& object) {
                              // A horn opening upwards.
                              object.AddComponent<render::MeshRenderer>(looks->speakerMesh, looks->speaker);
                              object.AddComponent<level_objects::PlayOnStepSound>().Soundclip = clip;
                            }};
  });
}

}  // namespace lancer::content
