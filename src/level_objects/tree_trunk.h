#pragma once
// A tree trunk the lancer flies through: it puts out the lancer's fire, bursts and fades away.

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/template.h"
#include "platform/physics/contact_listener.h"

namespace lancer::render {
class Material;
}

namespace lancer::level_objects {

/// On the trunk, next to its mesh renderer and trigger collider. Reacts once. Main thread only.
class TreeTrunk : public engine::Component, public physics::ContactListener {
 public:
  /// Set before the reaction runs.
  bool hasExploded = false;
  /// Seconds of game time.
  float fadeDuration = 1;
  /// Fade to transparent (true) or to opaque (false).
  bool fadeOut = true;
  /// The trunk's own material instance, taken at start; none without a mesh renderer.
  std::shared_ptr<render::Material> mat;
  /// Burst created at the trunk.
  engine::Template Particle;
  /// Second effect, a child of the trunk; shown and detached.
  engine::Ref<engine::GameObject> ExtraParticle;

  /// Animates the alpha of mat linearly to 0 (fadeOut) or 1 over fadeDuration; nothing without mat.
  void FadeMaterial();

  void OnTriggerEnter(physics::Collider& other) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  bool fading_ = false;
  float fadeFrom_ = 1;
  float fadeElapsed_ = 0;
};

}  // namespace lancer::level_objects
