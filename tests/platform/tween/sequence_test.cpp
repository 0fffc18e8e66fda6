/*
 * Builds timelines of float tweens, nested sequences and callbacks, advances a test world frame by
 * frame and checks the values and callbacks at chosen times. The fixture's tweens write into its
 * floats, while callbacks append to a shared journal, so one comparison covers both which
 * callbacks fired and in what order. Every frame here lasts 0.25 s, an exact binary fraction, so
 * frame times add up without rounding and a frame can land right on a member's boundary. Handles
 * are kept where a test asks whether a tween still exists after its sequence has ended.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/tween/sequence.h"
#include "platform/tween/tween_system.h"
#include "platform/tween/tweens.h"
#include "support/test_world.h"

namespace lancer::tween {
namespace {

using ::testing::ElementsAre;

// Each test gets its own world, two values starting at 0 and an empty journal. Line supplies
// linear members, so the expected value is start plus elapsed fraction times distance.
class SequenceTest : public ::testing::Test {
 protected:
  engine::World& World() { return world_.World(); }
  void Step(int frames, double delta = 0.25) { world_.StepFrames(frames, delta); }
  // A linear tween of `value`, for timelines that are easy to read.
  Tween& Line(float& value, float end, float duration) {
    return To(
               World(), [&value] { return value; }, [&value](float v) { value = v; }, end, duration)
        .SetEase(Ease::kLinear);
  }
  // The text is captured by value, so the callback keeps its own copy after the argument is gone;
  // the journal is reached through the fixture.
  std::function<void()> Note(const std::string& what) {
    return [this, what] { journal_.push_back(what); };
  }

  testing::TestWorld world_;
  float x_ = 0;
  float y_ = 0;
  std::vector<std::string> journal_;
};

TEST_F(SequenceTest, JoinRunsAlongsideAndIntervalWaits) {
  Tween& first = Line(x_, 1, 1);
  TweenRef member = first.Handle();
  // The x and y moves share 0 to 1 s, the gap takes 1 to 1.5 s, the second x move runs from 1.5 to
  // 2.5 s and the callback sits at 2.5 s. Join therefore adds nothing to the length here.
  Sequence& sequence = CreateSequence(World())
                           .Append(first)
                           .Join(Line(y_, 2, 1))
                           .AppendInterval(0.5f)
                           .Append(Line(x_, 3, 1))
                           .AppendCallback(Note("end"));
  TweenRef handle = sequence.Handle();
  EXPECT_FLOAT_EQ(sequence.Duration(), 2.5f);
  Step(2);  // 0.5 s
  EXPECT_FLOAT_EQ(x_, 0.5f);
  EXPECT_FLOAT_EQ(y_, 1);
  Step(3);  // 1.25 s: in the interval
  EXPECT_EQ(x_, 1);
  EXPECT_EQ(y_, 2);
  Step(3);  // 2 s: the last member starts from where the first one ended
  // Half of the way from 1 to 3. A start value taken when the tween was created, 0, would give 1.5
  // instead.
  EXPECT_FLOAT_EQ(x_, 2);
  EXPECT_TRUE(journal_.empty());
  Step(2);  // 2.5 s
  EXPECT_EQ(x_, 3);
  EXPECT_THAT(journal_, ElementsAre("end"));
  // Both handles outlive what they refer to and then yield null, which is why the test keeps
  // handles and not references for this check.
  EXPECT_EQ(handle.Get(), nullptr);
  EXPECT_EQ(member.Get(), nullptr) << "members go with their sequence";
}

TEST_F(SequenceTest, InsertPlacesMembersAndCallbacksAtTheirTime) {
  // As built, x runs over 0 to 1 s, y over 0.5 to 1.5 s and the callback sits at 0.25 s. The
  // prepended 0.25 s shifts all three: x to 0.25 to 1.25 s, y to 0.75 to 1.75 s, the callback to
  // 0.5 s.
  Sequence& sequence = CreateSequence(World())
                           .Append(Line(x_, 1, 1))
                           .Insert(0.5f, Line(y_, 1, 1))
                           .InsertCallback(0.25f, Note("quarter"))
                           .PrependInterval(0.25f);
  EXPECT_FLOAT_EQ(sequence.Duration(), 1.75f);
  Step(1);  // 0.25 s: everything was moved back by the prepended interval
  EXPECT_EQ(x_, 0);
  EXPECT_TRUE(journal_.empty());
  Step(1);
  EXPECT_THAT(journal_, ElementsAre("quarter"));
  Step(2);  // 1 s: 0.75 s into the timeline as built
  EXPECT_FLOAT_EQ(x_, 0.75f);
  EXPECT_FLOAT_EQ(y_, 0.25f);
}

TEST_F(SequenceTest, MembersKeepTheirOwnLoopsEasesAndDelays) {
  float z = 0;
  // The first member fills 0 to 1 s with its two loops. The other two start at 1 s: y ends at 2 s,
  // and z waits until 1.5 s, then also ends at 2 s.
  CreateSequence(World())
      .Append(Line(x_, 1, 0.5f).SetLoops(2, LoopType::kYoyo))  // takes 1 s
      .Append(Line(y_, 1, 1).SetEase(Ease::kInQuad))
      .Join(Line(z, 1, 0.5f).SetDelay(0.5f));
  Step(3);  // 0.75 s: on the way back
  EXPECT_FLOAT_EQ(x_, 0.5f);
  Step(1);
  EXPECT_EQ(x_, 0);
  Step(2);  // 1.5 s
  // Halfway through its second, the quadratic ease gives 0.5 squared.
  EXPECT_FLOAT_EQ(y_, 0.25f);
  EXPECT_EQ(z, 0) << "its delay has only just ended";
  Step(1);
  EXPECT_FLOAT_EQ(z, 0.5f);
}

TEST_F(SequenceTest, CallbacksFireInTimelineOrder) {
  CreateSequence(World())
      .Append(Line(x_, 1, 0.5f).OnStart(Note("a start")).OnComplete(Note("a complete")))
      .AppendCallback(Note("between"))
      .Append(Line(y_, 1, 0.5f).OnStart(Note("b start")).OnComplete(Note("b complete")))
      .OnStart(Note("sequence start"))
      .OnComplete(Note("sequence complete"));
  Step(1);
  EXPECT_THAT(journal_, ElementsAre("sequence start", "a start"));
  // This covers 0.25 to 1 s. At 0.5 s the first member's end, the callback and the second member's
  // start share one time, and their order must still follow the order in which they were appended.
  Step(3);
  EXPECT_THAT(journal_, ElementsAre("sequence start", "a start", "a complete", "between", "b start",
                                    "b complete", "sequence complete"));
}

TEST_F(SequenceTest, RestartLoopSetsMembersBackInReverseOrder) {
  // Two moves of the same value: rewinding must end on the first one's start, not the second one's. The
  // member on y must be back at its start too, though the new loop has not reached it yet.
  int firstCompletions = 0;
  // Each loop takes 2 s: x goes to 5, then on to 10 while y goes to 1. Rewinding in forward order
  // would write the second move's start last and leave x at 5.
  CreateSequence(World())
      .Append(Line(x_, 5, 1).OnComplete([&] { ++firstCompletions; }))
      .Append(Line(x_, 10, 1))
      .Join(Line(y_, 1, 1))
      .SetLoops(2, LoopType::kRestart);
  Step(8);
  EXPECT_FLOAT_EQ(x_, 0) << "2 s: the second loop begins";
  EXPECT_EQ(y_, 0);
  Step(1);
  EXPECT_FLOAT_EQ(x_, 1.25f);
  EXPECT_EQ(y_, 0);
  // 3.5 s is 1.5 s into the second loop, so both later members are halfway: x between 5 and 10, y
  // between 0 and 1.
  Step(5);
  EXPECT_FLOAT_EQ(x_, 7.5f);
  EXPECT_FLOAT_EQ(y_, 0.5f);
  Step(2);
  EXPECT_EQ(x_, 10);
  EXPECT_EQ(firstCompletions, 2) << "once per loop";
}

TEST_F(SequenceTest, YoyoPlaysTheTimelineBackAndFiresCallbacksOnlyForward) {
  int atStart = 0;
  int inMiddle = 0;
  int atEnd = 0;
  // One pass takes 2 s, with callbacks at 0, 1 and 2 s of the timeline. The second pass runs
  // backwards, so its timeline position is 4 s minus the elapsed time: 2.5 s maps to 1.5 s and
  // 3.25 s maps to 0.75 s.
  TweenRef sequence = CreateSequence(World())
                          .InsertCallback(0, [&] { ++atStart; })
                          .Append(Line(x_, 5, 1))
                          .AppendCallback([&] { ++inMiddle; })
                          .Append(Line(x_, 10, 1))
                          .AppendCallback([&] { ++atEnd; })
                          .SetLoops(3, LoopType::kYoyo)
                          .Handle();
  Step(1);
  EXPECT_EQ(atStart, 1);
  Step(9);  // 2.5 s: back through the second move
  EXPECT_FLOAT_EQ(x_, 7.5f);
  Step(3);  // 3.25 s: this frame crossed from the second move into the first, which must be set last
  EXPECT_FLOAT_EQ(x_, 3.75f);
  Step(1);  // 3.5 s
  EXPECT_FLOAT_EQ(x_, 2.5f);
  EXPECT_EQ(atEnd, 1);
  // The way back has already gone over the callback at 1 s without raising its count.
  EXPECT_EQ(inMiddle, 1);
  Step(10);  // 6 s: forward again, done
  EXPECT_EQ(x_, 10);
  EXPECT_EQ(atStart, 2);
  EXPECT_EQ(inMiddle, 2);
  EXPECT_EQ(atEnd, 2);
  EXPECT_FALSE(IsActive(sequence));
}

TEST_F(SequenceTest, NestedSequencePlaysInsideItsParent) {
  // One inner pass takes 1 s, so with two loops the inner sequence fills 0.5 to 2.5 s of its
  // parent.
  Sequence& inner = CreateSequence(World()).Append(Line(x_, 1, 0.5f)).Append(Line(x_, 2, 0.5f));
  inner.SetLoops(2, LoopType::kRestart);
  CreateSequence(World()).Append(Line(y_, 1, 0.5f)).Append(inner).OnComplete(Note("complete"));
  Step(3);  // 0.75 s
  EXPECT_EQ(y_, 1);
  // The inner sequence has run for 0.25 s, half of its first move.
  EXPECT_FLOAT_EQ(x_, 0.5f);
  Step(6);  // 2.25 s: three quarters into the inner sequence's second loop
  // Inner time is 1.75 s, which is 0.75 s into its second pass and halfway from 1 to 2.
  EXPECT_FLOAT_EQ(x_, 1.5f);
  Step(1);
  EXPECT_EQ(x_, 2);
  EXPECT_THAT(journal_, ElementsAre("complete"));
}

TEST_F(SequenceTest, MemberWhoseTargetDiesKillsTheSequenceQuietly) {
  engine::GameObject& object = World().CreateObject("target");
  TweenRef sequence = CreateSequence(World())
                          .Append(Line(x_, 1, 1))
                          .Append(Line(y_, 1, 1).SetTarget(object))
                          .AppendCallback(Note("end"))
                          .OnComplete(Note("complete"))
                          .Handle();
  Step(1);
  World().Destroy(object);  // long before the tied member is reached
  Step(2);
  // Taken once the sequence is gone. The member on x was not tied to the object, so an unchanged
  // value two seconds later shows that it stopped along with the tied one.
  const float x = x_;
  EXPECT_EQ(sequence.Get(), nullptr);
  Step(8);
  EXPECT_EQ(x_, x);
  EXPECT_EQ(y_, 0);
  EXPECT_TRUE(journal_.empty());
}

TEST_F(SequenceTest, KillCompleteRunsTheRestOfTheTimeline) {
  Sequence& sequence = CreateSequence(World())
                           .Append(Line(x_, 1, 1))
                           .AppendCallback(Note("middle"))
                           .Append(Line(x_, 3, 1).OnComplete(Note("second complete")))
                           .OnComplete(Note("complete"));
  Step(1);
  // The call covers everything from 0.25 s to the end at 2 s with no frame in between, yet the
  // callbacks passed on the way must fire in timeline order, the sequence's own last.
  sequence.Kill(true);
  EXPECT_EQ(x_, 3);
  EXPECT_THAT(journal_, ElementsAre("middle", "second complete", "complete"));
}

TEST_F(SequenceTest, CallbacksOnlySequenceCompletesAtItsFirstUpdate) {
  // The callbacks give the timeline no length, so its start and its end coincide and a single
  // frame must run both and then complete.
  CreateSequence(World())
      .AppendCallback(Note("one"))
      .AppendCallback(Note("two"))
      .OnComplete(Note("complete"));
  Step(1);
  EXPECT_THAT(journal_, ElementsAre("one", "two", "complete"));
}

TEST_F(SequenceTest, RefusesTweensItCannotTakeAndEditsOnceRunning) {
  Tween& running = Line(x_, 1, 1);
  // Ten seconds long, so that the member and its sequence still exist at the last checks, 1 s into
  // the test.
  Tween& member = Line(y_, 1, 10);
  Sequence& sequence = CreateSequence(World()).Append(member);
  Step(1);
  sequence.Append(Line(y_, 5, 1));
  EXPECT_TRUE(world_.Log().Contains(log::Level::kError, "Sequence edit refused"));
  Sequence& other = CreateSequence(World());
  // Three refusals in one chain, each for a different reason. Append returns the sequence even
  // when it refuses, so the later calls still run.
  other.Append(running).Append(member).Append(other);
  EXPECT_TRUE(world_.Log().Contains(log::Level::kError, "already been updated"));
  EXPECT_TRUE(world_.Log().Contains(log::Level::kError, "already inside a sequence"));
  EXPECT_TRUE(world_.Log().Contains(log::Level::kError, "cannot contain itself"));
  // None of the three attempts may have left any length behind.
  EXPECT_EQ(other.Duration(), 0);
  Step(3);
  EXPECT_EQ(x_, 1) << "a refused tween goes on by itself";
  // Killing a member by itself is refused with a warning, so it has to be still active afterwards.
  member.Kill();
  EXPECT_TRUE(world_.Log().Contains(log::Level::kWarning, "goes with its sequence"));
  EXPECT_TRUE(member.IsActive());
}

}  // namespace
}  // namespace lancer::tween
