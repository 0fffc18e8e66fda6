#pragma once
// Raises an SDK's callbacks on the SDK's own worker thread one at a time, in the order they were handed
// over, as a real SDK's callback thread does.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace lancer::services {

class ServiceHub;

/// Any thread. One persistent worker per instance, started on the first delivery: no two calls of one SDK
/// run at once and none overtakes another. While calls wait or run the hub counts the worker as busy, so
/// its frame pass waits for them. The hub stops every delivery (running what was handed over) before its
/// services go.
class EventDelivery {
 public:
  explicit EventDelivery(ServiceHub& hub);
  EventDelivery(const EventDelivery&) = delete;
  EventDelivery& operator=(const EventDelivery&) = delete;
  /// Stops the worker (see Stop).
  ~EventDelivery();

  void Deliver(std::vector<std::function<void()>> calls);
  /// Runs the calls already handed over, then ends the worker; later deliveries are dropped. Not from the
  /// worker itself.
  void Stop();

 private:
  void Drain();

  ServiceHub& hub_;
  std::mutex mutex_;  // guards everything below
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool busy_ = false;  // counted as busy by the hub
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace lancer::services
