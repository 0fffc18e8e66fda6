#pragma once
// Simulation of Firebase's dependency check, Remote Config and Analytics events. Activated values are
// kept in the hub's data folder between runs, as Firebase keeps them on the device.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace lancer::services {

class ServiceHub;

enum class DependencyStatus {
  kAvailable,
  kUnavailableDisabled,
  kUnavailableInvalid,
  kUnavailableMissing,
  kUnavailablePermission,
  kUnavailableUpdating,
  kUnavailableUpdaterequired,
  kUnavailableOther,
};

enum class LastFetchStatus { kSuccess, kFailure, kPending };
enum class FetchFailureReason { kInvalid, kThrottled, kError };

struct RemoteConfigInfo {
  /// Of the last successful fetch, ISO 8601 in UTC with milliseconds. The simulated clock is
  /// 2026-01-01T00:00:00Z plus the world's real time, so runs repeat exactly. Empty before any.
  std::string fetchTime;
  LastFetchStatus lastFetchStatus = LastFetchStatus::kPending;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::kInvalid;
  std::string throttledEndTime;
};

/// A remote-config value as Firebase gives it: text with typed readings.
struct ConfigValue {
  std::string text;
  std::string StringValue() const { return text; }
  /// "true"/"1"/"yes"/"on" (any case) are true; anything else false.
  bool BooleanValue() const;
  /// The number the text starts with; 0 when it is not a number.
  double DoubleValue() const;
};

/// Thread-safe: the dependency check's continuation runs on a worker thread and may start remote config
/// from there.
class FirebaseRemoteConfig {
 public:
  /// Loads the values kept by an earlier run from the hub's data folder, if any.
  explicit FirebaseRemoteConfig(ServiceHub& hub);

  /// `done` runs on the main thread.
  void SetDefaultsAsync(std::map<std::string, std::string> defaults, std::function<void()> done);
  /// Fetches from the server (cache lifetime 0: always). `done` runs on the main thread; read Info().
  void FetchAsync(double cacheExpirationSeconds, std::function<void()> done);
  RemoteConfigInfo Info() const;
  /// Makes the fetched values current and keeps them for later runs; `done(changed)` on the main thread.
  void ActivateAsync(std::function<void(bool changed)> done);
  /// The activated value of `key` (from this run or kept from an earlier one), else the default, else "".
  ConfigValue GetValue(std::string_view key) const;

 private:
  ServiceHub& hub_;
  mutable std::mutex mutex_;
  std::map<std::string, std::string> defaults_;
  std::map<std::string, std::string> fetched_;
  std::map<std::string, std::string> active_;
  bool unactivated_ = false;  // a successful fetch has not been activated yet
  RemoteConfigInfo info_;
};

/// One typed parameter of an Analytics event: an integer, a floating-point number or a text.
struct AnalyticsParameter {
  std::string name;
  std::variant<std::int64_t, double, std::string> value;
};

/// Firebase Analytics' predefined event and parameter names.
namespace firebase_analytics {
inline constexpr std::string_view kEventLogin = "login";
inline constexpr std::string_view kParameterLevel = "level";
inline constexpr std::string_view kParameterCharacter = "character";

/// What the user's consent covers, as Firebase Analytics names it.
enum class ConsentType { kAnalyticsStorage, kAdStorage, kAdUserData, kAdPersonalization };
enum class ConsentStatus { kGranted, kDenied };
/// "analytics_storage", "ad_storage", "ad_user_data", "ad_personalization".
std::string_view ConsentTypeName(ConsentType type);
}  // namespace firebase_analytics

class FirebaseApp {
 public:
  explicit FirebaseApp(ServiceHub& hub);

  /// `done` runs on a worker thread, as the real SDK's continuation does.
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
  /// Any thread.
  void SetAnalyticsCollectionEnabled(bool enabled);
  bool AnalyticsCollectionEnabled() const { return analyticsEnabled_; }
  /// Logs an Analytics event with its parameters in order. Recorded as "log-event" {name, params:
  /// [{key, type ("long", "double" or "string"), value}]}. Any thread.
  void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters = {});
  /// Sets the user's consent for the types given; the others keep theirs. Recorded as "set-consent"
  /// {<type name>: "granted" or "denied"}. Any thread.
  void SetConsent(
      const std::map<firebase_analytics::ConsentType, firebase_analytics::ConsentStatus>& consent);
  FirebaseRemoteConfig& RemoteConfig() { return remoteConfig_; }

 private:
  ServiceHub& hub_;
  std::atomic<bool> analyticsEnabled_{false};
  FirebaseRemoteConfig remoteConfig_;
};

}  // namespace lancer::services
