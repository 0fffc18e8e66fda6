#pragma once
// Raises an SDK's callbacks on worker threads one at a time, in the order they were handed over, as a
// real SDK's callback thread does.

#include <deque>
#include <functional>
#include <mutex>
#include <vector>

namespace lancer::services {

class ServiceHub;

/// Any thread. Runs the calls on a hub worker; while one worker is draining, later calls join its queue,
/// so no two calls of one SDK run at once and none overtakes another. Lives as long as the hub's workers
/// (the hub joins them before its services go).
class EventDelivery {
 public:
  explicit EventDelivery(ServiceHub& hub) : hub_(hub) {}
  EventDelivery(const EventDelivery&) = delete;
  EventDelivery& operator=(const EventDelivery&) = delete;

  void Deliver(std::vector<std::function<void()>> calls);

 private:
  void Drain();

  ServiceHub& hub_;
  std::mutex mutex_;  // guards queue_ and draining_
  std::deque<std::function<void()>> queue_;
  bool draining_ = false;
};

}  // namespace lancer::services
