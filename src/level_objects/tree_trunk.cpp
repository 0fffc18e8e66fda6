/*
 * Reacts to the first launched lancer that enters the trigger, then fades the trunk's material.
 * OnTriggerEnter runs the one-time effects and ends in FadeMaterial, which only records the
 * starting alpha; Update does the fading frame by frame until it clears fading_.
 */
#include "level_objects/tree_trunk.h"

#include <algorithm>

#include "lancer/player_arrow_controller.h"
#include "level_objects/hazard_reactions.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/log/log.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace lancer::level_objects {

void TreeTrunk::Start() {
  if (auto* renderer = GetComponent<render::MeshRenderer>()) {
    mat = renderer->GetMaterial();
  } else {
    log::Error("MeshRenderer not found on object!");
  }
}

void TreeTrunk::OnTriggerEnter(physics::Collider& other) {
  if (hasExploded) return;
  lancers::PlayerArrowController* lancer = hazards::LancerOf(other);
  // A lancer not yet launched leaves the trunk unspent, so a later hit still counts.
  if (!lancer || !lancer->isLaunched) return;
  hasExploded = true;
  if (engine::GameObject* fire = lancer->FireParticle.Get()) fire->SetActive(false);
  lancer->isFireEffect = false;
  if (Particle.build) GetWorld().Instantiate(Particle, GetTransform().Position(), glm::quat(1, 0, 0, 0));
  if (engine::GameObject* extra = ExtraParticle.Get()) {
    extra->SetActive(true);
    // Detached so that the effect no longer hangs on the trunk's place in the hierarchy.
    extra->GetTransform().SetParent(nullptr, true);
  }
  FadeMaterial();
}

void TreeTrunk::FadeMaterial() {
  if (!mat) return;
  fading_ = true;
  // Starting from the present alpha means a call during a fade goes on without a jump, over a full
  // new fadeDuration.
  fadeFrom_ = mat->GetColor().a;
  fadeElapsed_ = 0;
}

void TreeTrunk::Update() {
  if (!fading_ || !mat) return;
  fadeElapsed_ += GetWorld().GetTime().DeltaTime();
  const float target = fadeOut ? 0.0f : 1.0f;
  // A duration of 0 or less finishes in one frame and avoids the division.
  const float t = fadeDuration > 0 ? std::clamp(fadeElapsed_ / fadeDuration, 0.0f, 1.0f) : 1.0f;
  render::Color color = mat->GetColor();
  // From 0.8 to 0 with a quarter of the time gone gives 0.6.
  color.a = fadeFrom_ + (target - fadeFrom_) * t;
  mat->SetColor(color);
  if (t >= 1) fading_ = false;
}

}  // namespace lancer::level_objects
