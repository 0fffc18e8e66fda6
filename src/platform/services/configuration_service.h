#pragma once
// Simulation of the cloud remote-configuration service: platform initialisation, anonymous sign-in, and
// fetches of the application configuration, announced by a fetch-completed notification.

#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/event.h"

namespace lancer::services {

class ServiceHub;

enum class ServicesState { kUninitialized, kInitializing, kInitialized };

/// What a fetch-completed notification carries.
struct ConfigResponse {
  std::string origin = "remote";  // "remote", "cached" or "default"
  std::string status = "success";
};

/// The application configuration: settings by key. A setting whose value is JSON is read as JSON text.
class RuntimeConfig {
 public:
  RuntimeConfig() = default;
  explicit RuntimeConfig(nlohmann::json settings) : settings_(std::move(settings)) {}

  bool HasKey(std::string_view key) const;
  /// The setting as JSON text: an object or array setting is serialised, a string setting is given as
  /// it is (it holds JSON text). `fallback` when the key is missing.
  std::string GetJson(std::string_view key, std::string_view fallback = "{}") const;
  std::string GetString(std::string_view key, std::string_view fallback = "") const;
  const nlohmann::json& Settings() const { return settings_; }

 private:
  nlohmann::json settings_ = nlohmann::json::object();
};

enum class SignInFailure { kNone, kAuthentication, kRequest };

/// Accepted range of a fetch's time-out over HTTP, in seconds; it bounds the whole request.
inline constexpr double kMinHttpTimeoutSeconds = 0.01;
inline constexpr double kMaxHttpTimeoutSeconds = 300;

/// Why `url` cannot be fetched (a scheme other than http or https, no host), or nothing. Thread-safe.
std::optional<std::string> CheckPayloadUrl(std::string_view url);
/// Why `seconds` is no usable time-out (outside the range above, NaN), or nothing. Thread-safe.
std::optional<std::string> CheckHttpTimeout(double seconds);

/// Main thread only; every callback runs on the main thread, after the profile's latency.
class ConfigurationService {
 public:
  explicit ConfigurationService(ServiceHub& hub) : hub_(hub) {}
  /// Cuts short an HTTP request still running (see SetFetchHoldsFrames) and waits for its thread.
  ~ConfigurationService();
  ConfigurationService(const ConfigurationService&) = delete;
  ConfigurationService& operator=(const ConfigurationService&) = delete;

  /// Whether the frames wait for an HTTP fetch. True (the default) runs it on a hub worker, which each
  /// frame's service pass waits for, so a headless run repeats exactly; a fetch can then hold a frame
  /// for up to its time-out. False runs it on a thread of its own: frames go on (the game plays on what
  /// it has) and the answer is handled in the first frame after it arrives. An interactive front end
  /// sets false. Main thread, before fetching.
  void SetFetchHoldsFrames(bool holds) { fetchHoldsFrames_ = holds; }

  ServicesState State() const { return state_; }
  /// Initialises the service platform; `done` gets an empty text on success, else the failure message
  /// (the state then goes back to uninitialised).
  void InitializeAsync(std::function<void(const std::string& error)> done);

  bool IsSignedIn() const { return signedIn_; }
  void SignInAnonymouslyAsync(std::function<void(SignInFailure failure, const std::string& message)> done);

  /// Returns a subscription id for Unsubscribe.
  int SubscribeFetchCompleted(std::function<void(const ConfigResponse&)> handler);
  void UnsubscribeFetchCompleted(int id);

  /// Fetches the configuration from the profile's source ("embedded", "file", "inline" or "url").
  /// On success the application configuration is replaced, every fetch-completed subscriber is told, and
  /// then `done(true, "")` runs. On failure (the profile's error, an unreadable file, an HTTP error or
  /// time-out, a body over 1 MiB or not a JSON object) nothing is delivered and `done(false, reason)`
  /// runs. HTTP runs on a worker thread; its time-out is one deadline for the whole request.
  void FetchConfigsAsync(nlohmann::json userAttributes, nlohmann::json appAttributes,
                         std::function<void(bool ok, const std::string& error)> done = {});

  const RuntimeConfig& AppConfig() const { return appConfig_; }

 private:
  void Deliver(nlohmann::json settings);

  ServiceHub& hub_;
  bool fetchHoldsFrames_ = true;
  std::atomic<bool> stopping_{false};
  std::vector<std::thread> background_;  // requests that do not hold frames
  ServicesState state_ = ServicesState::kUninitialized;
  bool signedIn_ = false;
  RuntimeConfig appConfig_;
  engine::Event<const ConfigResponse&> fetchCompleted_;
};

}  // namespace lancer::services
