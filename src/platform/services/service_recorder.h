#pragma once
// Everything the simulated services were asked and answered, in time order: kept in memory for tests and
// passed to an observer (the run trace) as it happens.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace lancer::services {

struct ServiceRecord {
  double realTime = 0;  // real seconds of the world when recorded
  std::string service;  // "config", "firebase", "gameanalytics", "android", ...
  std::string kind;     // "initialize", "sign-in", "fetch", "fetch-completed", ...
  nlohmann::json fields = nlohmann::json::object();
};

/// Thread-safe: services record from worker threads too. The observer is called under the recorder's
/// lock, on the recording thread; it must not call back into the recorder.
class ServiceRecorder {
 public:
  void Add(ServiceRecord record);
  std::vector<ServiceRecord> Records() const;
  /// Records of one service and kind, in order.
  std::vector<ServiceRecord> Find(const std::string& service, const std::string& kind) const;
  void SetObserver(std::function<void(const ServiceRecord&)> observer);

 private:
  mutable std::mutex mutex_;
  std::vector<ServiceRecord> records_;
  std::function<void(const ServiceRecord&)> observer_;
};

}  // namespace lancer::services
