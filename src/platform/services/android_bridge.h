#pragma once
// Simulation of the Android bridge: Java object handles, the current activity, static calls, system
// services and toasts.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lancer::services {

class ServiceHub;

/// A handle to a Java object; released when the last copy goes.
class AndroidObject {
 public:
  const std::string& ClassName() const { return className_; }

 private:
  friend class AndroidBridge;
  struct Token;
  std::string className_;
  std::shared_ptr<Token> token_;
};

struct MemoryInfo {
  std::int64_t totalMem = 0;  // bytes
  std::int64_t availMem = 0;  // bytes
};

/// Main thread only.
class AndroidBridge {
 public:
  explicit AndroidBridge(ServiceHub& hub) : hub_(hub) {}

  /// The engine player's static field "currentActivity"; none when the profile has no activity.
  std::optional<AndroidObject> CurrentActivity();
  /// `className`.`method`(argument) returning text, e.g. "com.vorb.device.VORBMonetization"
  /// "getAdvertisingId"; none when the class or method is unknown or the call fails.
  std::optional<std::string> CallStaticString(std::string_view className, std::string_view method,
                                              const AndroidObject& argument);
  /// activity.getSystemService(name); "activity" gives the activity manager.
  std::optional<AndroidObject> GetSystemService(const AndroidObject& activity, std::string_view name);
  /// activityManager.getMemoryInfo(new MemoryInfo()): the figures of the last SetMemory, else the
  /// profile's, else the host's /proc/meminfo (MemTotal, MemAvailable).
  std::optional<MemoryInfo> GetMemoryInfo(const AndroidObject& activityManager);
  /// The device's memory changes (other apps start or end): later measurements give these figures.
  /// Recorded; refused (false, figures unchanged) when negative or when more is available than there is.
  bool SetMemory(std::int64_t totalBytes, std::int64_t availableBytes);
  /// A short message near the bottom of the screen; recorded, and kept for the front end.
  void ShowToast(std::string_view text);
  const std::vector<std::string>& Toasts() const { return toasts_; }

  /// Handles not yet released.
  int LiveObjects() const;

 private:
  AndroidObject Make(std::string className);

  ServiceHub& hub_;
  std::shared_ptr<int> live_ = std::make_shared<int>(0);
  std::vector<std::string> toasts_;
  std::optional<MemoryInfo> memory_;  // set by SetMemory
};

}  // namespace lancer::services
