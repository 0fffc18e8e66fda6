#pragma once
// What the full-screen placement tests share: device profiles, the start-up step, document edits and
// AppMetrica placement events.

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "ads/framework_world.h"
#include "ads/networks/interstitial_ad_handler.h"
#include "remote_config/remote_values_reader.h"

namespace lancer::ads::full_screen_testing {

using nlohmann::json;
using testing::FrameworkWorld;

inline constexpr const char* kShowRoutine = "Show_Intersitital_Ad_Now";

// 4 GiB total, 1 GiB free: every memory threshold of the shipped document passes.
inline const std::string kProfile =
    R"({"android": {"totalMemoryBytes": 4294967296, "availableMemoryBytes": 1073741824}})";
// 1 GiB total: below the shipped document's 2048 MiB.
inline const std::string kSmallDeviceProfile =
    R"({"android": {"totalMemoryBytes": 1073741824, "availableMemoryBytes": 536870912}})";

// Steps past the start-up apply step, so that later changes to the tree are not read over.
inline void StartUp(FrameworkWorld& run) {
  run.Run(1.5);
  ASSERT_GT(run.TimeOf("admob", "initialize"), 0) << "the document was not applied";
}

inline void Read(RemoteValues& hub, const json& document) {
  ASSERT_TRUE(remote_config::ReadRemoteValues(document.dump(), hub.LoadRemoteValues).applied);
}

// Both interstitial timers out of the way.
inline const json kNoTimers = {{"Initial_GearUpTimerWork", {{"InitialTimer", false}}},
                               {"DelayAds_Work", {{"DelayTimer", false}}}};

inline bool PanelShown() {
  return InterstitialAdHandler::Instance->InterBreakPanel->ActiveSelf();
}

// The AppMetrica placement events sent so far that equal `event` ({"<format>": "<name>"}). The
// controllers send their own as well.
inline int PlacementEvents(FrameworkWorld& run, const json& event) {
  int count = 0;
  for (const auto& record : run.Services().Recorder().Find("appmetrica", "report-event")) {
    if (record.fields.value("name", "") == "Ads_Placements" &&
        json::parse(record.fields["json"].get<std::string>()) == event)
      ++count;
  }
  return count;
}

// Fast loads and a consent answered in an earlier run: every full-screen ad is ready 4 s in.
inline const std::string kReadyProfile = R"({
  "android": {"totalMemoryBytes": 4294967296, "availableMemoryBytes": 1073741824},
  "consent": {"answeredBefore": true},
  "admob": {"initializeLatencySeconds": 0.05, "interstitial": {"loadLatencySeconds": 0.1},
            "rewarded": {"loadLatencySeconds": 0.1}, "appOpen": {"loadLatencySeconds": 0.1}},
  "max": {"initializeLatencySeconds": 0.05, "interstitial": {"loadLatencySeconds": 0.1},
          "rewarded": {"loadLatencySeconds": 0.1}, "appOpen": {"loadLatencySeconds": 0.1}}})";

// Requests that reached `service` for `format`: shows, and for MAX's app-open ad, which MAX loads on
// the first request, loads too.
inline int Requests(FrameworkWorld& run, const std::string& service, const std::string& format) {
  int count = 0;
  for (const auto& record : run.Services().Recorder().Records()) {
    const bool request = record.kind == "show" || (format == "APPOPEN" && record.kind == "load");
    count += record.service == service && request && record.fields.value("format", "") == format;
  }
  return count;
}

}  // namespace lancer::ads::full_screen_testing
