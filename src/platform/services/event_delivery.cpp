#include "platform/services/event_delivery.h"

#include "platform/services/service_hub.h"

namespace lancer::services {

EventDelivery::EventDelivery(ServiceHub& hub) : hub_(hub) {
  hub_.AddDelivery(*this);
}

EventDelivery::~EventDelivery() {
  Stop();
  hub_.RemoveDelivery(*this);
}

void EventDelivery::Deliver(std::vector<std::function<void()>> calls) {
  std::lock_guard lock(mutex_);
  if (stopping_) return;
  for (auto& call : calls) {
    if (call) queue_.push_back(std::move(call));
  }
  if (queue_.empty()) return;
  if (!busy_) {
    busy_ = true;
    hub_.WorkerStarted();
  }
  // A thread per SDK rather than per batch: starting one costs far more than a callback.
  if (!worker_.joinable()) worker_ = std::thread([this] { Drain(); });
  wake_.notify_one();
}

void EventDelivery::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (worker_.joinable()) worker_.join();
}

void EventDelivery::Drain() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping with nothing left
    std::function<void()> call = std::move(queue_.front());
    queue_.pop_front();
    // Outside the lock: a handler may call back into its SDK, which delivers more.
    lock.unlock();
    // An exception leaving the thread's function would end the process.
    ServiceHub::RunGuarded(call);
    call = nullptr;
    lock.lock();
    if (queue_.empty() && busy_) {
      busy_ = false;
      hub_.WorkerFinished();
    }
  }
}

}  // namespace lancer::services
