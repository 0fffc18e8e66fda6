#include "ads/networks/thread_dispatcher.h"

#include <exception>

#include "ads/placements/remote_values.h"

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
  adEventsQueueEmpty.store(true, std::memory_order_release);
}

void ThreadDispatcher::Clear() {
  std::lock_guard lock(lock_);
  adEventsQueue.clear();
  adEventsQueueEmpty.store(true, std::memory_order_release);
}

void ThreadDispatcher::Report(const std::string& message) {
  // C++ exceptions carry no stack trace, so the message is all there is to report.
  if (const RemoteValues* hub = RemoteValues::Instance.Get(); hub && hub->ShowDebugLogs) hub->DebugLog(message);
}

}  // namespace lancer::ads
