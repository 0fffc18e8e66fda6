#pragma once
// Everything the simulated services were asked and answered, in time order: passed to an observer (the
// run trace) as it happens, and kept in memory for tests unless the owner streams them only.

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
  /// The kept records from index `cursor` on, moving `cursor` past them: a reader that looks once a
  /// frame sees each record once (the front end's toasts and notices).
  std::vector<ServiceRecord> RecordsSince(std::size_t& cursor) const;
  void SetObserver(std::function<void(const ServiceRecord&)> observer);
  /// Whether records are kept for Records() and Find() (the default) or only passed to the observer,
  /// so that a long run stays in flat memory. Turning it off drops what was kept.
  void SetKeepRecords(bool keep);

 private:
  mutable std::mutex mutex_;
  std::vector<ServiceRecord> records_;
  bool keep_ = true;
  std::function<void(const ServiceRecord&)> observer_;
};

}  // namespace lancer::services
