#pragma once
// Simulation of the AppLovin MAX SDK: SDK key and initialisation for now; ad formats come later and
// hang off this class.

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace lancer::services {

class ServiceHub;

/// SetSdkKey and InitializeSdk are for the main thread. The initialised event is raised on a worker
/// thread, as the real SDK raises its callbacks off the main thread; subscribing and the queries are
/// thread-safe.
class MaxSdk {
 public:
  explicit MaxSdk(ServiceHub& hub) : hub_(hub) {}
  MaxSdk(const MaxSdk&) = delete;
  MaxSdk& operator=(const MaxSdk&) = delete;

  void SetSdkKey(std::string sdkKey);
  /// Starts the SDK once; later calls do nothing. The initialised event follows after the profile's
  /// latency.
  void InitializeSdk();
  bool IsInitialized() const { return initialized_; }

  /// Handlers run on a worker thread when the SDK has initialised; the event is raised once, so a
  /// subscription made after it is never called. Returns an id for Unsubscribe.
  int SubscribeSdkInitialized(std::function<void()> handler);
  void UnsubscribeSdkInitialized(int id);

 private:
  void RaiseInitialized();

  ServiceHub& hub_;
  std::string sdkKey_;    // main thread
  bool started_ = false;  // main thread
  std::atomic<bool> initialized_{false};
  std::mutex mutex_;  // guards the subscribers
  std::map<int, std::function<void()>> subscribers_;
  int nextSubscription_ = 1;
};

}  // namespace lancer::services
