/*
 * Sets up a world with the Firebase handler and the hub on one object, then reads back what the
 * services recorded. Tests take a Mark, call the hub and hand the mark to ReportsSince, which
 * filters the shared record list from that position on.
 */
#include "analytics/analytics_run.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace lancer::analytics::testing {

AnalyticsRun::AnalyticsRun(Options options) : options_(options) {
  Services().Configure(services::DefaultServiceProfile(), {});
  engine::GameObject& object = World().CreateObject("Monetization");
  firebase_ = &object.AddComponent<remote_config::FirebaseHandler>();
  hub_ = &object.AddComponent<ads::RemoteValues>();
  hub_->ShowDebugLogs = true;
  StepFrames(1);
  // One frame has already been stepped here, so a test that skips the wait still gets started
  // components.
  if (!options.waitForFirebase) return;
  // The limit is real time, not a frame count. On timeout the expectation below records a failure,
  // but the constructor still returns and the test body runs.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!firebase_->firebaseInitialized() && std::chrono::steady_clock::now() < giveUp) {
    StepFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(firebase_->firebaseInitialized()) << "Firebase did not start";
}

std::size_t AnalyticsRun::Mark() {
  return Services().Recorder().Records().size();
}

std::vector<services::ServiceRecord> AnalyticsRun::ReportsSince(std::size_t mark) {
  const std::vector<services::ServiceRecord> all = Services().Recorder().Records();
  std::vector<services::ServiceRecord> reports;
  for (std::size_t i = mark; i < all.size(); ++i) {
    const services::ServiceRecord& record = all[i];
    // The suffix admits design-event, progression-event, resource-event, business-event and
    // error-event alike.
    const bool gaEvent = record.service == "gameanalytics" && record.kind.ends_with("-event");
    const bool firebaseEvent = record.service == "firebase" && record.kind == "log-event";
    if (gaEvent || firebaseEvent || record.service == "appmetrica" || record.service == "adjust") {
      reports.push_back(record);
    }
  }
  return reports;
}

std::string AnalyticsRun::Describe(const std::vector<services::ServiceRecord>& records) {
  std::string lines;
  for (const services::ServiceRecord& record : records) {
    lines += record.service + " " + record.kind + " " + record.fields.dump() + "\n";
  }
  return lines;
}

}  // namespace lancer::analytics::testing
