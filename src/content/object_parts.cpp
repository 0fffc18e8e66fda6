/*
 * Creates child objects in their parent's world and fits some of them with a particle burst.
 * AddBurst gets its object from AddChild, copies the BurstLook into the particle settings, gives
 * the system a material named after the object and switches the object off last. The caller
 * activates it to show the burst.
 */
#include "content/object_parts.h"

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/render/particle_system.h"

namespace lancer::content {

engine::GameObject& AddChild(engine::GameObject& parent, const std::string& name, glm::vec3 at) {
  engine::GameObject& child = parent.GetWorld().CreateObject(name, &parent.GetTransform());
  child.GetTransform().SetLocalPosition(at);
  return child;
}

engine::GameObject& AddBurst(engine::GameObject& parent, const std::string& name, const BurstLook& look,
                             glm::vec3 at) {
  engine::GameObject& object = AddChild(parent, name, at);
  auto& particles = object.AddComponent<render::ParticleSystem>();
  render::ParticleSettings& settings = particles.Settings();
  settings.duration = 1;
  settings.looping = false;
  settings.shape = render::ParticleShape::kSphere;
  settings.shapeRadius = look.radius;
  settings.startLifetime = render::MinMaxFloat::Between(0.4f, 0.9f);
  // `speed` is the upper limit: a look with speed 3 starts particles at 1.5 to 3.
  settings.startSpeed = render::MinMaxFloat::Between(look.speed * 0.5f, look.speed);
  settings.startSize = render::MinMaxFloat::Between(look.size.x, look.size.y);
  settings.startColor = render::MinMaxColor::Between(look.from, look.to);
  // No steady stream, so the particles come from the burst entry alone.
  settings.rateOverTime = 0;
  settings.bursts = {{0, look.count, 1, 0.01f}};
  settings.gravityModifier = look.gravity;
  // Particles already released stay where they are in the world when the parent moves on.
  settings.simulationSpace = render::SimulationSpace::kWorld;
  particles.SetMaterial(render::Material::Create(name + "Material", {1, 1, 1, 1}));
  object.SetActive(false);
  return object;
}

}  // namespace lancer::content
