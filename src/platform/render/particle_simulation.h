#pragma once
// Steps every live particle effect of a world once per frame, after everything that moves an emitter.

#include <cstdint>
#include <vector>

#include "platform/engine/world_system.h"

namespace lancer::engine {
class World;
}

namespace lancer::render {

class ParticleSystem;

/// One per world (World::GetSystem<ParticleSimulation>()). Effects add themselves when they wake and
/// leave when destroyed. Main thread only.
class ParticleSimulation final : public engine::WorldSystem {
 public:
  static constexpr engine::SystemOrder kStepOrder = engine::SystemOrder::kParticles;

  explicit ParticleSimulation(engine::World& world) : world_(world) {}

  void Add(ParticleSystem& system) { systems_.push_back(&system); }
  void Remove(ParticleSystem& system);
  const std::vector<ParticleSystem*>& Systems() const { return systems_; }

  /// Seeds handed to effects without one, in the order they wake: the same scene gives the same
  /// effects every run. The first seed is `baseSeed`.
  std::uint32_t NextSeed() { return baseSeed_ + nextSeed_++; }
  void SetBaseSeed(std::uint32_t seed) { baseSeed_ = seed; }

  /// Steps each live effect by its frame time (game or real).
  void EndOfFrame() override;

 private:
  engine::World& world_;
  std::vector<ParticleSystem*> systems_;
  std::uint32_t baseSeed_ = 1;
  std::uint32_t nextSeed_ = 0;
};

}  // namespace lancer::render
