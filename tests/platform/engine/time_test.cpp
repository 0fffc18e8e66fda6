/*
 * Checks the world's clocks, the fixed-step loop and the queue of delayed calls by stepping frames
 * of known length and counting what runs. Game time is real time multiplied by the time scale;
 * delayed calls and fixed steps follow game time. Most tests use a component that records when its
 * methods are called. The last test drives the queue directly with random calls and compares it
 * with a simple model after every run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <random>

#include "platform/engine/world.h"
#include "support/test_world.h"

namespace lancer::engine {
namespace {

using ::testing::ElementsAre;

// Counts calls of its bound methods and the fixed steps it sees.
class Ticker : public Component {
 public:
  // Invoke names its method by a string, so each method has to be bound to its name before it can
  // be called that way.
  Ticker() {
    BindMethod("Fire", &Ticker::Fire);
    BindMethod("Chain", &Ticker::Chain);
  }
  // Records real time, so that a test can measure the delay under any time scale.
  void Fire() { fired.push_back(GetWorld().GetTime().RealTime()); }
  void Chain() {
    order.push_back("chain");
    Invoke("Fire", 0);  // queued during the run: waits for the next frame
  }
  void FixedUpdate() override { ++fixedSteps; }

  std::vector<double> fired;
  std::vector<std::string> order;
  int fixedSteps = 0;
};

class TimeTest : public ::testing::Test {
 protected:
  testing::TestWorld world_;
  Ticker& ticker_ = world_.World().CreateObject("ticker").AddComponent<Ticker>();
};

struct DelayCase {
  float timeScale;
  float delay;
  // The delay divided by the time scale, except that a zero delay still has to wait for the first
  // frame.
  double firesAfterRealSeconds;  // < 0: never within 60 s
  friend void PrintTo(const DelayCase& c, std::ostream* os) {
    *os << "scale " << c.timeScale << " delay " << c.delay;
  }
};

class DelayedCallTiming : public ::testing::TestWithParam<DelayCase> {};

TEST_P(DelayedCallTiming, FiresWhenGameTimeReachesTheDelay) {
  testing::TestWorld world;
  Ticker& ticker = world.World().CreateObject("ticker").AddComponent<Ticker>();
  world.World().GetTime().SetTimeScale(GetParam().timeScale);
  ticker.Invoke("Fire", GetParam().delay);
  world.StepSeconds(60);
  if (GetParam().firesAfterRealSeconds < 0) {
    EXPECT_TRUE(ticker.fired.empty());
    // At a scale of 0 the call is held back, not dropped, so it still counts as pending.
    EXPECT_TRUE(ticker.IsInvoking("Fire"));
    return;
  }
  ASSERT_EQ(ticker.fired.size(), 1u);
  // Fires in the first frame at or after the due time.
  EXPECT_GE(ticker.fired[0], GetParam().firesAfterRealSeconds - 1e-6);
  // A call may be late by less than one frame, since the queue is only looked at once per frame.
  EXPECT_LT(ticker.fired[0], GetParam().firesAfterRealSeconds + testing::TestWorld::kFrame);
  EXPECT_FALSE(ticker.IsInvoking("Fire"));
}

// At scale 0.2 a delay of 0.5 takes 0.5 / 0.2 = 2.5 real seconds, and at scale 2 a delay of 1
// takes 0.5. The last case has no delay and fires in the first frame, at 1/60 s.
INSTANTIATE_TEST_SUITE_P(TimeScales, DelayedCallTiming,
                         ::testing::Values(DelayCase{1.0f, 0.5f, 0.5}, DelayCase{0.2f, 0.5f, 2.5},
                                           DelayCase{2.0f, 1.0f, 0.5}, DelayCase{0.0f, 0.5f, -1},
                                           DelayCase{1.0f, 0.0f, 1.0 / 60.0}));

TEST_F(TimeTest, DelayedCallsCancelByNameAndVanishWithTheirComponent) {
  ticker_.Invoke("Fire", 0.1f);
  ticker_.Invoke("Chain", 0.1f);
  ticker_.CancelInvoke("Fire");
  EXPECT_FALSE(ticker_.IsInvoking("Fire"));
  EXPECT_TRUE(ticker_.IsInvoking("Chain"));
  world_.StepSeconds(0.2);
  EXPECT_THAT(ticker_.order, ElementsAre("chain"));

  ticker_.Invoke("Fire", 0.1f);
  world_.World().Destroy(ticker_.GetGameObject());
  // One frame is far shorter than the 0.1 s delay, so the queue can only be empty because the call
  // went away with its component.
  world_.StepFrames(1);
  EXPECT_EQ(world_.World().GetDelayedCalls().PendingCount(), 0u);
}

TEST_F(TimeTest, DelayedCallQueuedWhileCallsRunWaitsForTheNextFrame) {
  ticker_.Invoke("Chain", 0);
  world_.StepFrames(1);
  EXPECT_THAT(ticker_.order, ElementsAre("chain"));
  // The inner call is due at once but must not join the run that queued it. Otherwise a method
  // that invokes itself with no delay would keep the frame from ever ending.
  EXPECT_TRUE(ticker_.fired.empty());
  world_.StepFrames(1);
  EXPECT_EQ(ticker_.fired.size(), 1u);
}

TEST_F(TimeTest, DelayedCallsGoOnWhileTheObjectIsInactive) {
  ticker_.Invoke("Fire", 0.1f);
  // Inactive objects keep their delayed calls, whereas destroying the object removes them, as
  // tested above.
  ticker_.GetGameObject().SetActive(false);
  world_.StepSeconds(0.2);
  EXPECT_EQ(ticker_.fired.size(), 1u);
}

TEST_F(TimeTest, UnboundMethodLogsAnError) {
  ticker_.Invoke("Missing", 0);
  world_.StepFrames(1);
  EXPECT_TRUE(world_.Log().Contains(log::Level::kError, "ticker.Missing couldn't be called"));
}

// The expected count is frames * frameDelta * timeScale / fixedDelta, unless a frame is long
// enough to be capped.
struct FixedCase {
  const char* name;
  double frameDelta;
  float timeScale;
  float fixedDelta;
  int frames;
  int expectedSteps;
  friend void PrintTo(const FixedCase& c, std::ostream* os) { *os << c.name; }
};

class FixedSteps : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedSteps, FollowTheScaledAccumulator) {
  const FixedCase& c = GetParam();
  testing::TestWorld world;
  Ticker& ticker = world.World().CreateObject("ticker").AddComponent<Ticker>();
  // A frame of zero length adds no game time, so the count below starts from an empty accumulator.
  world.StepFrames(1, 0);  // Start, so that FixedUpdate is dispatched from the next frame on
  world.World().GetTime().SetTimeScale(c.timeScale);
  world.World().GetTime().SetFixedDeltaTime(c.fixedDelta);
  world.StepFrames(c.frames, c.frameDelta);
  EXPECT_EQ(ticker.fixedSteps, c.expectedSteps);
}

// One real second at scale 1 gives 1 / 0.02 = 50 steps. At scale 0.2 it gives 0.2 / 0.02 = 10, or
// 50 again with the step scaled to 0.004. The 10 s frame would need 500 steps; 16 steps mean that
// it was cut to at least 0.32 s but less than 0.34 s.
INSTANTIATE_TEST_SUITE_P(
    Cases, FixedSteps,
    ::testing::Values(FixedCase{"SixtyFpsGivesFiftyStepsASecond", 1.0 / 60, 1, 0.02f, 60, 50},
                      FixedCase{"LongFrameRunsSeveralSteps", 0.1, 1, 0.02f, 1, 5},
                      FixedCase{"SlowMotionWithScaledStep", 1.0 / 60, 0.2f, 0.004f, 60, 50},
                      FixedCase{"SlowMotionWithDefaultStep", 1.0 / 60, 0.2f, 0.02f, 60, 10},
                      FixedCase{"TimeScaleZeroStopsSteps", 1.0 / 60, 0, 0.02f, 120, 0},
                      FixedCase{"HugeFrameIsCappedAtMaximumDelta", 10.0, 1, 0.02f, 1, 16}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(TimeTest, AHugeTimeScaleRunsAtMostTheCapPerFrameAndDropsTheBacklog) {
  Time& time = world_.World().GetTime();
  world_.StepFrames(1, 0);  // Start
  // Without the cap a frame at 1e6 runs over 800,000 steps, and far enough on the fixed clock stalls.
  time.SetTimeScale(1e6f);
  world_.StepFrames(3);
  // Each of the three frames has far more steps due than the cap allows, so each runs exactly the
  // cap.
  EXPECT_EQ(ticker_.fixedSteps, 3 * Time::kDefaultMaximumFixedStepsPerFrame);
  // Dropping the backlog moves the fixed clock up to game time, so no steps remain owed.
  EXPECT_EQ(time.FixedTime(), time.GameTime());

  // Back at normal speed, nothing of the dropped backlog is run.
  time.SetTimeScale(1);
  const int before = ticker_.fixedSteps;
  world_.StepFrames(60);
  // Sixty frames are one second, which is 50 steps of 0.02 s; any leftover backlog would add to
  // this.
  EXPECT_EQ(ticker_.fixedSteps - before, 50);

  // Zero is refused with a warning, and the default cap stays in force.
  time.SetMaximumFixedStepsPerFrame(0);
  EXPECT_EQ(time.MaximumFixedStepsPerFrame(), Time::kDefaultMaximumFixedStepsPerFrame);
  EXPECT_TRUE(world_.Log().Contains(log::Level::kWarning, "Maximum fixed steps per frame"));
  time.SetMaximumFixedStepsPerFrame(3);
  time.SetTimeScale(10);
  const int beforeCapped = ticker_.fixedSteps;
  world_.StepFrames(2);  // 8.3 steps due each frame
  // Two frames at the cap of 3 give 6 steps, where about 16 were due.
  EXPECT_EQ(ticker_.fixedSteps - beforeCapped, 6);
}

TEST_F(TimeTest, ClocksSeparateGameFromRealTime) {
  Time& time = world_.World().GetTime();
  time.SetTimeScale(0.5f);
  world_.StepFrames(60);
  EXPECT_NEAR(time.RealTime(), 1.0, 1e-9);
  EXPECT_NEAR(time.GameTime(), 0.5, 1e-5);
  EXPECT_NEAR(time.DeltaTime(), 0.5 / 60, 1e-7);
  EXPECT_NEAR(time.UnscaledDeltaTime(), 1.0 / 60, 1e-7);
  EXPECT_EQ(time.FrameCount(), 60);

  // A negative scale is refused with a warning and the earlier 0.5 stays.
  time.SetTimeScale(-1);
  EXPECT_EQ(time.TimeScale(), 0.5f);
  EXPECT_TRUE(world_.Log().Contains(log::Level::kWarning, "Time scale"));
}

}  // namespace
}  // namespace lancer::engine

namespace lancer::engine {
namespace {

// Notes the order in which its calls fire.
class Tagged : public Component {
 public:
  // Both names lead to the same method, so calls look alike when they fire but can be cancelled
  // separately by name.
  Tagged(std::vector<int>& fired, int id) : fired_(&fired), id_(id) {
    BindMethod("A", &Tagged::Fire);
    BindMethod("B", &Tagged::Fire);
  }
  void Fire() { fired_->push_back(id_); }

 private:
  // Shared by all the components of the test, so that their calls end up in one common order.
  std::vector<int>* fired_;
  int id_;
};

TEST(DelayedCallOrder, MatchesDueTimeThenSchedulingOrderAcrossBatchesAndCancels) {
  // Reference model: each call fires at the first run whose time reaches its due time, ordered by due
  // time, then by scheduling order; cancelled calls never fire.
  struct Planned {
    double due;
    // The position in the list of planned calls, which breaks ties between equal due times.
    int sequence;
    int owner;
    bool isA;
    // Also set once a call has fired, so it really means that the call is no longer waiting.
    bool cancelled = false;
  };
  // The standard fixes the output of this engine for a given seed. The test uses plain remainders
  // instead of the library's distributions, whose results may differ between implementations.
  std::mt19937 random(11);
  testing::TestWorld world;
  std::vector<int> fired;
  std::vector<Tagged*> owners;
  for (int i = 0; i < 40; ++i)
    owners.push_back(&world.World().CreateObject("t").AddComponent<Tagged>(fired, i));
  // The test calls the queue itself and never steps the world, so the time it runs on is the local
  // variable below.
  DelayedCalls& queue = world.World().GetDelayedCalls();

  std::vector<Planned> planned;
  std::vector<int> expected;
  double now = 0;
  for (int run = 0; run < 200; ++run) {
    // A batch of new calls, some of them with due times equal to older ones.
    const int batch = static_cast<int>(random() % (run % 10 == 0 ? 300 : 6));
    // Every tenth run adds up to 299 calls and the others up to 5, so the queue meets both large
    // batches and small additions.
    for (int i = 0; i < batch; ++i) {
      const int owner = static_cast<int>(random() % owners.size());
      const bool isA = random() % 2 == 0;
      // Due times lie 0 to 1.95 s ahead in steps of 0.05 s. With no offset, a call is due in the
      // very run that follows.
      const double due = now + static_cast<double>(random() % 40) / 20.0;
      queue.Schedule(*owners[static_cast<std::size_t>(owner)], isA ? "A" : "B", due);
      // The size before the insertion becomes the sequence number, so entries must be added in the
      // same order as the Schedule calls.
      planned.push_back({due, static_cast<int>(planned.size()), owner, isA});
    }
    if (random() % 4 == 0) {
      const int owner = static_cast<int>(random() % owners.size());
      // Removes all waiting "A" calls of this owner and leaves its "B" calls, which the loop below
      // repeats in the model.
      queue.Cancel(*owners[static_cast<std::size_t>(owner)], "A");
      for (Planned& p : planned) {
        if (p.owner == owner && p.isA && !p.cancelled) p.cancelled = true;
      }
    }
    now += 0.05;
    // These pointers into the list are used only within this run, before the next batch can make
    // the vector grow and move its elements.
    std::vector<Planned*> due;
    for (Planned& p : planned) {
      if (!p.cancelled && p.due <= now) due.push_back(&p);
    }
    // Sequence numbers are unique, so no two calls compare as equal and the unstable sort still
    // gives one fixed order.
    std::sort(due.begin(), due.end(), [](const Planned* a, const Planned* b) {
      return a->due != b->due ? a->due < b->due : a->sequence < b->sequence;
    });
    for (Planned* p : due) {
      expected.push_back(p->owner);
      p->cancelled = true;  // fired: out of the model
    }
    queue.RunDue(now);
    // Both lists hold everything since the first run, so this compares the whole history and stops
    // at the first run that differs.
    ASSERT_EQ(fired, expected) << "after run " << run;
  }
  // Some calls are still due later than the last run. The queue must count exactly those, without
  // the cancelled ones.
  EXPECT_EQ(queue.PendingCount(),
            static_cast<std::size_t>(std::count_if(planned.begin(), planned.end(),
                                                   [](const Planned& p) { return !p.cancelled; })));
}

}  // namespace
}  // namespace lancer::engine
