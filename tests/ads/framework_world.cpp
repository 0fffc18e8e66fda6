/*
 * Builds a headless world for the ad tests and reads back what its services recorded. The
 * constructor parses the profile, opens the store and configures the service hub before it loads
 * the scene that builds the monetization objects, so they find their services ready. Run then
 * advances time in fixed frames, while Describe and TimeOf search the recorder.
 */
#include "ads/framework_world.h"

#include <gtest/gtest.h>

#include "ads/monetization_objects.h"
#include "platform/json/diagnostics.h"
#include "remote_config/remote_values_reader.h"

namespace lancer::testing {

FrameworkWorld::FrameworkWorld(const std::string& profileJson, const std::filesystem::path& dataDir,
                               std::function<void(ads::RemoteValues&)> configure) {
  json::Diagnostics issues;
  Result<services::ServiceProfile> profile = services::ReadServiceProfile(profileJson, issues);
  EXPECT_TRUE(profile.Ok() && issues.Empty()) << "bad test profile";
  // Actions a previous run left queued belong to objects that are gone.
  ads::ThreadDispatcher::Clear();
  prefs_ = store::PrefsStore::Open((dataDir.empty() ? scratch_.Path() : dataDir) / store::kPrefsFileName);
  world_.SetPrefs(*prefs_);
  services::ServiceHub& hub = world_.GetSystem<services::ServiceHub>();
  // A bad profile has already failed the expectation, which does not stop the constructor; the
  // default profile lets it finish.
  hub.Configure(profile.Ok() ? profile.Value() : services::ServiceProfile{}, dataDir);
  hub.SetEmbeddedPayload(
      "{\"RemoteJsonValues\": " + std::string(remote_config::DefaultRemoteValuesDocument()) + "}");

  world_.RegisterScene("Splash", [configure](engine::World& world) {
    ads::BuildMonetizationObjects(world, {.configure = configure});
  });
  world_.LoadScene("Splash");
  world_.StepFrame(1.0 / 60);
}

void FrameworkWorld::Run(double seconds) {
  // The 1e-9 absorbs rounding in the summed frame times: a sum a hair short of the target would
  // otherwise cost one more frame.
  const double end = world_.GetTime().RealTime() + seconds - 1e-9;
  while (world_.GetTime().RealTime() < end) world_.StepFrame(1.0 / 60);
}

std::string FrameworkWorld::Describe(const std::string& service) {
  std::string lines;
  for (const services::ServiceRecord& record : Services().Recorder().Records()) {
    if (record.service == service)
      lines += std::to_string(record.realTime) + " " + record.kind + " " + record.fields.dump() + "\n";
  }
  return lines;
}

double FrameworkWorld::TimeOf(const std::string& service, const std::string& kind) {
  const auto records = Services().Recorder().Find(service, kind);
  return records.empty() ? -1 : records.front().realTime;
}

}  // namespace lancer::testing
