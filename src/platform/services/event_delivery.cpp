#include "platform/services/event_delivery.h"

#include "platform/services/service_hub.h"

namespace lancer::services {

void EventDelivery::Deliver(std::vector<std::function<void()>> calls) {
  std::lock_guard lock(mutex_);
  for (auto& call : calls) {
    if (call) queue_.push_back(std::move(call));
  }
  if (draining_ || queue_.empty()) return;
  draining_ = true;
  hub_.RunOnWorker([this] { Drain(); });
}

void EventDelivery::Drain() {
  for (;;) {
    std::function<void()> call;
    {
      std::lock_guard lock(mutex_);
      if (queue_.empty()) {
        draining_ = false;
        return;
      }
      call = std::move(queue_.front());
      queue_.pop_front();
    }
    // Outside the lock: a handler may call back into its SDK, which delivers more.
    call();
  }
}

}  // namespace lancer::services
