/*
 * Runs particle effects in a stepped test world and checks counts, ages, positions and colours
 * against values that follow from their settings. Tests mostly start from Quiet, switch on the one
 * feature they need and let Add create the effect, so that a change in the count has a single
 * cause. Results are read from ParticleBuffer, which holds one array per attribute, with the same
 * index meaning the same particle. Time moves through the world's step calls, so timings are exact
 * to about a frame and the margins allow for that.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/render/particle_simulation.h"
#include "platform/render/particle_system.h"
#include "support/test_world.h"

namespace lancer::render {
namespace {

constexpr double kFrame = testing::TestWorld::kFrame;

/// An effect that emits only what a test asks for: no rate, long lives, no movement.
ParticleSettings Quiet() {
  // A life of 100 seconds outlasts the runs below, so no particle dies unless a test shortens it.
  ParticleSettings s;
  s.rateOverTime = 0;
  s.startLifetime = MinMaxFloat::Constant(100);
  s.startSpeed = MinMaxFloat::Constant(0);
  s.shape = ParticleShape::kPoint;
  return s;
}

class ParticleTest : public ::testing::Test {
 protected:
  ParticleSystem& Add(const ParticleSettings& settings, const char* name = "fx") {
    engine::GameObject& object = world_.World().CreateObject(name);
    // Kept inactive during setup, because the system would otherwise wake with its default
    // settings and start playing before the test's own are copied in.
    object.SetActive(false);
    auto& system = object.AddComponent<ParticleSystem>();
    system.Settings() = settings;
    object.SetActive(true);  // plays on awake with the settings above
    return system;
  }

  testing::TestWorld world_;
};

TEST_F(ParticleTest, RateOverTimeEmitsThatManyPerSecond) {
  ParticleSettings s = Quiet();
  s.rateOverTime = 30;
  ParticleSystem& fx = Add(s);
  world_.StepSeconds(2);
  EXPECT_NEAR(static_cast<double>(fx.ParticleCount()), 60, 1);
  EXPECT_TRUE(fx.IsPlaying());
}

TEST_F(ParticleTest, ParticlesDieAtTheEndOfTheirLifetime) {
  ParticleSettings s = Quiet();
  s.looping = false;
  // Emission ends at 0.2 s, long before the first death at 0.5 s or later. The checks fall at 0.45
  // s (none dead), 0.75 s (some) and 1.05 s (all).
  s.duration = 0.2f;
  s.startLifetime = MinMaxFloat::Between(0.5f, 1.0f);
  s.bursts = {{0, 50, 1, 0}};
  ParticleSystem& fx = Add(s);

  world_.StepSeconds(0.45);
  EXPECT_EQ(fx.ParticleCount(), 50u);
  world_.StepSeconds(0.3);
  const std::size_t midway = fx.ParticleCount();
  EXPECT_GT(midway, 0u);
  EXPECT_LT(midway, 50u);
  // Removing dead particles has to keep the arrays in step: an age paired with another particle's
  // lifetime could break this.
  for (std::size_t i = 0; i < fx.ParticleCount(); ++i) {
    EXPECT_LT(fx.Particles().age[i], fx.Particles().lifetime[i]);
  }
  EXPECT_TRUE(fx.IsPlaying());  // a one-shot plays until its last particle is gone
  world_.StepSeconds(0.3);
  EXPECT_EQ(fx.ParticleCount(), 0u);
  EXPECT_FALSE(fx.IsPlaying());
  EXPECT_FALSE(fx.IsAlive());
}

TEST_F(ParticleTest, BurstsFireAtTheirTimesWithCyclesAndRepeatWhenLooping) {
  ParticleSettings once = Quiet();
  once.looping = false;
  once.duration = 2;
  // The fields are start time, count, cycles and interval: 5 particles at 0.5, 0.6 and 0.7 s, 15
  // in total.
  once.bursts = {{0.5f, 5, 3, 0.1f}};
  ParticleSystem& oneShot = Add(once, "one shot");

  ParticleSettings loop = Quiet();
  loop.duration = 1;
  loop.bursts = {{0, 4, 1, 0}};
  ParticleSystem& looping = Add(loop, "looping");

  struct Step {
    double seconds;
    std::size_t oneShot;
    std::size_t looping;
  };
  // The steps add up to 0.45, 0.55, 0.65, 0.75, 1.25 and 2.75 s. The checks keep at least 0.05 s
  // away from a burst, so frame rounding cannot change a count. The looping effect fires at 0, 1
  // and 2 s, hence 4, 8 and 12.
  for (const Step& step : {Step{0.45, 0, 4}, Step{0.1, 5, 4}, Step{0.1, 10, 4}, Step{0.1, 15, 4},
                           Step{0.5, 15, 8}, Step{1.5, 15, 12}}) {
    world_.StepSeconds(step.seconds);
    EXPECT_EQ(oneShot.ParticleCount(), step.oneShot) << "at " << world_.World().GetTime().RealTime();
    EXPECT_EQ(looping.ParticleCount(), step.looping) << "at " << world_.World().GetTime().RealTime();
  }
}

TEST_F(ParticleTest, MaxParticlesCapsEmission) {
  ParticleSettings s = Quiet();
  s.maxParticles = 25;
  s.bursts = {{0, 20, 1, 0}};
  s.rateOverTime = 100;
  ParticleSystem& fx = Add(s);
  world_.StepSeconds(1);
  EXPECT_EQ(fx.ParticleCount(), 25u);
  // An explicit Emit obeys the cap as well; the long lives mean that no slot has come free.
  fx.Emit(10);
  EXPECT_EQ(fx.ParticleCount(), 25u);
}

TEST_F(ParticleTest, RealTimeEffectsIgnoreTheTimeScale) {
  world_.World().GetTime().SetTimeScale(0.2f);
  ParticleSettings s = Quiet();
  s.looping = false;
  s.duration = 0.1f;
  s.startLifetime = MinMaxFloat::Constant(1);
  // At speed 1 the distance travelled equals the age, so position shows which clock a particle
  // followed.
  s.startSpeed = MinMaxFloat::Constant(1);
  s.bursts = {{0, 10, 1, 0}};
  ParticleSystem& game = Add(s, "game time");
  s.useUnscaledTime = true;
  ParticleSystem& real = Add(s, "real time");

  world_.StepSeconds(0.5);
  // Half a real second: the game-time sparks aged a tenth of a second, the real-time ones half.
  ASSERT_EQ(game.ParticleCount(), 10u);
  ASSERT_EQ(real.ParticleCount(), 10u);
  const auto distance = [](const ParticleSystem& fx) {
    const ParticleBuffer& p = fx.Particles();
    return glm::length(glm::vec3(p.positionX[0], p.positionY[0], p.positionZ[0]));
  };
  EXPECT_NEAR(distance(game), 0.1, 0.02);
  EXPECT_NEAR(distance(real), 0.5, 0.03);

  // Now 1.1 real seconds have passed, more than the life of 1, but at scale 0.2 that is 0.22 s of
  // game time. After 5 more seconds it is 1.22 s, and the other sparks are gone too.
  world_.StepSeconds(0.6);
  EXPECT_EQ(real.ParticleCount(), 0u);
  EXPECT_EQ(game.ParticleCount(), 10u);
  world_.StepSeconds(5);
  EXPECT_EQ(game.ParticleCount(), 0u);
}

TEST_F(ParticleTest, SameSeedRepeatsTheRunAndAnotherSeedDoesNot) {
  // Each run has a world of its own, so two runs differ in nothing but the seed.
  const auto run = [](std::uint32_t seed) {
    testing::TestWorld world;
    engine::GameObject& object = world.World().CreateObject("sparks");
    object.SetActive(false);
    auto& fx = object.AddComponent<ParticleSystem>();
    fx.SetSeed(seed);
    fx.Settings().startSpeed = MinMaxFloat::Between(1, 5);
    fx.Settings().startSize = MinMaxFloat::Between(0.1f, 0.3f);
    fx.Settings().shape = ParticleShape::kSphere;
    fx.Settings().rateOverTime = 50;
    object.SetActive(true);
    world.StepFrames(30);
    const ParticleBuffer& p = fx.Particles();
    // Copies the first count entries, the live ones, since the array may be longer than that.
    return std::vector<float>(p.positionX.begin(), p.positionX.begin() + static_cast<long>(p.count));
  };
  const std::vector<float> first = run(7);
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(run(7), first);
  EXPECT_NE(run(8), first);
}

TEST_F(ParticleTest, StopClearAndDeactivation) {
  ParticleSettings s = Quiet();
  s.rateOverTime = 60;
  s.startLifetime = MinMaxFloat::Constant(0.5f);
  ParticleSystem& fx = Add(s);
  world_.StepSeconds(0.25);
  const std::size_t alive = fx.ParticleCount();
  ASSERT_GT(alive, 0u);

  fx.Stop(true, false);  // the live ones finish their lives
  EXPECT_FALSE(fx.IsPlaying());
  // A single frame: the oldest particle is about 0.27 s old and none can die yet, so an equal
  // count proves that emission has stopped.
  world_.StepFrames(1);
  EXPECT_EQ(fx.ParticleCount(), alive);
  world_.StepSeconds(0.5);
  EXPECT_EQ(fx.ParticleCount(), 0u);

  fx.Play();
  world_.StepSeconds(0.2);
  fx.Clear();
  // Unlike Stop, Clear removes the particles but leaves the effect running.
  EXPECT_EQ(fx.ParticleCount(), 0u);
  EXPECT_TRUE(fx.IsPlaying());
  world_.StepSeconds(0.2);
  fx.Stop(true, true);
  EXPECT_EQ(fx.ParticleCount(), 0u);

  fx.Play();
  world_.StepSeconds(0.2);
  fx.GetGameObject().SetActive(false);  // hiding an effect removes it at once
  EXPECT_EQ(fx.ParticleCount(), 0u);
  EXPECT_FALSE(fx.IsPlaying());
  fx.GetGameObject().SetActive(true);  // and showing it again plays it afresh
  EXPECT_TRUE(fx.IsPlaying());
  EXPECT_FLOAT_EQ(fx.Time(), 0);
}

TEST_F(ParticleTest, PlayAndStopReachNestedEffects) {
  ParticleSettings s = Quiet();
  s.playOnAwake = false;
  ParticleSystem& parent = Add(s, "burst");
  engine::GameObject& child = world_.World().CreateObject("sparks", &parent.GetTransform());
  auto& nested = child.AddComponent<ParticleSystem>();
  // The nested system did not get the parent's settings, so it is stopped explicitly to make sure
  // that it is the parent's Play that starts it.
  nested.Stop();
  parent.Play();
  EXPECT_TRUE(nested.IsPlaying());
  parent.Stop();
  EXPECT_FALSE(nested.IsPlaying());
  parent.Play(false);
  EXPECT_FALSE(nested.IsPlaying());
}

TEST_F(ParticleTest, GravityPullsDownInWorldSpaceAndLocalParticlesRideTheEmitter) {
  ParticleSettings s = Quiet();
  s.gravityModifier = 1;
  s.bursts = {{0, 1, 1, 0}};
  s.simulationSpace = SimulationSpace::kWorld;
  ParticleSystem& world = Add(s, "world");
  world.GetTransform().SetEulerAngles({0, 0, 90});  // turning the emitter does not turn world gravity
  s.simulationSpace = SimulationSpace::kLocal;
  ParticleSystem& local = Add(s, "local");
  local.GetTransform().SetEulerAngles({0, 0, 90});

  // Sixty full steps fall 9.81 * (60 * 61 / 2) / 3600, about 4.99, against 4.905 from the formula,
  // which is within the margin of 0.15.
  world_.StepSeconds(1);
  const auto position = [](const ParticleSystem& fx) {
    const ParticleBuffer& p = fx.Particles();
    return glm::vec3(p.positionX[0], p.positionY[0], p.positionZ[0]);
  };
  // Semi-implicit Euler at 60 steps per second falls a little further than g t^2 / 2.
  EXPECT_NEAR(position(world).y, -9.81f / 2, 0.15f);
  EXPECT_NEAR(position(world).x, 0, 1e-4f);
  // Local space: gravity turned into the emitter's axes, so the world-space fall is the same.
  const glm::vec3 localFall = local.GetTransform().TransformPoint(position(local));
  // In the emitter's turned axes the fall runs along its own x; TransformPoint brings it back to
  // world y.
  EXPECT_NEAR(localFall.y, -9.81f / 2, 0.15f);
  EXPECT_NEAR(localFall.x, 0, 1e-3f);
}

TEST_F(ParticleTest, ShapesPlaceAndAimParticles) {
  ParticleSettings sphere = Quiet();
  sphere.shape = ParticleShape::kSphere;
  sphere.shapeRadius = 2;
  sphere.startSpeed = MinMaxFloat::Constant(1);
  ParticleSystem& ball = Add(sphere, "sphere");
  ball.Emit(200);

  ParticleSettings cone = Quiet();
  cone.shape = ParticleShape::kCone;
  // With no radius the particles start at one point, which leaves their direction as the thing
  // under test.
  cone.shapeRadius = 0;
  cone.shapeAngle = 20;
  cone.startSpeed = MinMaxFloat::Constant(1);
  ParticleSystem& jet = Add(cone, "cone");
  jet.Emit(200);

  const ParticleBuffer& b = ball.Particles();
  for (std::size_t i = 0; i < b.count; ++i) {
    const glm::vec3 p{b.positionX[i], b.positionY[i], b.positionZ[i]};
    const glm::vec3 v{b.velocityX[i], b.velocityY[i], b.velocityZ[i]};
    EXPECT_LE(glm::length(p), 2.0f + 1e-4f);
    // Close to the centre a position has no dependable direction to normalise. Elsewhere the dot
    // product is the cosine between position and velocity, because the speed is 1.
    if (glm::length(p) > 1e-3f) {
      EXPECT_GT(glm::dot(glm::normalize(p), v), 0.999f);  // outwards
    }
  }
  const ParticleBuffer& j = jet.Particles();
  const float cosLimit = std::cos(glm::radians(20.0f)) - 1e-4f;
  for (std::size_t i = 0; i < j.count; ++i) {
    EXPECT_GE(j.velocityZ[i], cosLimit);  // unit speed, so z is the cosine of the tilt
  }
}

TEST_F(ParticleTest, ColourAndSizeFollowTheirLifetimeCurves) {
  ParticleSettings s = Quiet();
  s.startLifetime = MinMaxFloat::Constant(1);
  s.startSize = MinMaxFloat::Constant(2);
  s.startColor = MinMaxColor::Constant({1, 0.5f, 0, 1});
  s.colorOverLifetime.keys = {{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};
  s.sizeOverLifetime.keys = {{0, 1}, {0.5f, 0.5f}, {1, 0}};
  s.bursts = {{0, 1, 1, 0}};
  ParticleSystem& fx = Add(s);
  world_.StepFrames(1);  // emitted at age 0
  world_.StepFrames(15);
  ASSERT_EQ(fx.ParticleCount(), 1u);
  const float t = fx.Particles().age[0];
  EXPECT_NEAR(t, 0.25f, 1e-3f);
  EXPECT_NEAR(fx.Particles().color[0].a, 1 - t, 1e-3f);
  // The gradient multiplies the start colour: its green stays 1, so the 0.5 from the start
  // remains.
  EXPECT_FLOAT_EQ(fx.Particles().color[0].g, 0.5f);
  EXPECT_NEAR(fx.Particles().size[0], 2 * (1 - t), 1e-3f);
}

TEST_F(ParticleTest, UnseededEffectsGetDistinctSeedsInWakeOrder) {
  // Set before either effect wakes, since the seeds are handed out from here upwards as they do.
  world_.World().GetSystem<ParticleSimulation>().SetBaseSeed(100);
  ParticleSystem& a = Add(Quiet(), "a");
  ParticleSystem& b = Add(Quiet(), "b");
  EXPECT_EQ(a.Seed(), 100u);
  EXPECT_EQ(b.Seed(), 101u);
}

}  // namespace
}  // namespace lancer::render
