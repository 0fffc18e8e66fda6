/*
 * Seeds the random source with fixed values and checks its draws: exact results for one seed,
 * replay from a seed or a saved state, the bounds and evenness of ranges, and how points spread
 * over circle and sphere. All draws of one source advance a single shared state, so the order of
 * calls is part of what the pinned values test. The statistical tests also use fixed seeds, so a
 * result outside its tolerance points to a changed generator or mapping, not to bad luck.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/engine/random.h"
#include "support/test_world.h"

namespace lancer::engine {
namespace {

// The generator and its mappings are our own so that a seed replays the same game everywhere; these
// draws pin them, and any change to them shows here.
TEST(Random, SeedGivesTheSameDrawsOnEveryPlatform) {
  // The expected values below hold only for this order of draws, because each draw starts from the
  // state the previous one left. A new draw must go after the last one, or every later value
  // changes.
  Random random(42);
  std::vector<std::uint32_t> raw;
  for (int i = 0; i < 4; ++i) raw.push_back(random.NextUInt());
  const int range = random.Range(0, 100);
  const float value = random.Value();
  const float between = random.Range(-2.0f, 3.0f);
  const glm::vec2 circle = random.InsideUnitCircle();
  const glm::vec3 direction = random.OnUnitSphere();
  EXPECT_THAT(raw, ::testing::ElementsAre(1898997482u, 1014631766u, 4096008554u, 633901381u));
  EXPECT_EQ(range, 26);
  // Exact: every mapping is one correctly rounded operation per step.
  EXPECT_EQ(value, 0.565673292f);
  EXPECT_EQ(between, -0.394621134f);
  EXPECT_EQ(circle, glm::vec2(-0.344734609f, -0.0996477008f));
  EXPECT_EQ(direction, glm::vec3(0.0971331149f, -0.490903795f, -0.865782142f));
}

TEST(Random, SetSeedAndSetStateReplayTheSequence) {
  Random random(7);
  const std::uint32_t first = random.NextUInt();
  // Saved after the first draw, so restoring it must give the second draw again, not the first.
  const Random::State middle = random.GetState();
  const std::uint32_t second = random.NextUInt();
  random.SetState(middle);
  EXPECT_EQ(random.NextUInt(), second);
  random.SetSeed(7);
  EXPECT_EQ(random.NextUInt(), first);
  random.SetSeed(8);
  EXPECT_NE(random.NextUInt(), first);
}

TEST(Random, IntegerRangeExcludesItsEndAndHitsEveryValueEvenly) {
  Random random(1);
  std::map<int, int> counts;
  constexpr int kDraws = 60000;
  for (int i = 0; i < kDraws; ++i) ++counts[random.Range(-3, 3)];
  // The map holds only values that were drawn, so six keys from -3 to 2 mean that each value came
  // up and 3 did not.
  ASSERT_EQ(counts.size(), 6u);
  EXPECT_EQ(counts.begin()->first, -3);
  EXPECT_EQ(counts.rbegin()->first, 2);
  // 60000 draws over six values give 10000 each, and a count may be off by at most 1000.
  for (const auto& [value, count] : counts) EXPECT_NEAR(count, kDraws / 6, kDraws / 60) << value;
}

TEST(Random, IntegerRangeEdges) {
  Random random(3);
  EXPECT_EQ(random.Range(5, 5), 5) << "empty";
  EXPECT_EQ(random.Range(5, 2), 5) << "reversed";
  EXPECT_EQ(random.Range(9, 10), 9);
  // The full span of int must neither overflow nor stay in one half.
  bool negative = false;
  bool positive = false;
  for (int i = 0; i < 64; ++i) {
    // The width of this range, 2^32 - 1, fits in 32 unsigned bits but not in an int.
    const int v = random.Range(INT32_MIN, INT32_MAX);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(Random, FloatRangeIncludesBothEnds) {
  Random random(5);
  // Both start at the opposite end of the range, so the draws pull them towards the end they
  // track.
  float low = 2;
  float high = -1;
  for (int i = 0; i < 20000; ++i) {
    const float v = random.Range(-1.0f, 2.0f);
    ASSERT_GE(v, -1.0f);
    ASSERT_LE(v, 2.0f);
    low = std::min(low, v);
    high = std::max(high, v);
  }
  // An end strip of 0.001 in a width of 3 should get about 20000 * 0.001 / 3 = 6.7 draws, so
  // coming this close is expected. Hitting an end exactly is allowed but not demanded.
  EXPECT_LT(low, -0.999f);
  EXPECT_GT(high, 1.999f);
  EXPECT_EQ(random.Range(4.0f, 4.0f), 4.0f);
  const float reversed = random.Range(3.0f, 1.0f);
  EXPECT_TRUE(reversed >= 1.0f && reversed <= 3.0f);
}

TEST(Random, PointsLieWhereTheyShouldAndFillTheirShape) {
  Random random(11);
  int innerCircle = 0;
  int innerSphere = 0;
  constexpr int kDraws = 20000;
  for (int i = 0; i < kDraws; ++i) {
    const glm::vec2 c = random.InsideUnitCircle();
    ASSERT_LE(c.x * c.x + c.y * c.y, 1.0f);
    // The comparison adds 1 for a point in the inner circle and 0 otherwise; 0.25 is the squared
    // radius.
    innerCircle += c.x * c.x + c.y * c.y <= 0.25f;
    const glm::vec3 s = random.InsideUnitSphere();
    ASSERT_LE(s.x * s.x + s.y * s.y + s.z * s.z, 1.0f);
    innerSphere += s.x * s.x + s.y * s.y + s.z * s.z <= 0.125f;  // radius 1/sqrt(8)
    const glm::vec3 d = random.OnUnitSphere();
    ASSERT_NEAR(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), 1.0f, 1e-6f);
  }
  // Uniform by area and volume: the inner circle of radius 1/2 holds a quarter, the inner sphere of
  // radius 1/sqrt(8) about 4.4 %.
  EXPECT_NEAR(innerCircle / double(kDraws), 0.25, 0.015);
  // The share of volume is the cube of the radius. With 0.125 as the squared radius that is
  // 0.125^1.5 = 0.0442, or about 884 of the 20000 points.
  EXPECT_NEAR(innerSphere / double(kDraws), std::pow(0.125, 1.5), 0.006);
}

TEST(Random, EachWorldHasItsOwnSource) {
  testing::TestWorld a;
  testing::TestWorld b;
  a.World().GetRandom().SetSeed(9);
  b.World().GetRandom().SetSeed(9);
  const int first = a.World().GetRandom().Range(0, 1000000);
  EXPECT_EQ(b.World().GetRandom().Range(0, 1000000), first);
  // Taken after both worlds have drawn once, so a further draw in the first world would show here
  // if the two shared a state.
  const Random::State untouched = b.World().GetRandom().GetState();
  a.World().GetRandom().Value();
  EXPECT_EQ(b.World().GetRandom().GetState(), untouched);
}

}  // namespace
}  // namespace lancer::engine
