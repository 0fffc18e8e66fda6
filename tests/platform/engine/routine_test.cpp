/*
 * Starts coroutine routines on a component and steps a test world frame by frame to check when
 * they resume and what ends them. The routines write "frame:text" entries into a journal, so one
 * comparison checks both the order and the frame of each step. A routine runs up to its first wait
 * inside StartRoutine, and from then on the world resumes it while stepping. The name given at the
 * start is the handle for stopping or querying it later.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include "platform/engine/world.h"
#include "support/test_world.h"

namespace lancer::engine {
namespace {

using ::testing::ElementsAre;
using testing::Journal;

// Writes what its routines do into a journal, with the frame number.
class Runner : public Component {
 public:
  // The journal is borrowed, not copied, so it must outlive the component, including hooks that
  // run while the world is torn down.
  explicit Runner(Journal& journal) : journal_(&journal) {}

  void Note(const std::string& what) {
    journal_->push_back(std::to_string(GetWorld().GetTime().FrameCount()) + ":" + what);
  }
  void LateUpdate() override {
    if (noteLateUpdate) Note("LateUpdate");
  }

  // Notes one tick per resume and "done" one frame after the last tick. With a count of 2, started
  // in frame 1, it gives 1:tick, 2:tick, 3:done.
  Routine Frames(int count) {
    for (int i = 0; i < count; ++i) {
      Note("tick");
      co_await NextFrame();
    }
    Note("done");
  }
  // Waits on the scaled game clock, so a time scale of 0 holds it for as long as the scale stays
  // there.
  Routine GameSeconds(double seconds) {
    co_await WaitForSeconds(seconds);
    Note("game");
  }
  Routine RealSeconds(double seconds) {
    co_await WaitForSecondsRealtime(seconds);
    Note("real");
  }
  Routine AtEndOfFrame() {
    co_await EndOfFrame();
    Note("end");
  }
  Routine Inner() {
    Note("inner start");
    co_await NextFrame();
    Note("inner end");
  }
  // Awaiting another routine starts it within the same call, and this one goes on in the frame in
  // which the inner one ends.
  Routine Outer() {
    co_await Inner();
    Note("outer after inner");
  }
  // Must be started under the name "self", or the stop finds another routine or none. The body is
  // still running when it stops itself, so it goes on to the next co_await and is not resumed from
  // there.
  Routine StopsItself() {
    Note("before");
    StopRoutine("self");
    co_await NextFrame();
    Note("after");  // never reached
  }

  // Off by default, so that the journals of the other tests hold routine entries only.
  bool noteLateUpdate = false;

 private:
  Journal* journal_;
};

class RoutineTest : public ::testing::Test {
 protected:
  Journal journal_;  // outlives the world, whose teardown still reports hooks
  testing::TestWorld world_;
  // Initialised from the two members above, so it has to stay declared after them.
  Runner& runner_ = world_.World().CreateObject("runner").AddComponent<Runner>(journal_);
};

TEST_F(RoutineTest, RunsAtOnceThenOncePerFrameAfterUpdate) {
  world_.StepFrames(1);
  // The first tick already carries frame 1, because the body runs up to its first wait before
  // StartRoutine returns.
  runner_.StartRoutine("frames", runner_.Frames(2));
  EXPECT_THAT(journal_, ElementsAre("1:tick"));
  EXPECT_TRUE(runner_.IsRoutineRunning("frames"));
  world_.StepFrames(3);
  EXPECT_THAT(journal_, ElementsAre("1:tick", "2:tick", "3:done"));
  EXPECT_FALSE(runner_.IsRoutineRunning("frames"));
  EXPECT_EQ(world_.World().Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, RealTimeWaitIgnoresTheTimeScaleAndGameTimeWaitStopsAtZero) {
  world_.World().GetTime().SetTimeScale(0);
  runner_.StartRoutine("game", runner_.GameSeconds(0.5));
  runner_.StartRoutine("real", runner_.RealSeconds(2));
  world_.StepSeconds(1.9);
  EXPECT_TRUE(journal_.empty());
  world_.StepSeconds(0.2);
  ASSERT_EQ(journal_.size(), 1u);
  // Two seconds are 120 frames of 1/60 s. Summed frame times can fall just short of 2, in which
  // case the wait ends one frame later.
  EXPECT_THAT(journal_[0], ::testing::AnyOf("120:real", "121:real"));
  world_.StepSeconds(10);
  EXPECT_EQ(journal_.size(), 1u);
  EXPECT_TRUE(runner_.IsRoutineRunning("game"));
}

TEST_F(RoutineTest, GameTimeWaitFollowsTheTimeScale) {
  world_.World().GetTime().SetTimeScale(0.2f);
  runner_.StartRoutine("game", runner_.GameSeconds(0.5));
  // Half a second of game time at scale 0.2 takes 0.5 / 0.2 = 2.5 real seconds, or 150 frames.
  // This step stops at about frame 147, and the next one passes 150.
  world_.StepSeconds(2.45);
  EXPECT_TRUE(journal_.empty());
  world_.StepSeconds(0.1);
  EXPECT_THAT(journal_, ElementsAre("150:game"));
}

TEST_F(RoutineTest, EndOfFrameWaitResumesAfterLateUpdate) {
  runner_.noteLateUpdate = true;
  world_.StepFrames(1);
  // Drops the LateUpdate entry of frame 1, so that only the frame under test is compared.
  journal_.clear();
  runner_.StartRoutine("end", runner_.AtEndOfFrame());
  world_.StepFrames(1);
  // Started between frames, so it resumes at the end of the next one.
  EXPECT_THAT(journal_, ElementsAre("2:LateUpdate", "2:end"));
}

// One way to end a running routine, with the number of ticks it should have noted by then.
struct StopCase {
  const char* name;
  // A plain function pointer, so the lambdas given for it can't capture anything and get all they
  // need as arguments.
  void (*stop)(Runner&, World&);
  std::size_t ticks;  // a destroy takes effect at the end of the frame, after that frame's resume
  friend void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }
};

class RoutineStop : public ::testing::TestWithParam<StopCase> {};

TEST_P(RoutineStop, EndsTheRoutine) {
  Journal journal;
  testing::TestWorld world;
  Runner& runner = world.World().CreateObject("runner").AddComponent<Runner>(journal);
  // Turns false when the component is destroyed. The plain reference dangles in those cases, so it
  // may be used after the steps only if this still holds.
  Ref<Runner> ref(runner);
  // A hundred ticks outlast the five frames stepped here, so the routine can't end by itself and
  // hide a stop that did nothing.
  runner.StartRoutine("frames", runner.Frames(100));
  world.StepFrames(2);
  GetParam().stop(runner, world.World());
  world.StepFrames(3);
  // The start and two frames give 3 ticks. A destroyed runner still gets its resume in the third
  // frame, which makes 4.
  EXPECT_EQ(journal.size(), GetParam().ticks);
  EXPECT_EQ(world.World().Routines().RunningCount(), 0u);
  if (ref) {
    EXPECT_FALSE(runner.IsRoutineRunning("frames"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RoutineStop,
    ::testing::Values(StopCase{"ByName", [](Runner& r, World&) { r.StopRoutine("frames"); }, 3},
                      StopCase{"All", [](Runner& r, World&) { r.StopAllRoutines(); }, 3},
                      StopCase{"DestroyComponent", [](Runner& r, World& w) { w.Destroy(r); }, 4},
                      StopCase{"DestroyObject", [](Runner& r, World& w) { w.Destroy(r.GetGameObject()); }, 4},
                      StopCase{"DeactivateObject",
                               [](Runner& r, World&) { r.GetGameObject().SetActive(false); }, 3}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(RoutineTest, DisablingTheComponentDoesNotStopItsRoutines) {
  runner_.StartRoutine("frames", runner_.Frames(2));
  // Only the component is disabled. Deactivating its whole object does stop the routines, as the
  // DeactivateObject case above shows.
  runner_.SetEnabled(false);
  world_.StepFrames(2);
  EXPECT_THAT(journal_, ElementsAre("0:tick", "1:tick", "2:done"));
}

TEST_F(RoutineTest, StoppingOneNameLeavesTheOthers) {
  runner_.StartRoutine("a", runner_.Frames(3));
  runner_.StartRoutine("b", runner_.GameSeconds(0.05));
  runner_.StopRoutine("a");
  world_.StepSeconds(0.1);
  // The 0.05 s wait is over after three frames of 1/60 s, while "a" leaves only the tick from its
  // start.
  EXPECT_THAT(journal_, ElementsAre("0:tick", "3:game"));
}

TEST_F(RoutineTest, AwaitedRoutineRunsToItsEndFirst) {
  runner_.StartRoutine("outer", runner_.Outer());
  world_.StepFrames(2);
  EXPECT_THAT(journal_, ElementsAre("0:inner start", "1:inner end", "1:outer after inner"));
  EXPECT_EQ(world_.World().Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, RoutineMayStopItself) {
  runner_.StartRoutine("self", runner_.StopsItself());
  world_.StepFrames(2);
  EXPECT_THAT(journal_, ElementsAre("0:before"));
  EXPECT_EQ(world_.World().Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, WaitsForAConditionAndForAnOperation) {
  bool flag = false;
  AsyncOperation operation;
  // The lambda captures nothing and takes all it needs as parameters, because a coroutine keeps
  // its parameters in its own frame but not the captures of its lambda. The flag is passed by
  // reference and so must live until the wait has ended.
  auto routine = [](Runner& self, bool& ready, AsyncOperation op) -> Routine {
    co_await WaitUntil([&ready] { return ready; });
    self.Note("condition");
    co_await WaitFor(op);
    self.Note("operation");
  };
  runner_.StartRoutine("waits", routine(runner_, flag, operation));
  world_.StepFrames(3);
  flag = true;
  world_.StepFrames(1);
  world_.StepFrames(2);
  // Completing this handle also ends the wait on the copy the routine holds, so copies share one
  // completion state.
  operation.Complete();
  world_.StepFrames(1);
  EXPECT_THAT(journal_, ElementsAre("4:condition", "7:operation"));
}

TEST_F(RoutineTest, StartOnAnInactiveObjectIsRefused) {
  runner_.GetGameObject().SetActive(false);
  // Calling Frames only creates the coroutine and its body waits for StartRoutine, so a refused
  // start leaves no tick at all.
  runner_.StartRoutine("frames", runner_.Frames(1));
  EXPECT_TRUE(journal_.empty());
  EXPECT_TRUE(world_.Log().Contains(log::Level::kWarning, "couldn't be started"));
}

TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutine) {
  auto throws = []() -> Routine {
    // Waiting first makes the exception leave the routine while the world steps, not inside
    // StartRoutine. The world has to log it and go on with the other routine.
    co_await NextFrame();
    throw std::runtime_error("boom");
  };
  runner_.StartRoutine("throws", throws());
  runner_.StartRoutine("frames", runner_.Frames(2));
  world_.StepFrames(3);
  EXPECT_TRUE(world_.Log().Contains(log::Level::kError, "boom"));
  EXPECT_THAT(journal_, ElementsAre("0:tick", "1:tick", "2:done"));
}

}  // namespace
}  // namespace lancer::engine
