#pragma once
// The world's seeded random source: every random choice of the game draws from it, so a run repeats
// under the same seed on every platform and standard library.

#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace lancer::engine {

/// A PCG32 generator with its own mappings to ranges, floats and points: no std:: distribution is used,
/// since their results differ between standard libraries. Single-threaded: one per World, main thread.
class Random {
 public:
  /// The state a world starts with, so headless runs repeat without a seed being set.
  static constexpr std::uint64_t kDefaultSeed = 0;

  explicit Random(std::uint64_t seed = kDefaultSeed) { SetSeed(seed); }

  /// Restarts the sequence: the same seed gives the same draws.
  void SetSeed(std::uint64_t seed);

  /// The whole generator state, to save and restore a point of the sequence.
  struct State {
    std::uint64_t state;
    std::uint64_t increment;
    bool operator==(const State&) const = default;
  };
  State GetState() const { return {state_, increment_}; }
  void SetState(State state) {
    state_ = state.state;
    increment_ = state.increment | 1u;
  }

  /// The next raw 32 bits.
  std::uint32_t NextUInt();

  /// An integer in [min, maxExclusive), every value equally likely; `min` when the range is empty.
  int Range(int min, int maxExclusive);
  /// A float in [min, maxInclusive] (both ends reachable); also for min > max, between the two.
  float Range(float min, float maxInclusive);
  /// A float in [0, 1], both ends included.
  float Value();

  /// A point inside or on the circle of radius 1 about the origin, uniformly spread over its area.
  glm::vec2 InsideUnitCircle();
  /// A point inside or on the sphere of radius 1 about the origin, uniformly spread over its volume.
  glm::vec3 InsideUnitSphere();
  /// A point on the sphere of radius 1 (a unit direction), uniformly spread over its surface.
  glm::vec3 OnUnitSphere();

 private:
  /// A float in [-1, 1], both ends included.
  float Signed();

  std::uint64_t state_ = 0;
  std::uint64_t increment_ = 1;
};

}  // namespace lancer::engine
