#include "platform/services/service_hub.h"

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/services/event_delivery.h"
#include "platform/services/hub_run.h"

namespace lancer::services {
namespace {

using testing::HubRun;

TEST(ServiceHub, DeliversTimedActionsByDueTimeThenBySchedulingOrder) {
  HubRun run;
  ServiceHub& hub = run.Hub();
  std::vector<std::string> order;
  hub.After(0.2, [&] { order.push_back("a@0.2"); });
  hub.After(0.1, [&] { order.push_back("b@0.1"); });
  hub.After(0.1, [&] { order.push_back("c@0.1"); });
  hub.After(0, [&] { order.push_back("d@0"); });
  hub.After(1.0, [&] { order.push_back("e@1.0"); });

  run.World().World().StepFrame(0.05);
  EXPECT_EQ(order, (std::vector<std::string>{"d@0"}));
  run.World().World().StepFrame(0.5);  // one long frame: everything due comes in due order
  EXPECT_EQ(order, (std::vector<std::string>{"d@0", "b@0.1", "c@0.1", "a@0.2"}));
  run.World().World().StepFrame(0.5);
  EXPECT_EQ(order.back(), "e@1.0");
}

TEST(ServiceHub, ActionsScheduledWhileDeliveringWaitForTheNextFrame) {
  HubRun run;
  ServiceHub& hub = run.Hub();
  int nested = 0;
  int posted = 0;
  hub.After(0, [&] {
    hub.After(0, [&] { ++nested; });
    hub.PostToMainThread([&] { ++posted; });
  });
  run.World().StepFrames(1);
  EXPECT_EQ(nested + posted, 0);
  run.World().StepFrames(1);
  EXPECT_EQ(nested, 1);
  EXPECT_EQ(posted, 1);
}

TEST(ServiceHub, WorkersPostBackToTheMainThreadAndSeeTheFrameClock) {
  HubRun run;
  ServiceHub& hub = run.Hub();
  run.StepSeconds(0.5);
  const std::thread::id mainThread = std::this_thread::get_id();
  std::atomic<bool> workerOffMain{false};
  std::atomic<double> workerNow{-1};
  std::thread::id deliveredOn;
  bool delivered = false;
  hub.RunOnWorker([&] {
    workerOffMain = std::this_thread::get_id() != mainThread;
    workerNow = hub.Now();
    hub.Record("test", "from-worker");
    hub.PostToMainThread([&] {
      deliveredOn = std::this_thread::get_id();
      delivered = true;
    });
  });
  ASSERT_TRUE(run.StepUntil([&] { return delivered; }));
  EXPECT_TRUE(workerOffMain);
  EXPECT_EQ(deliveredOn, mainThread);
  EXPECT_GE(workerNow.load(), 0.5 - 1e-9);
  ASSERT_EQ(hub.Recorder().Find("test", "from-worker").size(), 1u);
  EXPECT_GE(hub.Recorder().Find("test", "from-worker")[0].realTime, 0.5 - 1e-9);
}

TEST(ServiceHub, TeardownJoinsWorkersAndDropsPendingActions) {
  std::atomic<bool> workerFinished{false};
  bool timedRan = false;
  {
    HubRun run;
    run.Hub().RunOnWorker([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      workerFinished = true;
    });
    run.Hub().After(10, [&] { timedRan = true; });
  }
  EXPECT_TRUE(workerFinished);
  EXPECT_FALSE(timedRan);
}

// An SDK's callbacks: off the main thread, on one thread for the SDK's whole life, in the order handed
// over, finished by the end of the frame pass that delivered them, and run at teardown when still queued.
TEST(EventDelivery, RunsEveryCallInOrderOnOnePersistentWorkerThatTheFramePassWaitsFor) {
  std::vector<int> order;
  std::vector<std::thread::id> threads;
  {
    HubRun run;
    ServiceHub& hub = run.Hub();
    EventDelivery delivery(hub);
    const auto note = [&](int value) {
      return [&, value] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));  // a slow handler still finishes in time
        order.push_back(value);
        threads.push_back(std::this_thread::get_id());
      };
    };
    for (int frame = 0; frame < 3; ++frame) {
      hub.After(0, [&, frame] {
        // A handler that hands over more (as a callback calling its SDK does) joins the same queue.
        delivery.Deliver({note(frame * 10), [&, frame] { delivery.Deliver({note(frame * 10 + 1)}); }});
      });
      run.World().World().StepFrame(0.02);
      EXPECT_EQ(order.size(), std::size_t(frame + 1) * 2) << "the frame pass waits for the delivery";
    }
    delivery.Deliver({note(99)});
    delivery.Stop();
    delivery.Deliver({note(100)});  // after the stop: dropped
  }
  EXPECT_EQ(order, (std::vector<int>{0, 1, 10, 11, 20, 21, 99}));
  for (const std::thread::id& thread : threads) {
    EXPECT_NE(thread, std::this_thread::get_id());
    EXPECT_EQ(thread, threads.front());
  }
}

TEST(ServiceHub, AThrowingActionIsLoggedAndTheOthersStillRun) {
  HubRun run;
  EventDelivery delivery(run.Hub());
  bool after = false;
  std::atomic<int> deliveredAfter{0};
  run.Hub().After(0, [] { throw std::runtime_error("handler broke"); });
  run.Hub().After(0, [&] { after = true; });
  // Leaving a thread's function by an exception ends the process.
  run.Hub().RunOnWorker([] { throw std::runtime_error("worker broke"); });
  // An SDK callback that throws: its delivery thread goes on to the next call, in this frame and later.
  delivery.Deliver({[] { throw std::runtime_error("callback broke"); }, [&] { ++deliveredAfter; }});
  run.World().StepFrames(1);
  EXPECT_TRUE(after);
  EXPECT_EQ(deliveredAfter, 1) << "the frame pass waits for the calls after the throwing one";
  delivery.Deliver({[&] { ++deliveredAfter; }});
  run.World().StepFrames(1);
  EXPECT_EQ(deliveredAfter, 2);
  EXPECT_TRUE(run.Log().Contains(log::Level::kError, "handler broke"));
  EXPECT_TRUE(run.Log().Contains(log::Level::kError, "worker broke"));
  EXPECT_TRUE(run.Log().Contains(log::Level::kError, "callback broke"));
}

}  // namespace
}  // namespace lancer::services
