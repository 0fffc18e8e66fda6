#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/tween/ease.h"

namespace lancer::tween {
namespace {

constexpr float kTimes[] = {0.2f, 0.5f, 0.7f};

struct EaseCase {
  Ease ease;
  float expected[3];  // at kTimes
};

// Values from Penner's equations in their original (not reflected) form, default shapes.
constexpr EaseCase kPenner[] = {
    {Ease::kLinear, {0.200000f, 0.500000f, 0.700000f}},
    {Ease::kInSine, {0.048943f, 0.292893f, 0.546010f}},
    {Ease::kOutSine, {0.309017f, 0.707107f, 0.891007f}},
    {Ease::kInOutSine, {0.095492f, 0.500000f, 0.793893f}},
    {Ease::kInQuad, {0.040000f, 0.250000f, 0.490000f}},
    {Ease::kOutQuad, {0.360000f, 0.750000f, 0.910000f}},
    {Ease::kInOutQuad, {0.080000f, 0.500000f, 0.820000f}},
    {Ease::kInCubic, {0.008000f, 0.125000f, 0.343000f}},
    {Ease::kOutCubic, {0.488000f, 0.875000f, 0.973000f}},
    {Ease::kInOutCubic, {0.032000f, 0.500000f, 0.892000f}},
    {Ease::kInQuart, {0.001600f, 0.062500f, 0.240100f}},
    {Ease::kOutQuart, {0.590400f, 0.937500f, 0.991900f}},
    {Ease::kInOutQuart, {0.012800f, 0.500000f, 0.935200f}},
    {Ease::kInQuint, {0.000320f, 0.031250f, 0.168070f}},
    {Ease::kOutQuint, {0.672320f, 0.968750f, 0.997570f}},
    {Ease::kInOutQuint, {0.005120f, 0.500000f, 0.961120f}},
    {Ease::kInExpo, {0.003906f, 0.031250f, 0.125000f}},
    {Ease::kOutExpo, {0.750000f, 0.968750f, 0.992188f}},
    {Ease::kInOutExpo, {0.007812f, 0.500000f, 0.968750f}},
    {Ease::kInCirc, {0.020204f, 0.133975f, 0.285857f}},
    {Ease::kOutCirc, {0.600000f, 0.866025f, 0.953939f}},
    {Ease::kInOutCirc, {0.041742f, 0.500000f, 0.900000f}},
    {Ease::kInElastic, {-0.001953f, -0.015625f, 0.125000f}},
    {Ease::kOutElastic, {1.125000f, 1.015625f, 1.003906f}},
    {Ease::kInOutElastic, {-0.003906f, 0.500000f, 0.976061f}},
    {Ease::kInBack, {-0.046451f, -0.087698f, 0.092868f}},
    {Ease::kOutBack, {0.705802f, 1.087697f, 1.080200f}},
    {Ease::kInOutBack, {-0.092556f, 0.500000f, 1.078833f}},
    {Ease::kInBounce, {0.060000f, 0.234375f, 0.319375f}},
    {Ease::kOutBounce, {0.302500f, 0.765625f, 0.930625f}},
    {Ease::kInOutBounce, {0.113750f, 0.500000f, 0.955000f}},
};

class PennerEase : public ::testing::TestWithParam<EaseCase> {};

TEST_P(PennerEase, MatchesThePublishedFormula) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(Evaluate(GetParam().ease, kTimes[i]), GetParam().expected[i], 2e-6f) << "t = " << kTimes[i];
  }
}

INSTANTIATE_TEST_SUITE_P(Table, PennerEase, ::testing::ValuesIn(kPenner), [](const auto& test) {
  return "Ease" + std::to_string(static_cast<int>(test.param.ease));
});

class EveryEase : public ::testing::TestWithParam<int> {};

TEST_P(EveryEase, StartsAtZeroAndEndsAtOneExactlyAndClampsOutside) {
  const auto ease = static_cast<Ease>(GetParam());
  EXPECT_EQ(Evaluate(ease, 0), 0.0f);
  EXPECT_EQ(Evaluate(ease, 1), 1.0f);
  EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f);
  EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(All, EveryEase,
                         ::testing::Range(static_cast<int>(Ease::kLinear),
                                          static_cast<int>(Ease::kInOutFlash) + 1));

TEST(Ease, ShapeParametersReachTheCurve) {
  // Back with overshoot 3: t^2 (4t - 3).
  EXPECT_NEAR(Evaluate(Ease::kInBack, 0.5f, {3, 0}), -0.25f, 1e-6f);
  // Elastic with amplitude 2 (phase 0.025 for period 0.3): Penner's out peaks at the amplitude at t = 0.1,
  // his in gives 0.5 at t = 0.9.
  EXPECT_NEAR(Evaluate(Ease::kOutElastic, 0.1f, {2, 0}), 2.0f, 1e-5f);
  EXPECT_NEAR(Evaluate(Ease::kInElastic, 0.9f, {2, 0}), 0.5f, 1e-5f);
  // The Elastic period sets the ringing: at t = 0.2 the default 0.3 is past its first peak above the
  // end, a period of 1 is still below it.
  EXPECT_NEAR(Evaluate(Ease::kOutElastic, 0.2f, {1, 0}), 1.125f, 1e-5f);
  EXPECT_NEAR(Evaluate(Ease::kOutElastic, 0.2f, {1, 1}), 1 + 0.25f * std::sin(-0.05f * 2 * 3.14159265f),
              1e-5f);
}

struct FlashCase {
  Ease ease;
  EaseShape shape;  // flash count, power
  float t;
  float expected;
};

constexpr FlashCase kFlashes[] = {
    {Ease::kFlash, {2, 0}, 0.25f, 0.5f},    // two swings: up...
    {Ease::kFlash, {2, 0}, 0.5f, 1.0f},     // ...to the end value...
    {Ease::kFlash, {2, 0}, 0.75f, 0.5f},    // ...and back down
    {Ease::kFlash, {2, 0}, 1.0f, 0.0f},     // an even count ends on the start value
    {Ease::kFlash, {3, 0}, 1.0f, 1.0f},     // an odd one on the end value
    {Ease::kFlash, {2.4f, 0}, 1.0f, 0.0f},  // the count is rounded
    {Ease::kInFlash, {2, 0}, 0.25f, 0.25f},
    {Ease::kInFlash, {2, 0}, 0.75f, 0.75f},
    {Ease::kOutFlash, {2, 0}, 0.25f, 0.75f},
    {Ease::kOutFlash, {2, 0}, 0.75f, 0.25f},
    // Power 1: the swings weaken with time (levels 0, .75, 0, .25, 0).
    {Ease::kFlash, {4, 1}, 0.125f, 0.375f},
    {Ease::kFlash, {4, 1}, 0.25f, 0.75f},
    {Ease::kFlash, {4, 1}, 0.75f, 0.25f},
    // Power -1: they start weak and grow (levels 0, 1, 1/3, 1).
    {Ease::kInOutFlash, {3, -1}, 0.5f, 2.0f / 3.0f},
    {Ease::kInOutFlash, {3, -1}, 2.0f / 3.0f, 1.0f / 3.0f},
};

class FlashEase : public ::testing::TestWithParam<FlashCase> {};

TEST_P(FlashEase, SwingsAsManyTimesAsItsCountWithItsPower) {
  EXPECT_NEAR(Evaluate(GetParam().ease, GetParam().t, GetParam().shape), GetParam().expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Table, FlashEase, ::testing::ValuesIn(kFlashes));

struct PunchCase {
  float t;
  int vibrato;
  float elasticity;
  float expected;
};

constexpr PunchCase kPunches[] = {
    {0.0f, 2, 1, 0},
    {1.0f, 2, 1, 0},              // exactly at the start at both ends
    {0.125f, 2, 1, 0.875f},       // first peak towards the punch, decayed by 1 - t
    {0.375f, 2, 1, -0.625f},      // full swing back past the start
    {0.375f, 2, 0.5f, -0.3125f},  // half as far with elasticity 0.5
    {0.375f, 2, 0, 0},            // never past the start with elasticity 0
    {0.25f, 0, 1, 0.75f},         // vibrato below 1 reads as 1
};

class PunchWaveCase : public ::testing::TestWithParam<PunchCase> {};

TEST_P(PunchWaveCase, FollowsTheDecayingSwing) {
  const PunchCase& c = GetParam();
  EXPECT_NEAR(PunchWave(c.t, c.vibrato, c.elasticity), c.expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Table, PunchWaveCase, ::testing::ValuesIn(kPunches));

}  // namespace
}  // namespace lancer::tween
