#pragma once
// A headless run with the hub and the Firebase client on one object, for the analytics tests: no
// configuration loading, only what the sinks and the catalogue send.

#include <string>
#include <vector>

#include "ads/placements/remote_values.h"
#include "platform/services/service_hub.h"
#include "remote_config/firebase_handler.h"
#include "support/test_world.h"

namespace lancer::analytics::testing {

class AnalyticsRun {
 public:
  struct Options {
    /// Waits (in frames of `frameSeconds`) until Firebase reports itself initialised.
    bool waitForFirebase = true;
    double frameSeconds = lancer::testing::TestWorld::kFrame;
  };

  AnalyticsRun() : AnalyticsRun(Options{}) {}
  explicit AnalyticsRun(Options options);

  engine::World& World() { return world_.World(); }
  services::ServiceHub& Services() { return World().GetSystem<services::ServiceHub>(); }
  ads::RemoteValues& Hub() { return *hub_; }
  remote_config::FirebaseHandler& Firebase() { return *firebase_; }
  log::ScopedCapture& Log() { return world_.Log(); }
  void StepFrames(int frames) { world_.StepFrames(frames, options_.frameSeconds); }

  /// The number of records so far; pass it to ReportsSince.
  std::size_t Mark();
  /// The analytics reports recorded after `mark`, in order: every AppMetrica and Adjust record,
  /// GameAnalytics events and Firebase Analytics events.
  std::vector<services::ServiceRecord> ReportsSince(std::size_t mark);
  /// "service kind fields" per line, for failure messages and exact comparisons.
  static std::string Describe(const std::vector<services::ServiceRecord>& records);

 private:
  lancer::testing::TestWorld world_;
  Options options_;
  ads::RemoteValues* hub_ = nullptr;
  remote_config::FirebaseHandler* firebase_ = nullptr;
};

}  // namespace lancer::analytics::testing
