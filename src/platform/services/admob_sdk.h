#pragma once
// Simulation of the Google Mobile Ads (AdMob) SDK: initialisation for now; ad formats come later and
// hang off this class.

#include <functional>
#include <string>
#include <vector>

namespace lancer::services {

class ServiceHub;

/// Main thread only; completions run on the main thread, the profile's latency after the first call.
class AdMobSdk {
 public:
  explicit AdMobSdk(ServiceHub& hub) : hub_(hub) {}
  AdMobSdk(const AdMobSdk&) = delete;
  AdMobSdk& operator=(const AdMobSdk&) = delete;

  /// Starts the SDK on the first call. Every call's `onComplete` runs once initialisation is complete:
  /// those made before it together at completion, later ones in the next frame pass.
  void Initialize(std::function<void()> onComplete);
  bool InitializeStarted() const { return started_; }
  bool InitializeCompleted() const { return completed_; }
  /// The SDK's version as the native plugin reports it.
  std::string PlatformVersion() const;

 private:
  void Complete();

  ServiceHub& hub_;
  bool started_ = false;
  bool completed_ = false;
  std::vector<std::function<void()>> waiting_;
};

}  // namespace lancer::services
