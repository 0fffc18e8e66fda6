#pragma once
// The service profile: how every simulated outside service behaves in one run. Read from JSON (the
// shipped default, a file, or a scenario), with the same field-table rules as every other document.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/diagnostics.h"
#include "platform/json/field_table.h"
#include "platform/util/result.h"

namespace lancer::services {

/// The cloud remote-configuration service with anonymous sign-in.
struct ConfigServiceProfile {
  /// Where the configuration comes from: "embedded" (the shipped document under "RemoteJsonValues"),
  /// "file" (`payloadFile`), "url" (`payloadUrl`, fetched over HTTP) or "inline" (`payload`).
  std::string payloadSource = "embedded";
  std::string payloadFile;
  std::string payloadUrl;
  /// For "inline": the configuration as JSON text, an object of setting keys.
  std::string payload;
  double httpTimeoutSeconds = 5;
  /// Initialisation fails with this message when not empty.
  std::string initializationError;
  /// Sign-in fails with an authentication error / a request failure with this message when not empty.
  std::string authenticationError;
  std::string signInRequestError;
  /// The fetch fails with this message when not empty (no delivery follows).
  std::string fetchError;
  /// Real seconds from a call to its completion.
  double initializeLatencySeconds = 0.05;
  double signInLatencySeconds = 0.1;
  double fetchLatencySeconds = 0.4;
};

/// Firebase: dependency check and remote config.
struct FirebaseProfile {
  bool dependenciesAvailable = true;
  double dependencyCheckLatencySeconds = 0.2;
  /// "success", "throttled", "failure" or "pending".
  std::string fetchOutcome = "success";
  /// For "throttled": when the throttle ends, as text (reported as given).
  std::string throttledUntil = "2026-12-24T00:00:00Z";
  double fetchLatencySeconds = 0.6;
  double activateLatencySeconds = 0.05;
  /// The server's values by key ("RemoteJsonValues", "adTimer", "variationB", "CharacterColorChange"...),
  /// each as the text Firebase would hold.
  std::map<std::string, std::string> values;
};

/// One later delivery of GameAnalytics remote configs.
struct GameAnalyticsUpdate {
  double atSeconds = 0;  // real seconds after initialisation
  std::map<std::string, std::string> values;
};

/// GameAnalytics remote configs.
struct GameAnalyticsProfile {
  /// Real seconds after initialisation when the first configs arrive (and "ready" becomes true); < 0: never.
  double readyAfterSeconds = 1.0;
  std::map<std::string, std::string> values;
  std::vector<GameAnalyticsUpdate> updates;
};

/// The Android bridge.
struct AndroidProfile {
  /// The identifier "getAdvertisingId" returns; null (absent) makes the call fail.
  std::optional<std::string> advertisingId = "38400000-8cf0-11bd-b23e-10b96e40000d";
  bool hasCurrentActivity = true;
  /// Device memory in bytes; absent: the host's own figures from /proc/meminfo.
  std::optional<std::int64_t> totalMemoryBytes;
  std::optional<std::int64_t> availableMemoryBytes;
};

/// Google AdMob: SDK initialisation.
struct AdMobProfile {
  /// Real seconds from Initialize to its completion.
  double initializeLatencySeconds = 0.3;
};

/// AppLovin MAX: SDK initialisation.
struct MaxProfile {
  /// Real seconds from InitializeSdk to the initialised event.
  double initializeLatencySeconds = 0.5;
};

/// One change of the device's connectivity.
struct ConnectivityChange {
  double atSeconds = 0;  // real seconds since the run started
  std::string status = "connected";
  std::string reachability = "wifi";
};

/// What the connectivity checker finds.
struct ConnectivityProfile {
  /// "connected", "pending", "no-dns" or "walled-garden" (a login page answers instead of the internet).
  std::string status = "connected";
  /// "wifi" (local-area network), "carrier" (mobile data) or "none" (the device reports itself unreachable).
  std::string reachability = "wifi";
  /// Real seconds a started check takes before its first verdict.
  double checkLatencySeconds = 0.5;
  std::vector<ConnectivityChange> changes;
};

/// The platform's in-app review flow.
struct ReviewProfile {
  /// The review-flow request fails with this error when not empty.
  std::string requestError;
  /// The launch of the review flow fails with this error when not empty.
  std::string launchError;
  double requestLatencySeconds = 0.3;
  double launchLatencySeconds = 1.0;
};

struct ServiceProfile {
  /// Seeds every random choice of the simulations, so a run repeats exactly.
  std::uint64_t seed = 1;
  /// What the program reports as its platform; every simulated service stands for the Android build.
  std::string platform = "Android";
  ConfigServiceProfile configService;
  FirebaseProfile firebase;
  GameAnalyticsProfile gameAnalytics;
  AndroidProfile android;
  AdMobProfile admob;
  MaxProfile max;
  ReviewProfile review;
  ConnectivityProfile connectivity;
};

/// Reads `text` over the defaults of ServiceProfile. Unknown keys and wrong types are reported in
/// `issues` with their paths and leave the field at its default; text that is not a JSON object is an
/// error naming line and column.
Result<ServiceProfile> ReadServiceProfile(std::string_view text, json::Diagnostics& issues);

/// The field table of the whole profile (for linters, documentation and writing a profile back).
const json::FieldTable<ServiceProfile>& ServiceProfileTable();

/// The profile shipped in the binary (assets/services/default_profile.json).
ServiceProfile DefaultServiceProfile();

}  // namespace lancer::services
