/*
 * Exercises a component that owns a tween made by a factory function: starting, pausing, replaying
 * by id, and its end along with the component. The fixture counts factory calls and completions,
 * which tells a replay of the same tween from a newly built one even where the values look alike.
 * The last two tests call Restart directly on a sequence and on a looping tween, with no component
 * involved.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/tween/sequence.h"
#include "platform/tween/tween_animation.h"
#include "platform/tween/tweens.h"
#include "support/test_world.h"

namespace lancer::tween {
namespace {

// Animations of plain floats over 1 s of linear time, in 0.25 s frames.
class Animations : public ::testing::Test {
 protected:
  // Adds an animation whose factory makes a linear one-second tween of the given float. The float
  // is captured by reference and read through the getter, so a later build starts from whatever it
  // holds at that time.
  TweenAnimation& Add(engine::GameObject& object, float& value, float end, TweenAnimationDef def) {
    return object.AddComponent<TweenAnimation>(
        std::move(def), [&value, end, this](TweenAnimation& self) -> Tween& {
          ++builds_;
          return To(
                     self.GetWorld(), [&value] { return value; }, [&value](float v) { value = v; }, end, 1.0f)
              .SetEase(Ease::kLinear)
              .SetTarget(self.GetTransform())
              .OnComplete([this] { ++completions_; });
        });
  }
  engine::GameObject& Object(const char* name = "eyes") { return world_.World().CreateObject(name); }
  void Step(int frames) { world_.StepFrames(frames, 0.25); }

  testing::TestWorld world_;
  int builds_ = 0;
  int completions_ = 0;
};

TEST_F(Animations, AutoPlayStartsAtOnceAndPauseHoldsTheValueUntilPlay) {
  float value = 0;
  TweenAnimation& idle = Add(Object(), value, 4, {.id = "idle"});
  Step(1);
  EXPECT_FLOAT_EQ(value, 1);
  idle.Pause();
  // Half a second passes while paused. Were the clock still running, the value would be at 3 after
  // these frames.
  Step(2);
  EXPECT_FLOAT_EQ(value, 1);
  EXPECT_FALSE(idle.IsPlaying());
  idle.Play();
  // The three quarters that were left at the pause, which brings the total to the full second.
  Step(3);
  EXPECT_FLOAT_EQ(value, 4);
  EXPECT_EQ(completions_, 1);
  EXPECT_FALSE(IsActive(idle.Handle())) << "auto-killed when done";
}

TEST_F(Animations, PlayByIdReachesEveryAnimationWithThatIdOnItsObjectOnly) {
  engine::GameObject& eyes = Object();
  float left = 0;
  float right = 0;
  float blink = 0;
  float elsewhere = 0;
  TweenAnimation& first = Add(eyes, left, 1, {.id = "1", .autoPlay = false});
  Add(eyes, right, 1, {.id = "1", .autoPlay = false});
  Add(eyes, blink, 1, {.id = "2", .autoPlay = false});
  // The same id on another object, to show that the lookup stops at the object's border.
  Add(Object("other"), elsewhere, 1, {.id = "1", .autoPlay = false});
  Step(2);
  EXPECT_EQ(left + right + blink + elsewhere, 0) << "built paused";
  // The result is the number of animations reached: the one called and its sibling with the same
  // id, but neither the blink nor the other object's animation.
  EXPECT_EQ(first.Play("1"), 2);
  EXPECT_EQ(first.Play("missing"), 0);
  Step(4);
  EXPECT_FLOAT_EQ(left, 1);
  EXPECT_FLOAT_EQ(right, 1);
  EXPECT_EQ(blink, 0);
  EXPECT_EQ(elsewhere, 0);
}

TEST_F(Animations, RestartGoesBackToTheStartValueAndKeptAnimationsReplay) {
  float value = 0;
  TweenAnimation& kept = Add(Object(), value, 8, {.id = "1", .autoKill = false});
  Step(2);
  EXPECT_FLOAT_EQ(value, 4);
  // The start value is written back within the call itself, which is why the check below needs no
  // frame in between.
  kept.Restart();
  EXPECT_FLOAT_EQ(value, 0) << "the value it started from, not the one it stands at";
  Step(4);
  EXPECT_FLOAT_EQ(value, 8);
  // The run that Restart cut short at 4 does not count as a completion.
  EXPECT_EQ(completions_, 1);
  // Kept at its end: Play moves nothing, Restart replays it, all with the one tween built at awake.
  ASSERT_TRUE(IsActive(kept.Handle()));
  // A finished tween that is kept has no time left to play, so the completion count must stay
  // where it is.
  kept.Play();
  Step(2);
  EXPECT_EQ(completions_, 1);
  EXPECT_EQ(kept.Restart("1"), 1);
  Step(1);
  EXPECT_FLOAT_EQ(value, 2);
  Step(3);
  EXPECT_EQ(completions_, 2);
  // Still the first tween after two restarts; a rebuild would also have taken the value at that
  // moment as its start.
  EXPECT_EQ(builds_, 1);
}

TEST_F(Animations, FinishedAutoKilledAnimationIsBuiltAnewFromTheCurrentValue) {
  float value = 0;
  TweenAnimation& once = Add(Object(), value, 2, {});
  // Four frames finish the tween, and with the default settings it is then gone.
  Step(4);
  ASSERT_FLOAT_EQ(value, 2);
  // Moved by hand so that the two possible starts differ: a new tween from 1 to 2 is at 1.5 after
  // half its time, whereas a replay from 0 would be at 1.
  value = 1;
  once.Restart();
  Step(2);
  EXPECT_FLOAT_EQ(value, 1.5f);
  EXPECT_EQ(builds_, 2);
}

TEST_F(Animations, AnimationOnAnInactiveObjectWaitsAndDiesWithItsComponent) {
  float value = 0;
  engine::GameObject& object = Object();
  object.SetActive(false);
  TweenAnimation& animation = Add(object, value, 4, {});
  Step(2);
  EXPECT_EQ(builds_, 0) << "built when it awakes";
  object.SetActive(true);
  Step(1);
  EXPECT_FLOAT_EQ(value, 1);
  // Copied before the destroy call, because the component must not be used for the later check
  // once it is gone.
  const TweenRef handle = animation.Handle();
  world_.World().Destroy(animation);
  Step(1);  // the component works to the end of the frame
  // Read after the component's last frame. The tween would still have time left in the next two
  // frames, so an unchanged value shows that it died.
  const float last = value;
  Step(2);
  EXPECT_FALSE(IsActive(handle));
  EXPECT_EQ(value, last);
}

TEST(TweenRestart, SequenceGoesBackThroughItsMembersAndFiresTheirCallbacksAgain) {
  testing::TestWorld world;
  float a = 0;
  float b = 0;
  int calls = 0;
  const auto linear = [&](float& value) -> Tween& {
    return To(
               world.World(), [&value] { return value; }, [&value](float v) { value = v; }, 1, 0.5f)
        .SetEase(Ease::kLinear);
  };
  Sequence& sequence = CreateSequence(world.World());
  // The first member fills 0 to 0.5 s, the callback sits at 0.5 s and the second member ends at 1
  // s.
  sequence.Append(linear(a)).AppendCallback([&] { ++calls; }).Append(linear(b));
  world.StepFrames(3, 0.25);  // a done, the callback passed, b halfway
  EXPECT_FLOAT_EQ(b, 0.5f);
  // Both members return to 0 at once, the finished one as well as the one that is halfway.
  sequence.Restart();
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  world.StepFrames(4, 0.25);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  // One call from the first pass and one from the replay; rewinding past the callback adds none.
  EXPECT_EQ(calls, 2);
}

TEST(TweenRestart, ReplaysTheDelayAndEveryLoopFromTheStart) {
  testing::TestWorld world;
  float value = 0;
  // The delay ends at 0.5 s, the way up at 1.5 s and the way back at 2.5 s, so 1.75 s is a quarter
  // of the way down.
  Tween& tween = To(
                     world.World(), [&] { return value; }, [&](float v) { value = v; }, 1, 1)
                     .SetEase(Ease::kLinear)
                     .SetDelay(0.5f)
                     .SetLoops(2, LoopType::kYoyo);
  world.StepFrames(7, 0.25);  // 0.5 s delay, then 1 s up, 0.25 s back down
  EXPECT_FLOAT_EQ(value, 0.75f);
  tween.Restart();
  EXPECT_FLOAT_EQ(value, 0);
  world.StepFrames(2, 0.25);
  EXPECT_FLOAT_EQ(value, 0) << "the delay runs again";
  world.StepFrames(2, 0.25);
  // Halfway up in the first loop again. Without the renewed delay the value would already have
  // reached 1 here.
  EXPECT_FLOAT_EQ(value, 0.5f);
}

}  // namespace
}  // namespace lancer::tween
