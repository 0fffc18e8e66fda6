/*
 * Exercises the queue that carries actions from producing threads to the thread that drains it.
 * Actions enter through the static Enqueue and run when ExecuteEvents is called, either directly
 * on the fixture's instance or by the hub component during a world's frame. The queue belongs to
 * no instance, so whatever one test leaves in it could run in the next. Failures thrown by an
 * action are followed to the log or to the analytics services, depending on the hub's
 * ShowDebugLogs.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "ads/networks/thread_dispatcher.h"
#include "ads/placements/remote_values.h"
#include "platform/engine/world.h"
#include "platform/log/log.h"
#include "platform/services/service_hub.h"

namespace lancer::ads {
namespace {

using ::testing::ElementsAre;

class ThreadDispatcherTest : public ::testing::Test {
 protected:
  // Clearing on both sides matters because the queued lambdas capture test locals by reference;
  // one that survived its test would write to dead variables when drained later.
  void SetUp() override { ThreadDispatcher::Clear(); }
  void TearDown() override { ThreadDispatcher::Clear(); }
  ThreadDispatcher dispatcher_;
};

TEST_F(ThreadDispatcherTest, RunsInOrderSkipsEmptyActionsAndRunsWhatActionsAddInTheSamePass) {
  std::vector<int> ran;
  ThreadDispatcher::Enqueue([&] { ran.push_back(1); });
  ThreadDispatcher::Enqueue(nullptr);
  ThreadDispatcher::Enqueue([&] {
    ran.push_back(2);
    // Queued while the pass is already running, so it lands behind the action that pushes 3 and
    // runs last, yet before ExecuteEvents returns.
    ThreadDispatcher::Enqueue([&] { ran.push_back(4); });
  });
  ThreadDispatcher::Enqueue([&] { ran.push_back(3); });
  dispatcher_.ExecuteEvents();
  EXPECT_THAT(ran, ElementsAre(1, 2, 3, 4));
  // A second pass adds nothing, which shows that actions leave the queue once they have run.
  dispatcher_.ExecuteEvents();
  EXPECT_THAT(ran, ElementsAre(1, 2, 3, 4));
}

TEST_F(ThreadDispatcherTest, AFailingActionIsReportedAndTheRestStillRun) {
  log::ScopedCapture capture;
  engine::World world;
  world.GetSystem<services::ServiceHub>();
  RemoteValues& hub = world.CreateObject("hub").AddComponent<RemoteValues>();
  // This flag sends the failure to the log; the next test leaves it untouched and looks for
  // service records instead.
  hub.ShowDebugLogs = true;
  std::vector<int> ran;
  ThreadDispatcher::Enqueue([&] { ran.push_back(1); });
  ThreadDispatcher::Enqueue([] { throw std::runtime_error("bad ad info"); });
  ThreadDispatcher::Enqueue([&] { ran.push_back(3); });
  dispatcher_.ExecuteEvents();
  EXPECT_THAT(ran, ElementsAre(1, 3));
  EXPECT_TRUE(capture.Contains(log::Level::kInfo, "Dispatcher : Message = bad ad info"));
}

TEST_F(ThreadDispatcherTest, WithDebugLogsOffAFailureGoesToAppMetricaAndGameAnalytics) {
  engine::World world;
  services::ServiceHub& services = world.GetSystem<services::ServiceHub>();
  world.CreateObject("hub").AddComponent<RemoteValues>();
  ThreadDispatcher::Enqueue([] { throw std::runtime_error("bad ad info"); });
  dispatcher_.ExecuteEvents();
  const auto appmetrica = services.Recorder().Find("appmetrica", "report-error");
  // Stops the test here if nothing was recorded, since the next line indexes the first element.
  ASSERT_EQ(appmetrica.size(), 1u);
  EXPECT_EQ(appmetrica[0].fields.dump().find("Dispatcher") != std::string::npos, true)
      << appmetrica[0].fields.dump();
  const auto gameAnalytics = services.Recorder().Find("gameanalytics", "error-event");
  ASSERT_EQ(gameAnalytics.size(), 1u);
  EXPECT_NE(gameAnalytics[0].fields.dump().find("Dispatcher : Message = bad ad info"), std::string::npos);
}

TEST_F(ThreadDispatcherTest, ActionsQueuedBeforeTheHubExistsRunInItsFirstAfterUpdatePass) {
  bool ran = false;
  ThreadDispatcher::Enqueue([&] { ran = true; });
  engine::World world;
  world.GetSystem<services::ServiceHub>();
  world.CreateObject("hub").AddComponent<RemoteValues>();
  // Adding the component does not drain the queue by itself; a frame has to be stepped.
  EXPECT_FALSE(ran);
  world.StepFrame(1.0 / 60);  // the hub's first frame: Start, then its LateUpdate drains
  EXPECT_TRUE(ran);
}

TEST_F(ThreadDispatcherTest, EveryActionOfEveryProducerRunsOnceAndInItsProducersOrder) {
  constexpr int kProducers = 4;
  constexpr int kPerProducer = 5000;
  std::vector<std::vector<int>> seen(kProducers);  // touched by the draining thread only
  std::atomic<int> finished{0};
  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p) {
    producers.emplace_back([&, p] {
      for (int i = 0; i < kPerProducer; ++i)
        ThreadDispatcher::Enqueue([&seen, p, i] { seen[p].push_back(i); });
      ++finished;
    });
  }
  // Drains as the main thread does, once per "frame", until everything has come through.
  while (finished.load() < kProducers) dispatcher_.ExecuteEvents();
  // A producer raises the counter only after its last Enqueue, so once the loop sees 4, all 20,000
  // actions are queued. This pass runs those that arrived after the loop's final drain.
  dispatcher_.ExecuteEvents();
  for (std::thread& producer : producers) producer.join();
  for (int p = 0; p < kProducers; ++p) {
    ASSERT_EQ(seen[p].size(), static_cast<std::size_t>(kPerProducer)) << "producer " << p;
    // With the size already checked, value i at index i rules out loss, repetition and reordering
    // within a producer. Order between producers is left open.
    for (int i = 0; i < kPerProducer; ++i)
      ASSERT_EQ(seen[p][static_cast<std::size_t>(i)], i) << "producer " << p;
  }
}

}  // namespace
}  // namespace lancer::ads
