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

/// How one ad format of an ad network serves. The defaults are AdMob's; MAX's sections override the
/// no-fill error.
struct AdFormatProfile {
  /// Chance in [0, 1] that a load fills; drawn from the hub's seeded random source.
  double fillRate = 1.0;
  /// Real seconds from a load request to its result.
  double loadLatencySeconds = 0.5;
  /// The error a load that does not fill reports.
  std::int32_t noFillErrorCode = 3;
  std::string noFillErrorMessage = "No fill.";
  /// Full-screen formats: a show fails with this message when not empty.
  std::string showError{};
  /// Revenue of one impression in US dollars.
  double revenueUsd = 0.001;
  /// Full-screen formats: real seconds on screen before the user closes the ad; < 0: until dismissed.
  double displaySeconds = 5;
  /// Banners: a banner asked for as collapsible comes back collapsible.
  bool collapsible = false;
  /// MAX banners and MRECs: real seconds between automatic reloads; 0: none.
  double refreshSeconds = 0;
  /// The network that serves the fill, as the ad info and the debug screens name it.
  std::string networkName = "Google AdMob";
};

/// Google AdMob: SDK initialisation, the formats, the paid events and the ad inspector.
struct AdMobProfile {
  /// Real seconds from Initialize to its completion.
  double initializeLatencySeconds = 0.3;
  /// Real seconds a full-screen ad shows before its close control appears (sooner when its display time
  /// ends first).
  double closeButtonSeconds = 3;
  AdFormatProfile banner{.revenueUsd = 0.0002};
  AdFormatProfile squareBanner{.revenueUsd = 0.0004};
  AdFormatProfile interstitial{.loadLatencySeconds = 1.0, .revenueUsd = 0.004};
  AdFormatProfile rewarded{.loadLatencySeconds = 1.5, .revenueUsd = 0.012, .displaySeconds = 15};
  AdFormatProfile appOpen{.loadLatencySeconds = 0.8, .revenueUsd = 0.003};
  /// The currency and precision ("unknown", "estimated", "publisher-provided", "precise") of paid events.
  std::string currencyCode = "USD";
  std::string precision = "precise";
  /// What a rewarded ad grants when watched to the end.
  std::string rewardType = "Reward";
  std::int32_t rewardAmount = 1;
  /// Opening the ad inspector fails with this message when not empty.
  std::string inspectorError;
};

/// AppLovin MAX: SDK initialisation, the formats and the mediation debugger.
struct MaxProfile {
  /// Real seconds from InitializeSdk to the initialised event.
  double initializeLatencySeconds = 0.5;
  /// As AdMobProfile::closeButtonSeconds, for MAX's full-screen ads.
  double closeButtonSeconds = 3;
  AdFormatProfile banner{.noFillErrorCode = 204,
                         .noFillErrorMessage = "No Fill",
                         .revenueUsd = 0.0003,
                         .refreshSeconds = 30,
                         .networkName = "AppLovin"};
  AdFormatProfile mrec{.noFillErrorCode = 204,
                       .noFillErrorMessage = "No Fill",
                       .revenueUsd = 0.0005,
                       .refreshSeconds = 30,
                       .networkName = "AppLovin"};
  AdFormatProfile interstitial{.loadLatencySeconds = 1.0,
                               .noFillErrorCode = 204,
                               .noFillErrorMessage = "No Fill",
                               .revenueUsd = 0.005,
                               .networkName = "AppLovin"};
  AdFormatProfile rewarded{.loadLatencySeconds = 1.5,
                           .noFillErrorCode = 204,
                           .noFillErrorMessage = "No Fill",
                           .revenueUsd = 0.015,
                           .displaySeconds = 15,
                           .networkName = "AppLovin"};
  AdFormatProfile appOpen{.loadLatencySeconds = 0.8,
                          .noFillErrorCode = 204,
                          .noFillErrorMessage = "No Fill",
                          .revenueUsd = 0.003,
                          .networkName = "AppLovin"};
  /// What a rewarded ad grants when watched to the end.
  std::string rewardLabel = "Reward";
  std::int32_t rewardAmount = 1;
};

/// Google's consent SDK and the consent data it leaves on the device for other SDKs (the TCF purposes).
struct ConsentProfile {
  /// The user is in the GDPR region (as the consent SDK and MAX both find it).
  bool gdprRegion = true;
  /// The user answered the form in an earlier run, so the answer is on the device from the start.
  bool answeredBefore = false;
  /// The user's answer in the form: "accept-all", "reject-all" or "custom" (`consentedPurposes`).
  std::string answer = "accept-all";
  /// For "custom": the TCF purpose numbers the user consents to; the other purposes 1-11 are refused.
  std::vector<std::int32_t> consentedPurposes;
  /// A consent form is available for this app.
  bool formAvailable = true;
  /// Each step fails with this message when not empty.
  std::string updateError;
  std::string loadFormError;
  std::string showFormError;
  double updateLatencySeconds = 0.3;
  double loadFormLatencySeconds = 0.3;
  /// Real seconds the user takes to answer a shown form.
  double answerSeconds = 2;
  /// "timed": the user gives `answer` after `answerSeconds`; "scripted": a shown form waits until
  /// ConsentInformation::AnswerForm gives the answer (a scenario step or a test).
  std::string answerMode = "timed";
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
  ConsentProfile consent;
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
