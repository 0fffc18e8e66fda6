/*
 * Runs tweens that drive a child transform under a parent, and a plain colour, then compares the
 * resulting position, rotation or scale after a set number of frames. World-space tweens pass
 * through the parent, so their results are compared within a tolerance, while values written
 * locally can be compared exactly. The punch tests watch every update to find the extremes of the
 * swing, then check that the start value has come back.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tweens.h"
#include "support/test_world.h"

namespace lancer::tween {
namespace {

class TransformTweenTest : public ::testing::Test {
 protected:
  engine::World& World() { return world_.World(); }
  void Step(int frames, double delta = 0.25) { world_.StepFrames(frames, delta); }

  testing::TestWorld world_;
  // Members are initialised in the order they are declared: the parent needs the world and the
  // child needs the parent, so these three must stay in this order.
  engine::Transform& parent_ = World().CreateObject("parent").GetTransform();
  engine::Transform& transform_ = World().CreateObject("child", &parent_).GetTransform();
};

TEST_F(TransformTweenTest, MovesReachWorldAndLocalPositions) {
  // With the parent at x = 10 and scale 2, reaching world x = 1 takes a local x of (1 - 10) / 2 =
  // -4.5. A tween that mixed up the two spaces would miss the target.
  parent_.SetPosition({10, 0, 0});
  parent_.SetLocalScale(glm::vec3(2));
  Move(transform_, {1, 2, 3}, 1);
  Step(4);
  EXPECT_NEAR(transform_.Position().x, 1, 1e-5f);
  EXPECT_NEAR(transform_.Position().y, 2, 1e-5f);
  EXPECT_NEAR(transform_.Position().z, 3, 1e-5f);
  LocalMove(transform_, {1, 2, 3}, 1);
  Step(4);
  EXPECT_EQ(transform_.LocalPosition(), glm::vec3(1, 2, 3));
}

TEST_F(TransformTweenTest, SingleAxisTweensSetOnlyTheirAxisAndCombine) {
  transform_.SetLocalPosition({1, 1, 1});
  // Three tweens share one position. At 0.5 s x is halfway from 1 to 5, y has arrived and z is
  // still waiting, so the expected value is (3, -3, 1). Writing back a whole stored vector would
  // undo the other axes.
  LocalMoveX(transform_, 5, 1).SetEase(Ease::kLinear);
  LocalMoveY(transform_, -3, 0.5f).SetEase(Ease::kLinear);
  MoveZ(transform_, 9, 1).SetEase(Ease::kLinear).SetDelay(1);
  Step(2);
  EXPECT_EQ(transform_.LocalPosition(), glm::vec3(3, -3, 1));
  Step(6);
  EXPECT_EQ(transform_.LocalPosition().x, 5);
  EXPECT_NEAR(transform_.Position().z, 9, 1e-5f);
  ScaleY(transform_, 4, 1);
  Step(4);
  EXPECT_EQ(transform_.LocalScale(), glm::vec3(1, 4, 1));
  Scale(transform_, 2.0f, 1);
  Step(4);
  EXPECT_EQ(transform_.LocalScale(), glm::vec3(2));
}

TEST_F(TransformTweenTest, RotationTakesTheShortWayUnlessAskedToSpin) {
  LocalRotate(transform_, {0, 0, 270}, 1).SetEase(Ease::kLinear);
  Step(2);
  EXPECT_NEAR(transform_.LocalEulerAngles().z, 315, 1e-3f) << "half way along -90 degrees, not +270";
  Step(2);
  LocalRotate(transform_, {0, 0, 720}, 1, RotateMode::kBeyond360).SetEase(Ease::kLinear);
  Step(1);  // from 270 towards 720: a quarter is 382.5, which reads as 22.5
  EXPECT_NEAR(transform_.LocalEulerAngles().z, 22.5f, 1e-3f);
}

TEST_F(TransformTweenTest, QuaternionRotationsAreWorldOrLocal) {
  // The turned parent makes world and local rotation differ, so the same target checks a different
  // result in each half of the test.
  parent_.SetRotation(engine::Euler(0, 90, 0));
  const glm::quat target = engine::Euler(30, 0, 0);
  RotateQuaternion(transform_, target, 0.5f);
  Step(2);
  // A quaternion and its negative are the same rotation, so the absolute dot product is compared
  // with 1.
  EXPECT_NEAR(glm::abs(glm::dot(transform_.Rotation(), target)), 1, 1e-6f);
  LocalRotateQuaternion(transform_, target, 0.5f);
  Step(2);
  EXPECT_NEAR(glm::abs(glm::dot(transform_.LocalRotation(), target)), 1, 1e-6f);
}

// The furthest offsets from the start on either side; both begin at 0, the start itself.
struct PunchRecord {
  float low = 0;
  float high = 0;
};

TEST_F(TransformTweenTest, PunchSwingsBothWaysAndEndsExactlyWhereItBegan) {
  const glm::vec3 start{1, 2, 3};
  transform_.SetLocalPosition(start);
  PunchRecord swing;
  // With four swings the punch wave first peaks at 1/16 of the time with 1 - 1/16 = 0.9375, and
  // first dips at 3/16 with -(1 - 3/16) = -0.8125. The bounds below lie inside those extremes.
  PunchPosition(transform_, {0, 1, 0}, 1, 4, 1).OnUpdate([&] {
    swing.low = std::min(swing.low, transform_.LocalPosition().y - start.y);
    swing.high = std::max(swing.high, transform_.LocalPosition().y - start.y);
  });
  // 1/64 is an exact binary fraction, so 64 frames add up to exactly 1 s.
  world_.StepFrames(64, 1.0 / 64);
  EXPECT_EQ(transform_.LocalPosition(), start);
  EXPECT_GT(swing.high, 0.8f);
  EXPECT_LT(swing.low, -0.6f);
}

TEST_F(TransformTweenTest, PunchWithoutElasticityNeverPassesTheStart) {
  transform_.SetLocalScale(glm::vec3(1));
  float lowest = 1;
  PunchScale(transform_, glm::vec3(0.5f), 1, 3, 0).OnUpdate([&] {
    lowest = std::min(lowest, transform_.LocalScale().x);
  });
  world_.StepFrames(64, 1.0 / 64);
  // Compared exactly: even a tiny dip below the start scale counts as a failure.
  EXPECT_EQ(lowest, 1);
  EXPECT_EQ(transform_.LocalScale(), glm::vec3(1));
}

TEST_F(TransformTweenTest, PunchRotationTurnsAboutTheStartRotationAndReturns) {
  const glm::quat start = engine::Euler(0, 45, 0);
  transform_.SetLocalRotation(start);
  float widest = 0;
  PunchRotation(transform_, {0, 0, 30}, 1, 2).OnUpdate([&] {
    // Multiplying by the inverse of the start leaves the turn made since then, whose angle is the
    // size of the swing.
    widest = std::max(widest, glm::degrees(glm::angle(glm::inverse(start) * transform_.LocalRotation())));
  });
  world_.StepFrames(64, 1.0 / 64);
  EXPECT_NEAR(widest, 30 * 0.875f, 0.5f);  // the first peak, at an eighth of the time
  EXPECT_NEAR(glm::abs(glm::dot(transform_.LocalRotation(), start)), 1, 1e-6f);
}

TEST(ColorTween, AlphaChangesOnlyTheFourthComponent) {
  testing::TestWorld world;
  glm::vec4 color{1, 0, 0, 1};
  auto get = [&] { return color; };
  auto set = [&](glm::vec4 c) { color = c; };
  Alpha(world.World(), get, set, 0, 1).SetEase(Ease::kLinear);
  world.StepFrames(2, 0.25);
  // The next alpha update must read the colour again and replace its fourth component. Writing
  // back a colour stored at the start would return green to 0.
  color.g = 1;  // someone else changes the colour meanwhile
  world.StepFrames(1, 0.25);
  EXPECT_FLOAT_EQ(color.a, 0.25f);
  EXPECT_EQ(glm::vec3(color), glm::vec3(1, 1, 0));
  // The alpha tween has one more frame to run beside this one. This tween lasts three frames
  // longer, so its end value is the one that remains.
  Color(world.World(), get, set, {0, 0, 1, 1}, 1);
  world.StepFrames(4, 0.25);
  EXPECT_EQ(color, glm::vec4(0, 0, 1, 1));
}

}  // namespace
}  // namespace lancer::tween
