/*
 * Drives tweens through a test world one frame at a time and checks the animated values, the order
 * of callbacks, the error log and when a tween is gone. Most tests use the fixture: a tween is
 * built on a float through a getter and a setter, frames of a chosen length are stepped, and a
 * shared journal records which callbacks ran. The loop table builds a world for each case instead.
 * Configuration comes before the first step, because timing is fixed once a tween has been
 * updated. Landing values are mostly compared exactly, values along the way mostly with a
 * tolerance.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/tween/tween_system.h"
#include "platform/tween/tweens.h"
#include "support/test_world.h"

namespace lancer::tween {
namespace {

using ::testing::ElementsAre;

class TweenTest : public ::testing::Test {
 protected:
  engine::World& World() { return world_.World(); }
  TweenSystem& System() { return TweenSystem::Of(World()); }
  // The default frame of 0.25 s is exact in binary, so four frames add up to exactly 1 s and tests
  // can stop right on a delay or loop boundary.
  void Step(int frames, double delta = 0.25) { world_.StepFrames(frames, delta); }
  // Both lambdas hold a reference to the caller's float, so it must outlive every later Step in
  // which the tween is alive.
  Tween& Animate(float& value, float end, float duration) {
    return To(
        World(), [&value] { return value; }, [&value](float v) { value = v; }, end, duration);
  }
  std::function<void()> Note(const std::string& what) {
    return [this, what] { journal_.push_back(what); };
  }

  testing::TestWorld world_;
  float value_ = 0;
  std::vector<std::string> journal_;
};

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  Animate(value_, 10, 1);
  Step(1);
  // Out-quad at a quarter is 1 - 0.75 * 0.75 = 0.4375, so the value is 4.375; at half time it is
  // 0.75, giving 7.5.
  EXPECT_FLOAT_EQ(value_, 10 * Evaluate(Ease::kOutQuad, 0.25f));
  Step(1);
  EXPECT_FLOAT_EQ(value_, 7.5f);
}

TEST_F(TweenTest, StartsFromTheValueAtTheEndOfItsDelay) {
  Animate(value_, 10, 1).SetDelay(0.5f).SetEase(Ease::kLinear).OnStart(Note("start"));
  Step(1);
  value_ = 4;  // changed while the tween waits: this is where it will start from
  EXPECT_TRUE(journal_.empty());
  // The clock now stands at exactly 0.5 s: the delay is over, the start value is read and progress
  // is still 0, so the value stays 4.
  Step(1);
  EXPECT_THAT(journal_, ElementsAre("start"));
  EXPECT_FLOAT_EQ(value_, 4);
  Step(2);
  // Half of the way from 4 to 10, not from 0 to 10, which would give 5.
  EXPECT_FLOAT_EQ(value_, 7);
  Step(2);
  EXPECT_EQ(value_, 10);
}

TEST_F(TweenTest, FiresCallbacksInOrderThenGoesAway) {
  TweenRef tween = Animate(value_, 1, 0.5f)
                       .OnStart(Note("start"))
                       .OnUpdate(Note("update"))
                       .OnComplete(Note("complete"))
                       .Handle();
  Step(1);
  // One frame of 0.25 s is half the duration; the second frame completes it, and the two after
  // that show that nothing fires again.
  EXPECT_TRUE(IsActive(tween));
  Step(3);
  EXPECT_THAT(journal_, ElementsAre("start", "update", "update", "complete"));
  EXPECT_EQ(tween.Get(), nullptr);
  EXPECT_FALSE(IsActive(tween));
  EXPECT_EQ(System().ActiveCount(), 0u);
}

TEST_F(TweenTest, LandsExactlyOnTheEndWhenTheLastFrameOvershoots) {
  // This curve rises above its end value before settling, so a last frame at 1.2 s that was not
  // clamped to the end would miss 0.7.
  Animate(value_, 0.7f, 1).SetEase(Ease::kOutBack);
  Step(4, 0.3);
  EXPECT_EQ(value_, 0.7f);
}

struct LoopCase {
  LoopType type;
  int loops;
  double frameDelta;
  int frames;
  float expected;  // of a linear tween from 0 to 10 over 1 s per loop
  // Whether the tween still exists after the last frame; it also selects exact or approximate
  // comparison.
  bool active;
};

constexpr LoopCase kLoops[] = {
    {LoopType::kYoyo, 4, 0.25, 4, 10, true},   // a loop boundary: at the end value, turning
    {LoopType::kYoyo, 4, 0.25, 6, 5, true},    // on the way back
    {LoopType::kYoyo, 4, 0.25, 8, 0, true},    // back at the start, turning again
    {LoopType::kYoyo, 4, 0.3, 4, 8, true},     // 1.2 s: the 0.2 s past the boundary carry into loop 2
    {LoopType::kYoyo, 4, 0.3, 11, 7, true},    // 3.3 s: still in phase
    {LoopType::kYoyo, 2, 0.3, 7, 0, false},    // an even yoyo ends on the start value
    {LoopType::kYoyo, 3, 0.3, 10, 10, false},  // an odd one on the end value
    {LoopType::kRestart, 2, 0.25, 5, 2.5f, true},
    {LoopType::kRestart, 2, 0.3, 4, 2, true},  // 1.2 s: carried into loop 2
    {LoopType::kRestart, 2, 0.3, 7, 10, false},
    {LoopType::kRestart, -1, 0.25, 41, 2.5f, true},  // endless: 10.25 s
    {LoopType::kYoyo, -1, 0.25, 46, 5, true},        // endless: 11.5 s, on the way back
};

class TweenLoops : public ::testing::TestWithParam<LoopCase> {};

TEST_P(TweenLoops, CarryTimeAcrossLoopsAndEndOnTheFinalValue) {
  const LoopCase& c = GetParam();
  testing::TestWorld world;
  float value = 0;
  TweenRef tween = To(
                       world.World(), [&] { return value; }, [&](float v) { value = v; }, 10.0f, 1)
                       .SetEase(Ease::kLinear)
                       .SetLoops(c.loops, c.type)
                       .Handle();
  world.StepFrames(c.frames, c.frameDelta);
  EXPECT_EQ(IsActive(tween), c.active);
  if (c.active) {
    // Frames of 0.3 s accumulate rounding, so a running tween gets a tolerance. A finished one
    // must have been set to its end value itself.
    EXPECT_NEAR(value, c.expected, 1e-4f);
  } else {
    EXPECT_EQ(value, c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, TweenLoops, ::testing::ValuesIn(kLoops));

TEST_F(TweenTest, RealTimeTweenRunsAtTimeScaleZeroAndGameTimeTweenWaits) {
  float real = 0;
  World().GetTime().SetTimeScale(0);
  Animate(value_, 10, 1).SetEase(Ease::kLinear);
  Animate(real, 10, 1).SetEase(Ease::kLinear).SetUpdate(UpdateMode::kFrame, true);
  // Frame time counts as real time: 0.5 s moves the real-time tween to 5, while game time stands
  // still.
  Step(2);
  EXPECT_FLOAT_EQ(real, 5);
  EXPECT_EQ(value_, 0);
}

// Counts the fixed steps the world runs.
class StepCounter : public engine::Component {
 public:
  int steps = 0;

 protected:
  void FixedUpdate() override { ++steps; }
};

TEST_F(TweenTest, FixedTweenAdvancesOnlyInFixedSteps) {
  auto& counter = World().CreateObject("counter").AddComponent<StepCounter>();
  float gameFixed = 0;
  float realFixed = 0;
  Animate(gameFixed, 10, 1).SetEase(Ease::kLinear).SetUpdate(UpdateMode::kFixed);
  Animate(realFixed, 10, 1).SetEase(Ease::kLinear).SetUpdate(UpdateMode::kFixed, true);
  Step(1, 0.01);  // less than a fixed step (0.02 s): nothing moves
  // The step counts are asserted first because the expected values below are derived from them.
  ASSERT_EQ(counter.steps, 0);
  EXPECT_EQ(gameFixed, 0);
  // Nine frames make 0.09 s: four fixed steps with 0.01 s left over. The tween has covered 0.08 of
  // its second, hence 0.8.
  Step(8, 0.01);
  ASSERT_EQ(counter.steps, 4);
  EXPECT_NEAR(gameFixed, 0.8f, 1e-5f);
  // At half speed a step of 0.02 game seconds stands for 0.04 real seconds.
  World().GetTime().SetTimeScale(0.5f);
  const float realBefore = realFixed;
  // Four frames at half speed add 0.02 game seconds to the 0.01 left over, enough for just one
  // more step.
  Step(4, 0.01);
  ASSERT_EQ(counter.steps, 5);
  EXPECT_NEAR(gameFixed, 1.0f, 1e-5f);
  EXPECT_NEAR(realFixed - realBefore, 0.4f, 1e-5f);
}

// Starts a tween of its own value from Update, once.
class Starter : public engine::Component {
 public:
  float value = 0;

 protected:
  void Update() override {
    // Update runs every frame; without this guard each frame would start another tween on the same
    // value.
    if (started_) return;
    started_ = true;
    To(
        GetWorld(), [this] { return value; }, [this](float v) { value = v; }, 1.0f, 1)
        .SetEase(Ease::kLinear);
  }

 private:
  bool started_ = false;
};

TEST_F(TweenTest, TweenCreatedInUpdateAdvancesInTheSameFrame) {
  auto& starter = World().CreateObject("starter").AddComponent<Starter>();
  Step(1);
  // A full frame's progress, which shows that tweens advance after the components' Update.
  EXPECT_FLOAT_EQ(starter.value, 0.25f);
}

TEST_F(TweenTest, CallbackThatKillsAndCreatesTweens) {
  float second = 0;
  float third = 0;
  TweenRef doomed;
  // The lambda captures the handle by reference and reads it only when it runs, so assigning it
  // further down is early enough.
  Animate(value_, 1, 0.25f).OnComplete([&] {
    Kill(doomed);
    EXPECT_FALSE(IsActive(doomed));
    Animate(third, 1, 1).SetEase(Ease::kLinear);
  });
  // Later in the update order than the first one, so it would run in the same pass if left alive.
  doomed = Animate(second, 1, 1).OnComplete(Note("doomed complete")).Handle();
  Step(1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(third, 0) << "created during the pass: first update in the next one";
  EXPECT_EQ(doomed.Get(), nullptr);
  Step(1);
  EXPECT_FLOAT_EQ(third, 0.25f);
  EXPECT_TRUE(journal_.empty());
}

TEST_F(TweenTest, KillStopsQuietlyAndKillCompleteJumpsToTheEnd) {
  float completed = 0;
  TweenRef stopped = Animate(value_, 10, 1).OnComplete(Note("stopped complete")).Handle();
  TweenRef finished =
      Animate(completed, 10, 1).SetDelay(5).OnStart(Note("start")).OnComplete(Note("complete")).Handle();
  Step(1);
  const float stoppedAt = value_;
  Kill(stopped);
  // This tween is still in its 5 s delay; completing it skips the wait yet fires the start
  // callback before the complete one.
  Kill(finished, true);
  EXPECT_EQ(stopped.Get(), nullptr);
  EXPECT_EQ(finished.Get(), nullptr);
  EXPECT_EQ(completed, 10);
  EXPECT_THAT(journal_, ElementsAre("start", "complete"));
  // The stopped tween had most of its second left, so these frames would move the value if it were
  // still alive.
  Step(2);
  EXPECT_EQ(value_, stoppedAt);
}

TEST_F(TweenTest, KillCompleteOfAnEndlessTweenEndsTheLoopItIsIn) {
  float yoyo = 0;
  TweenRef restart = Animate(value_, 10, 1).SetLoops(-1, LoopType::kRestart).Handle();
  TweenRef backAndForth = Animate(yoyo, 10, 1).SetLoops(-1, LoopType::kYoyo).Handle();
  Step(6);  // 1.5 s: in the second loop of each
  // There is no last loop to jump to, so completion means the end of the current one. Loop two of
  // a restart runs from 0 to 10, that of a yoyo from 10 back to 0.
  Kill(restart, true);
  Kill(backAndForth, true);
  EXPECT_EQ(value_, 10);
  EXPECT_EQ(yoyo, 0) << "the second loop of a yoyo ends on the start value";
}

TEST_F(TweenTest, AnEndlessTweenSurvivesATimeBeyondEveryLoopCount) {
  // The largest float time scale times a frame: more loops than any integer holds.
  Animate(value_, 10, 1).SetLoops(-1, LoopType::kYoyo).SetEase(Ease::kLinear);
  Step(1, 3.4e38);
  // The two steps sum to 6.8e38 s, beyond the range of a float. The phase means nothing at this
  // size, so only the bounds are checked.
  Step(1, 3.4e38);
  EXPECT_GE(value_, 0);
  EXPECT_LE(value_, 10);
}

TEST_F(TweenTest, KillCompleteFromItsOwnCallbackFinishesTheUpdate) {
  // Declared before the tween is built so that its own callback can refer to it.
  TweenRef tween;
  tween = Animate(value_, 10, 1).OnUpdate([&] { Kill(tween, true); }).OnComplete(Note("complete")).Handle();
  Step(1);
  EXPECT_EQ(value_, 10);
  // Exactly one entry: the update that was under way does not complete the tween a second time.
  EXPECT_THAT(journal_, ElementsAre("complete"));
  EXPECT_EQ(tween.Get(), nullptr);
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndTheTweenGoesOn) {
  Animate(value_, 1, 0.5f).OnUpdate([] { throw std::runtime_error("no target"); }).OnComplete(Note("done"));
  Step(2);
  EXPECT_EQ(value_, 1);
  EXPECT_THAT(journal_, ElementsAre("done"));
  EXPECT_TRUE(world_.Log().Contains(log::Level::kError, "value animation's OnUpdate callback: no target"));
}

TEST_F(TweenTest, ThrowingSetterKillsItsTweenAndTheOthersGoOn) {
  // Unlike a throwing callback, a throwing getter or setter ends the tween.
  To(
      World(), [] { return 0.0f; }, [](float) { throw std::runtime_error("gone"); }, 1, 1);
  Animate(value_, 1, 0.5f);
  Step(2);
  EXPECT_EQ(value_, 1);
  // The healthy tween finished after 0.5 s; the throwing one lasts 1 s, so it would still be
  // counted here had it not been killed.
  EXPECT_EQ(System().ActiveCount(), 0u);
  EXPECT_TRUE(world_.Log().Contains(log::Level::kError, "getter or setter threw: gone"));
}

TEST_F(TweenTest, TweenWhoseTargetIsDestroyedDiesQuietly) {
  engine::GameObject& object = World().CreateObject("target");
  TweenRef tween = Animate(value_, 10, 1).SetTarget(object).OnComplete(Note("complete")).Handle();
  float untied = 0;
  Animate(untied, 10, 1);
  Step(1);
  World().Destroy(object);
  Step(1);  // the object goes at the end of this frame
  // Read only after the frame in which the object goes, since the tween may still advance during
  // that frame.
  const float lastValue = value_;
  Step(1);
  EXPECT_EQ(tween.Get(), nullptr);
  EXPECT_EQ(value_, lastValue);
  EXPECT_EQ(System().ActiveCount(), 1u);
  Step(4);
  EXPECT_TRUE(journal_.empty());
  EXPECT_EQ(untied, 10);
}

TEST_F(TweenTest, KillTweensOfKillsOnlyThatTarget) {
  engine::GameObject& a = World().CreateObject("a");
  engine::GameObject& b = World().CreateObject("b");
  float other = 0;
  TweenRef first = Animate(value_, 1, 1).SetTarget(a).Handle();
  TweenRef second = Animate(value_, 2, 1).SetTarget(a).Handle();
  TweenRef kept = Animate(other, 1, 1).SetTarget(b).Handle();
  // Both tweens tied to this object go, although they animate the same float; the return value is
  // the number killed.
  EXPECT_EQ(System().KillTweensOf(a), 2);
  EXPECT_FALSE(IsActive(first));
  EXPECT_FALSE(IsActive(second));
  EXPECT_TRUE(IsActive(kept));
}

TEST_F(TweenTest, PausedTweenHoldsItsClockUntilPlayed) {
  TweenRef tween = Animate(value_, 10, 1).SetDelay(0.25f).SetEase(Ease::kLinear).Handle();
  Pause(tween);
  // A full second passes, four times the delay, without using any of it up.
  Step(4);
  EXPECT_EQ(value_, 0);
  EXPECT_TRUE(IsActive(tween));
  // Paused and gone are different states: the handle still resolves and the tween counts as
  // active, but it does not play.
  EXPECT_FALSE(tween->IsPlaying());
  Play(tween);
  Step(2);  // the delay, then a quarter
  EXPECT_FLOAT_EQ(value_, 2.5f);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStartValue) {
  value_ = 3;
  Animate(value_, 2, 0.5f).SetRelative();
  Step(2);
  // The start value 3 plus the offset 2; an absolute end would have given 2.
  EXPECT_EQ(value_, 5);
}

TEST_F(TweenTest, ZeroDurationCompletesAtItsFirstUpdateEvenWhenEndless) {
  // With no length, endless loops could never use up any time, so the tween completes once in
  // spite of the -1.
  TweenRef tween = Animate(value_, 4, 0).SetLoops(-1).OnComplete(Note("complete")).Handle();
  Step(1);
  EXPECT_EQ(value_, 4);
  EXPECT_THAT(journal_, ElementsAre("complete"));
  EXPECT_FALSE(IsActive(tween));
}

TEST_F(TweenTest, TimingChangesAreRefusedOnceUpdated) {
  Tween& tween = Animate(value_, 1, 1);
  Step(1);
  tween.SetLoops(3).SetDelay(2);
  // A refused call leaves the defaults of one loop and no delay, and still returns the tween so
  // the chain goes on.
  EXPECT_EQ(tween.Loops(), 1);
  EXPECT_EQ(tween.Delay(), 0);
  EXPECT_TRUE(world_.Log().Contains(log::Level::kError, "SetLoops refused"));
  EXPECT_TRUE(world_.Log().Contains(log::Level::kError, "SetDelay refused"));
}

TEST_F(TweenTest, VectorAndQuaternionValuesInterpolate) {
  glm::vec2 flat{0, 0};
  // The scalar part comes first in this constructor, so this is the identity rotation.
  glm::quat turn{1, 0, 0, 0};
  To(
      World(), [&] { return flat; }, [&](glm::vec2 v) { flat = v; }, glm::vec2(2, -4), 1)
      .SetEase(Ease::kLinear);
  const glm::quat quarter = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
  To(
      World(), [&] { return turn; }, [&](glm::quat q) { turn = q; }, quarter, 1)
      .SetEase(Ease::kLinear);
  Step(2);
  EXPECT_FLOAT_EQ(flat.x, 1);
  EXPECT_FLOAT_EQ(flat.y, -2);
  // Half of the 90 degree turn about z at half time.
  EXPECT_NEAR(glm::degrees(glm::angle(turn)), 45, 1e-3f);
  Step(2);
  // The final quaternion must equal the requested one in each component, with no rounding left
  // from interpolation.
  EXPECT_EQ(turn, quarter);
}

}  // namespace
}  // namespace lancer::tween
