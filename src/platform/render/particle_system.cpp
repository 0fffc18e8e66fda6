/*
 * Runs one particle effect: waking seeds and registers it, and each step then ages and moves the
 * existing particles, emits new ones and derives colour and size. New particles therefore begin at
 * age zero, unmoved, in the step that emits them. Live particles fill slots 0 to count - 1 of
 * parallel arrays; removal closes gaps from the end, so slot order is not stable. All randomness
 * comes from one generator, so the number and order of draws decide whether a seed replays the
 * same effect.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/render/particle_simulation.h"

namespace lancer::render {
namespace {

constexpr float kGravity = 9.81f;

}  // namespace

// ---- Control ----

template <class F>
void ParticleSystem::ForEachInTree(bool withChildren, F&& f) {
  f(*this);
  if (!withChildren) return;
  for (engine::Transform* child : GetTransform().Children()) {
    for (ParticleSystem* nested : child->GetGameObject().GetComponents<ParticleSystem>()) {
      nested->ForEachInTree(true, f);
    }
  }
}

void ParticleSystem::Play(bool withChildren) {
  ForEachInTree(withChildren, [](ParticleSystem& system) {
    // An effect that has finished emitting still counts as playing until its last particle dies,
    // so playing it again before then changes nothing.
    if (system.playing_) return;
    system.playing_ = true;
    system.emitting_ = true;
    system.time_ = 0;
    system.rateCarry_ = 0;
  });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  ForEachInTree(withChildren, [clear](ParticleSystem& system) {
    system.playing_ = false;
    system.emitting_ = false;
    // Clearing only resets the count; the arrays keep their size for reuse.
    if (clear) system.particles_.count = 0;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForEachInTree(withChildren, [](ParticleSystem& system) { system.particles_.count = 0; });
}

void ParticleSystem::SetSeed(std::uint32_t seed) {
  seed_ = seed;
  seeded_ = true;
  // splitmix64 of the seed, so nearby seeds start far apart.
  std::uint64_t z = static_cast<std::uint64_t>(seed) + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  // The lowest bit is forced on because a xorshift state of zero would stay zero forever.
  rng_ = (z ^ (z >> 31)) | 1;
}

float ParticleSystem::Uniform() {
  // xorshift64*: cheap, and good enough for looks.
  rng_ ^= rng_ >> 12;
  rng_ ^= rng_ << 25;
  rng_ ^= rng_ >> 27;
  // A float holds 24 bits exactly, so the largest result is 16777215/16777216 and 1 is never
  // returned.
  const std::uint64_t bits = (rng_ * 0x2545F4914F6CDD1Dull) >> 40;  // 24 bits
  return static_cast<float>(bits) * (1.0f / 16777216.0f);
}

glm::vec3 ParticleSystem::RandomDirection() {
  // Drawing z evenly spreads directions evenly over the sphere; drawing the polar angle evenly
  // would crowd the poles.
  const float z = Uniform() * 2 - 1;
  const float phi = Uniform() * glm::two_pi<float>();
  const float r = std::sqrt(std::max(0.0f, 1 - z * z));
  return {r * std::cos(phi), r * std::sin(phi), z};
}

// ---- Lifecycle ----

void ParticleSystem::Awake() {
  ParticleSimulation& simulation = GetWorld().GetSystem<ParticleSimulation>();
  // A seed set before waking is kept and uses up none of the simulation's seeds.
  if (!seeded_) SetSeed(simulation.NextSeed());
  simulation.Add(*this);
}

void ParticleSystem::OnEnable() {
  if (settings_.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
  Stop(false, true);
}

void ParticleSystem::OnDestroy() {
  GetWorld().GetSystem<ParticleSimulation>().Remove(*this);
}

// ---- Simulation ----

void ParticleSystem::Simulate(float seconds) {
  // Written as a negation so that NaN is rejected along with zero and negative steps.
  if (!(seconds > 0)) return;
  if (particles_.count > 0) {
    Age(seconds);
    Integrate(seconds);
  }
  if (emitting_) RunEmission(seconds);
  ApplyOverLifetime();
  // A looping effect keeps emitting, so only one whose cycle has ended gets here.
  if (playing_ && !emitting_ && particles_.count == 0) playing_ = false;
}

void ParticleSystem::Age(float seconds) {
  ParticleBuffer& p = particles_;
  for (std::size_t i = 0; i < p.count;) {
    p.age[i] += seconds;
    if (p.age[i] >= p.lifetime[i]) {
      Kill(i);  // the last particle moved into slot i; look at it next
    } else {
      ++i;
    }
  }
}

// Kill and Reserve both rely on this list, so a new float attribute must be added here. The two
// colour arrays are handled separately by each.
std::array<std::vector<float>*, 10> ParticleSystem::FloatArrays() {
  ParticleBuffer& p = particles_;
  return {&p.positionX, &p.positionY, &p.positionZ, &p.velocityX, &p.velocityY,
          &p.velocityZ, &p.age,       &p.lifetime,  &p.startSize, &p.size};
}

void ParticleSystem::Kill(std::size_t i) {
  ParticleBuffer& p = particles_;
  // With five particles, killing slot 1 lowers the count to 4 and copies slot 4 into slot 1.
  const std::size_t last = --p.count;
  if (i == last) return;
  for (std::vector<float>* array : FloatArrays()) (*array)[i] = (*array)[last];
  p.startColor[i] = p.startColor[last];
  p.color[i] = p.color[last];
}

void ParticleSystem::Integrate(float seconds) {
  ParticleBuffer& p = particles_;
  glm::vec3 gravity{0, -kGravity * settings_.gravityModifier, 0};
  if (settings_.simulationSpace == SimulationSpace::kLocal && gravity.y != 0) {
    // Local particles are stored in the emitter's axes, so world down is turned into those axes to
    // keep pointing down when the emitter tilts.
    gravity = glm::inverse(GetTransform().Rotation()) * gravity;
  }
  const glm::vec3 dv = gravity * seconds;
  const std::size_t n = p.count;
  float* px = p.positionX.data();
  float* py = p.positionY.data();
  float* pz = p.positionZ.data();
  float* vx = p.velocityX.data();
  float* vy = p.velocityY.data();
  float* vz = p.velocityZ.data();
  for (std::size_t i = 0; i < n; ++i) {
    // Velocity changes before position: from rest with modifier 1, a 0.1 s step gives -0.981
    // units/s and a move of -0.0981.
    vx[i] += dv.x;
    vy[i] += dv.y;
    vz[i] += dv.z;
    px[i] += vx[i] * seconds;
    py[i] += vy[i] * seconds;
    pz[i] += vz[i] * seconds;
  }
}

void ParticleSystem::ApplyOverLifetime() {
  ParticleBuffer& p = particles_;
  const std::size_t n = p.count;
  const bool colour = !settings_.colorOverLifetime.keys.empty();
  const bool size = !settings_.sizeOverLifetime.keys.empty();
  for (std::size_t i = 0; i < n; ++i) {
    // Emit keeps lifetimes above zero and Age has removed expired particles, so this divides
    // safely and stays below 1.
    const float t = p.age[i] / p.lifetime[i];
    p.color[i] = colour ? p.startColor[i] * settings_.colorOverLifetime.Evaluate(t) : p.startColor[i];
    p.size[i] = size ? p.startSize[i] * settings_.sizeOverLifetime.Evaluate(t) : p.startSize[i];
  }
}

void ParticleSystem::RunEmission(float seconds) {
  // The fraction is carried between steps: at 10 per second and 0.016 s steps, the seventh step
  // reaches 1.12, emits one and keeps 0.12.
  rateCarry_ += std::max(0.0f, settings_.rateOverTime) * seconds;
  const float whole = std::floor(rateCarry_);
  rateCarry_ -= whole;
  // Capped before the cast, since converting a float too large for an int is undefined.
  const int fromRate = static_cast<int>(std::min(whole, 1e6f));

  // Bursts of every cycle this step crosses; emission over time is spread over the step as a whole.
  const float duration = std::max(settings_.duration, 1e-3f);
  // A step may cross cycle ends: at 0.9 of a 1 s loop, a 0.3 s step covers 0.9 to 1.0, then 0 to
  // 0.2. The minimum duration guarantees progress when the setting is zero.
  float remaining = seconds;
  while (remaining > 0) {
    const float from = time_;
    const float to = std::min(duration, from + remaining);
    EmitBurstsBetween(from, to);
    remaining -= to - from;
    time_ = to;
    if (time_ < duration) break;
    if (!settings_.looping) {
      emitting_ = false;
      break;
    }
    time_ = 0;
  }
  Emit(fromRate);
}

void ParticleSystem::EmitBurstsBetween(float from, float to) {
  for (const ParticleBurst& burst : settings_.bursts) {
    for (int cycle = 0; cycle < std::max(1, burst.cycles); ++cycle) {
      const float at = burst.time + static_cast<float>(cycle) * burst.interval;
      // The end is excluded so a burst on a step boundary fires once: one at 0.5 is skipped by 0.4
      // to 0.5 and fired by 0.5 to 0.6.
      if (at >= from && at < to) Emit(burst.count);
    }
  }
}

void ParticleSystem::Reserve(std::size_t capacity) {
  ParticleBuffer& p = particles_;
  if (p.age.size() >= capacity) return;
  for (std::vector<float>* array : FloatArrays()) array->resize(capacity);
  p.startColor.resize(capacity);
  p.color.resize(capacity);
}

void ParticleSystem::Emit(int count) {
  const std::size_t limit = static_cast<std::size_t>(std::max(0, settings_.maxParticles));
  if (count <= 0 || particles_.count >= limit) return;
  // With 900 alive and a limit of 1000, a request for 200 adds 100.
  const std::size_t add = std::min(static_cast<std::size_t>(count), limit - particles_.count);
  // Doubling up to the limit avoids resizing on every small emission.
  Reserve(std::max(particles_.count + add, std::min(limit, particles_.count * 2)));

  const bool world = settings_.simulationSpace == SimulationSpace::kWorld;
  const glm::mat4 toWorld = world ? GetTransform().LocalToWorldMatrix() : glm::mat4(1);
  // Velocity is only rotated, so the matrix that places particles does not alter their speed.
  const glm::quat rotation = world ? GetTransform().Rotation() : glm::quat(1, 0, 0, 0);
  ParticleBuffer& p = particles_;
  for (std::size_t k = 0; k < add; ++k) {
    glm::vec3 position{0};
    glm::vec3 direction{0, 0, 1};
    switch (settings_.shape) {
      case ParticleShape::kPoint:
        direction = RandomDirection();
        break;
      case ParticleShape::kSphere: {
        direction = RandomDirection();
        // The cube root fills the ball evenly by volume; without it particles would bunch at the
        // centre.
        position = direction * (settings_.shapeRadius * std::cbrt(Uniform()));
        break;
      }
      case ParticleShape::kCone: {
        // The square root spreads points evenly over the disc's area.
        const float u = std::sqrt(Uniform());
        const float phi = Uniform() * glm::two_pi<float>();
        const float maxTilt = glm::radians(std::clamp(settings_.shapeAngle, 0.0f, 90.0f));
        // From a disc the spread grows towards the rim; from a point it is drawn within the cone.
        const float tilt = settings_.shapeRadius > 0 ? maxTilt * u : maxTilt * std::sqrt(Uniform());
        position = glm::vec3(std::cos(phi), std::sin(phi), 0) * (settings_.shapeRadius * u);
        direction = {std::sin(tilt) * std::cos(phi), std::sin(tilt) * std::sin(phi), std::cos(tilt)};
        break;
      }
    }
    // Draw takes a random number even for a constant range, so making a range constant does not
    // shift later draws.
    const glm::vec3 velocity = direction * Draw(settings_.startSpeed);
    const glm::vec3 placed = world ? glm::vec3(toWorld * glm::vec4(position, 1)) : position;
    const glm::vec3 moving = world ? rotation * velocity : velocity;
    const std::size_t i = p.count++;
    p.positionX[i] = placed.x;
    p.positionY[i] = placed.y;
    p.positionZ[i] = placed.z;
    p.velocityX[i] = moving.x;
    p.velocityY[i] = moving.y;
    p.velocityZ[i] = moving.z;
    p.age[i] = 0;
    // The floor protects the division by lifetime in ApplyOverLifetime.
    p.lifetime[i] = std::max(Draw(settings_.startLifetime), 1e-4f);
    // Current size and colour are set here too, so particles emitted outside a step have values
    // before the next one.
    p.startSize[i] = p.size[i] = Draw(settings_.startSize);
    p.startColor[i] = p.color[i] = glm::mix(settings_.startColor.a, settings_.startColor.b, Uniform());
  }
}

}  // namespace lancer::render
