#pragma once
// Simulation of GameAnalytics' remote configs (its event reporting comes with the analytics sinks).

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace lancer::services {

class ServiceHub;

/// Main thread only; updates are announced on the main thread, at the profile's times after Initialize.
class GameAnalyticsService {
 public:
  explicit GameAnalyticsService(ServiceHub& hub) : hub_(hub) {}

  /// Starts the SDK once; later calls do nothing.
  void Initialize();
  bool IsInitialized() const { return initialized_; }
  bool IsRemoteConfigsReady() const { return ready_; }
  std::string GetRemoteConfigsValueAsString(std::string_view key, std::string_view fallback = "") const;

  int SubscribeRemoteConfigsUpdated(std::function<void()> handler);
  void UnsubscribeRemoteConfigsUpdated(int id);

 private:
  void Apply(const std::map<std::string, std::string>& values);

  ServiceHub& hub_;
  bool initialized_ = false;
  bool ready_ = false;
  std::map<std::string, std::string> values_;
  std::map<int, std::function<void()>> subscribers_;
  int nextSubscription_ = 1;
};

}  // namespace lancer::services
