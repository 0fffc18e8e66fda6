/*
 * Producers append under the lock, and a drain runs actions from the front until the deque is
 * empty, holding that lock throughout. The atomic flag lets an idle frame return without locking.
 */
#include "ads/networks/thread_dispatcher.h"

#include <exception>

#include "ads/placements/remote_values.h"
#include "platform/engine/world.h"
#include "platform/services/appmetrica.h"
#include "platform/services/game_analytics.h"
#include "platform/services/service_hub.h"

namespace lancer::ads {

void ThreadDispatcher::Enqueue(Action action) {
  std::lock_guard lock(lock_);
  adEventsQueue.push_back(std::move(action));
  adEventsQueueEmpty.store(false, std::memory_order_release);
}

void ThreadDispatcher::ExecuteEvents() {
  if (adEventsQueueEmpty.load(std::memory_order_acquire)) return;
  std::lock_guard lock(lock_);
  while (!adEventsQueue.empty()) {
    // Moved out and popped before it runs, so an action that throws is not run again and one that
    // calls Clear does not destroy itself mid-call.
    Action action = std::move(adEventsQueue.front());
    adEventsQueue.pop_front();
    if (!action) continue;
    try {
      action();
    } catch (const std::exception& e) {
      Report(std::string("Dispatcher : Message = ") + e.what());
    } catch (...) {
      Report("Dispatcher : Message = unknown exception");
    }
  }
  // Stored while still locked; otherwise another thread's Enqueue could slip in and have its false
  // overwritten, leaving its action unseen until a later Enqueue.
  adEventsQueueEmpty.store(true, std::memory_order_release);
}

void ThreadDispatcher::Clear() {
  std::lock_guard lock(lock_);
  adEventsQueue.clear();
  adEventsQueueEmpty.store(true, std::memory_order_release);
}

void ThreadDispatcher::Report(const std::string& message) {
  // C++ exceptions carry no stack trace, so the message is all there is to report.
  RemoteValues* hub = RemoteValues::Instance.Get();
  if (hub && hub->ShowDebugLogs) {
    hub->DebugLog(message);
    return;
  }
  if (!hub) return;  // the analytics services belong to the hub's run
  services::ServiceHub& services = hub->GetWorld().GetSystem<services::ServiceHub>();
  // Runs within the drain's catch blocks, so a standard exception escaping from here would end the
  // drain early.
  try {
    services.AppMetrica().ReportError("Dispatcher", message);
    services.GameAnalytics().NewErrorEvent(services::GAErrorSeverity::Critical, message);
  } catch (const std::exception& e) {
    hub->DebugLog(std::string("GameAnalytics GA_Debug failed: ") + e.what());
  }
}

}  // namespace lancer::ads
