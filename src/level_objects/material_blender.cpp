/*
 * Dresses an enemy and changes its look at death. UpdateColor sets the body material, picks an
 * outfit from that material's name, then applies the custom overrides. TakeInstance keeps the
 * material the body wears, and BlendTexture later animates that one, so it has to be retaken
 * whenever the colour changes after Start. Wear records the outfit's rigid body, which
 * OutFitBehaviour needs to throw the hat off.
 */
#include "level_objects/material_blender.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "level_objects/blue_theme.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/material.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/tween/transform_tweens.h"

namespace lancer::level_objects {
namespace {

constexpr std::string_view kBlendRoutine = "BlendTexture";

enum class HatChoice { kNone, kHat, kJinga, kJokar };

// Matches the whole name, including the " (Instance)" suffix; any other name, or an empty one,
// gives no hat.
HatChoice HatFor(std::string_view instanceName) {
  struct Row {
    std::string_view name;
    HatChoice hat;
  };
  static constexpr Row kRows[] = {
      {"Character_Yellow (Instance)", HatChoice::kHat}, {"Character_Red (Instance)", HatChoice::kJokar},
      {"Character_Teal (Instance)", HatChoice::kJinga}, {"Character_Purple (Instance)", HatChoice::kJokar},
      {"Character_Orange (Instance)", HatChoice::kHat}, {"Character_Magenta (Instance)", HatChoice::kJokar},
      {"Character_Blue (Instance)", HatChoice::kHat},
  };
  for (const Row& row : kRows) {
    if (row.name == instanceName) return row.hat;
  }
  return HatChoice::kNone;
}

bool ThemedLook() {
  return BlueThemeOn();
}

// Advances t by the frame's share of the duration: with 1.5 s, a 0.15 s frame adds 0.1. A duration
// of 0 or less reaches the end point in the first pass, without waiting a frame. The material is
// held by value, so it stays alive even if the blender takes another one meanwhile.
engine::Routine Blend(MaterialBlender& blender, std::shared_ptr<render::Material> material) {
  engine::World& world = blender.GetWorld();
  float t = 0;
  while (t < blender.blendEndPoint) {
    const float delta =
        blender.useUnscaledTime ? world.GetTime().UnscaledDeltaTime() : world.GetTime().DeltaTime();
    t += blender.blendDuration > 0 ? delta / blender.blendDuration : blender.blendEndPoint;
    if (material) material->SetFloat(blender.blendProperty, std::clamp(t, 0.0f, 1.0f));
    if (t >= blender.blendEndPoint) break;
    co_await engine::NextFrame();
  }
  if (material) material->SetFloat(blender.blendProperty, blender.blendEndPoint);
}

}  // namespace

void MaterialBlender::Start() {
  started_ = true;
  // The default hat is worn only outside the blue theme.
  if (!ThemedLook()) Wear(hat);
  TakeInstance();
}

void MaterialBlender::TakeInstance() {
  if (render::SkinnedMeshRenderer* body = skinnedRenderer.Get()) {
    material = body->GetMaterial();
    if (material) material->SetFloat(blendProperty, 0);
  }
}

physics::RigidBody* MaterialBlender::CurrentOutFit() const {
  return currentOutFit.Get();
}

// An empty reference changes nothing. An object without a rigid body is shown but leaves no
// current outfit, so nothing falls off at death.
void MaterialBlender::Wear(const engine::Ref<engine::GameObject>& outfit) {
  engine::GameObject* object = outfit.Get();
  if (!object) return;
  object->SetActive(true);
  currentOutFit = object->GetComponent<physics::RigidBody>();
}

void MaterialBlender::UpdateColor(MaterialPtr CurrentMaterial) {
  render::SkinnedMeshRenderer* body = skinnedRenderer.Get();
  if (!body) return;
  body->SetMaterial(std::move(CurrentMaterial));
  // Read back from the renderer, because the table lists instance names.
  const MaterialPtr& worn = body->GetMaterial();
  switch (HatFor(worn ? std::string_view(worn->Name()) : std::string_view())) {
    case HatChoice::kHat:
      Wear(hat);
      break;
    case HatChoice::kJinga:
      Wear(jingaHat);
      break;
    case HatChoice::kJokar:
      Wear(JokarHat);
      break;
    case HatChoice::kNone:
      break;
  }
  // Runs after the choice by name, so a custom outfit replaces it as the current one.
  switch (customOutFitChange) {
    case CustomOutFitChange::None:
      break;
    case CustomOutFitChange::Hat:
      Wear(hat);
      break;
    case CustomOutFitChange::JingaHat:
      Wear(jingaHat);
      break;
    case CustomOutFitChange::Jokar:
      Wear(JokarHat);
      break;
    case CustomOutFitChange::Empty:
      for (const auto* outfit : {&hat, &jingaHat, &JokarHat}) {
        if (engine::GameObject* object = outfit->Get()) object->SetActive(false);
      }
      currentOutFit.Reset();
      break;
  }
  // None is 0 and the array starts at Yellow, so Teal (3) takes entry 2. The hat was already
  // chosen from the material passed in, not from this colour.
  const int custom = static_cast<int>(customColorChange);
  if (custom > 0 && custom <= static_cast<int>(CustomChangeAllMaterial.size())) {
    body->SetMaterial(CustomChangeAllMaterial[static_cast<std::size_t>(custom - 1)]);
  }
  // Coloured after the start: the dead-look blend must act on the colour the body now wears.
  if (started_) TakeInstance();
}

void MaterialBlender::BlendTexture() {
  // Ends a running blend first, so two never write the same property; on an inactive object no new
  // one starts.
  StopAllRoutines();
  if (!GetGameObject().ActiveInHierarchy()) return;
  StartRoutine(std::string(kBlendRoutine), Blend(*this, material));
}

void MaterialBlender::ChangeTexture() {
  if (render::SkinnedMeshRenderer* body = skinnedRenderer.Get()) body->SetMaterial(FireDeadMaterial);
}

void MaterialBlender::OutFitBehaviour() {
  physics::RigidBody* outfit = currentOutFit.Get();
  if (!outfit) return;
  engine::Transform& placement = outfit->GetTransform();
  // Detached before the scale is read, so the shrink works on the parentless scale: 2 goes to 1.5.
  placement.SetParent(nullptr, true);
  tween::Scale(placement, placement.LocalScale() * 0.75f, 0.3f)
      .SetEase(tween::Ease::kOutSine)
      .SetUpdate(tween::UpdateMode::kFrame, true);
  if (auto* collider = outfit->GetComponent<physics::Collider>()) collider->SetEnabled(true);
  // Must come before the impulse, since a kinematic body ignores forces.
  outfit->SetKinematic(false);
  outfit->AddForce({0, 2, 0}, physics::ForceMode::kImpulse);
}

}  // namespace lancer::level_objects
