/*
 * Steps the registered effects in the order they were added, skipping inactive ones and giving
 * each the scaled or real frame time its settings choose.
 */
#include "platform/render/particle_simulation.h"

#include <algorithm>

#include "platform/engine/world.h"
#include "platform/render/particle_system.h"

namespace lancer::render {

void ParticleSimulation::Remove(ParticleSystem& system) {
  // The list holds plain pointers, so an effect must leave before it dies.
  auto found = std::find(systems_.begin(), systems_.end(), &system);
  if (found != systems_.end()) systems_.erase(found);
}

void ParticleSimulation::EndOfFrame() {
  const engine::Time& time = world_.GetTime();
  for (ParticleSystem* system : systems_) {
    if (!system->IsActiveAndEnabled()) continue;
    system->Simulate(system->Settings().useUnscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime());
  }
}

}  // namespace lancer::render
