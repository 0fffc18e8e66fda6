#include "platform/services/admob_sdk.h"

#include "platform/services/service_hub.h"

namespace lancer::services {

void AdMobSdk::Initialize(std::function<void()> onComplete) {
  if (completed_) {
    if (onComplete) hub_.PostToMainThread(std::move(onComplete));
    return;
  }
  if (onComplete) waiting_.push_back(std::move(onComplete));
  if (started_) return;
  started_ = true;
  hub_.Record("admob", "initialize");
  hub_.After(hub_.Profile().admob.initializeLatencySeconds, [this] { Complete(); });
}

std::string AdMobSdk::PlatformVersion() const {
  return "23.0.0";
}

void AdMobSdk::Complete() {
  completed_ = true;
  hub_.Record("admob", "initialized");
  std::vector<std::function<void()>> waiting;
  waiting.swap(waiting_);
  for (const auto& onComplete : waiting) onComplete();
}

}  // namespace lancer::services
