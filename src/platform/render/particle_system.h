#pragma once
// CPU particle effects: the death bursts, fire and electric auras, hit sparks and the level-complete
// celebration. Particles live in a structure of arrays so one step is a few tight loops.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/render/material.h"

namespace lancer::render {

/// A constant (min == max) or a value drawn uniformly between two.
struct MinMaxFloat {
  float min = 0;
  float max = 0;

  static MinMaxFloat Constant(float value) { return {value, value}; }
  static MinMaxFloat Between(float a, float b) { return {a, b}; }
};

/// A constant colour (a == b) or one mixed between two by a uniform draw.
struct MinMaxColor {
  Color a{1, 1, 1, 1};
  Color b{1, 1, 1, 1};

  static MinMaxColor Constant(Color color) { return {color, color}; }
  static MinMaxColor Between(Color first, Color second) { return {first, second}; }
};

/// A piecewise-linear multiplier over a particle's life (time 0..1). Without keys it is 1 (white for
/// colours); outside the keys the nearest key holds. Keys must be sorted by time.
template <class T>
struct LifetimeKeys {
  struct Key {
    float time;
    T value;
  };
  std::vector<Key> keys;

  T Evaluate(float t) const {
    if (keys.empty()) return T(1);
    if (t <= keys.front().time) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
      if (t <= keys[i].time) {
        const float span = keys[i].time - keys[i - 1].time;
        const float f = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
        return keys[i - 1].value + (keys[i].value - keys[i - 1].value) * f;
      }
    }
    return keys.back().value;
  }
};

using ColorGradient = LifetimeKeys<Color>;
using LifetimeCurve = LifetimeKeys<float>;

/// `count` particles at `time` seconds into each cycle of the effect, repeated `cycles` times
/// `interval` seconds apart.
struct ParticleBurst {
  float time = 0;
  int count = 10;
  int cycles = 1;
  float interval = 0.01f;
};

enum class ParticleShape {
  kPoint,   // from the emitter's origin in every direction
  kSphere,  // from inside a ball of `shapeRadius`, outwards from its centre
  kCone,    // from a disc of `shapeRadius` in the local x-y plane, along +z, spreading to `shapeAngle`
};

enum class SimulationSpace {
  kLocal,  // particles move with the emitter's object
  kWorld,  // particles stay where they were emitted
};

/// What an effect does; authored with the effect and read at each step, so changes apply at once.
struct ParticleSettings {
  /// Seconds of one cycle; emission stops after it unless `looping`.
  float duration = 5;
  bool looping = true;
  /// Starts playing each time the component becomes live.
  bool playOnAwake = true;
  /// Steps on real time, unaffected by the time scale.
  bool useUnscaledTime = false;
  /// Particles beyond this many are not emitted.
  int maxParticles = 1000;
  SimulationSpace simulationSpace = SimulationSpace::kLocal;

  MinMaxFloat startLifetime = MinMaxFloat::Constant(5);  // seconds
  MinMaxFloat startSpeed = MinMaxFloat::Constant(5);     // units per second
  MinMaxFloat startSize = MinMaxFloat::Constant(1);      // units
  MinMaxColor startColor;
  /// Multiplies a gravity of 9.81 units/s² down the world's y axis.
  float gravityModifier = 0;

  /// Particles per second while emitting.
  float rateOverTime = 10;
  std::vector<ParticleBurst> bursts;

  ParticleShape shape = ParticleShape::kCone;
  float shapeRadius = 1;  // units
  float shapeAngle = 25;  // degrees from +z at the disc's rim

  /// Multiplies the start colour when it has keys.
  ColorGradient colorOverLifetime;
  /// Multiplies the start size when it has keys.
  LifetimeCurve sizeOverLifetime;
};

/// The live particles, one array per attribute, `count` entries each. Positions and velocities are in
/// the simulation space.
struct ParticleBuffer {
  std::vector<float> positionX, positionY, positionZ;
  std::vector<float> velocityX, velocityY, velocityZ;
  std::vector<float> age, lifetime;
  std::vector<float> startSize, size;
  std::vector<Color> startColor, color;
  std::size_t count = 0;
};

/// One effect on an object. Stepped by the world's ParticleSimulation at the end of each frame while
/// live; deactivating the object stops and clears it. Randomness comes from the effect's own seed, so a
/// run repeats exactly. Main thread only.
class ParticleSystem final : public engine::Component {
 public:
  ParticleSettings& Settings() { return settings_; }
  const ParticleSettings& Settings() const { return settings_; }

  /// Material the particles are drawn with (shared); null draws plain colour.
  const std::shared_ptr<Material>& GetMaterial() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

  /// Starts a cycle unless already playing; particles left from a stop live on. `withChildren` also
  /// plays every effect on the object's descendants.
  void Play(bool withChildren = true);
  /// Stops emitting; `clear` also removes the live particles, else they finish their lives.
  void Stop(bool withChildren = true, bool clear = false);
  /// Removes every live particle; playing goes on.
  void Clear(bool withChildren = true);
  /// Emits `count` particles at once (within the maximum), playing or not.
  void Emit(int count);
  /// Advances by `seconds` (the simulation's own step; ParticleSimulation calls it each frame).
  void Simulate(float seconds);

  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const { return emitting_; }
  /// Playing or with particles left.
  bool IsAlive() const { return playing_ || particles_.count > 0; }
  std::size_t ParticleCount() const { return particles_.count; }
  /// Seconds into the current cycle.
  float Time() const { return time_; }
  const ParticleBuffer& Particles() const { return particles_; }

  /// Seed of the effect's random source; set it to replay a sequence. An effect that was given none
  /// gets the next seed of its world's ParticleSimulation when it wakes.
  std::uint32_t Seed() const { return seed_; }
  void SetSeed(std::uint32_t seed);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  template <class F>
  void ForEachInTree(bool withChildren, F&& f);
  void Age(float seconds);
  void Integrate(float seconds);
  void ApplyOverLifetime();
  void RunEmission(float seconds);
  void EmitBurstsBetween(float from, float to);
  void Kill(std::size_t index);
  /// Every per-particle float array, for the operations that treat them alike.
  std::array<std::vector<float>*, 10> FloatArrays();
  void Reserve(std::size_t capacity);
  float Uniform();  // [0, 1)
  float Draw(const MinMaxFloat& value) { return value.min + (value.max - value.min) * Uniform(); }
  glm::vec3 RandomDirection();

  ParticleSettings settings_;
  std::shared_ptr<Material> material_;
  ParticleBuffer particles_;
  bool playing_ = false;
  bool emitting_ = false;
  float time_ = 0;
  float rateCarry_ = 0;
  std::uint32_t seed_ = 0;
  bool seeded_ = false;
  std::uint64_t rng_ = 0x9E3779B97F4A7C15ull;  // usable before a seed is set
};

}  // namespace lancer::render
