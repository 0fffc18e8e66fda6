#include "platform/services/max_sdk.h"

#include <vector>

#include "platform/services/service_hub.h"

namespace lancer::services {

void MaxSdk::SetSdkKey(std::string sdkKey) {
  sdkKey_ = std::move(sdkKey);
  hub_.Record("max", "set-sdk-key", {{"sdkKey", sdkKey_}});
}

void MaxSdk::InitializeSdk() {
  if (started_) return;
  started_ = true;
  hub_.Record("max", "initialize", {{"sdkKey", sdkKey_}});
  hub_.After(hub_.Profile().max.initializeLatencySeconds,
             [this] { hub_.RunOnWorker([this] { RaiseInitialized(); }); });
}

int MaxSdk::SubscribeSdkInitialized(std::function<void()> handler) {
  std::lock_guard lock(mutex_);
  const int id = nextSubscription_++;
  subscribers_.emplace(id, std::move(handler));
  return id;
}

void MaxSdk::UnsubscribeSdkInitialized(int id) {
  std::lock_guard lock(mutex_);
  subscribers_.erase(id);
}

void MaxSdk::RaiseInitialized() {
  std::vector<std::function<void()>> handlers;
  {
    std::lock_guard lock(mutex_);
    initialized_ = true;
    for (const auto& entry : subscribers_) handlers.push_back(entry.second);
  }
  hub_.Record("max", "initialized");
  // Called outside the lock so that a handler may subscribe or unsubscribe.
  for (const auto& handler : handlers) {
    if (handler) handler();
  }
}

}  // namespace lancer::services
