#pragma once
// Simulation of the AppLovin MAX SDK: SDK key and initialisation, banner and MREC ad views, interstitial,
// rewarded and app-open ads with their events and ad info, the consent data MAX reads, and the mediation
// debugger.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/ad_revenue_data.h"
#include "platform/services/event_delivery.h"

namespace lancer::services {

class ServiceHub;
class ConsentInformation;
struct AdFormatProfile;

enum class MaxAdFormat { kBanner, kMRec, kInterstitial, kRewarded, kAppOpen };

/// MAX's screen positions, numbered as MAX numbers them.
enum class MaxAdViewPosition {
  kTopLeft = 0,
  kTopCenter = 1,
  kTopRight = 2,
  kCentered = 3,
  kCenterLeft = 4,
  kCenterRight = 5,
  kBottomLeft = 6,
  kBottomCenter = 7,
  kBottomRight = 8,
};

/// MAX's error codes (the profile's no-fill code is one of these).
enum class MaxErrorCode : int {
  kUnspecified = -1,
  kNoFill = 204,
  kAdLoadFailed = -5001,
  kAdDisplayFailed = -4205,
  kNetworkError = -1000,
  kNetworkTimeout = -1001,
  kNoNetwork = -1009,
  kFullscreenAdAlreadyShowing = -23,
  kFullscreenAdNotReady = -24,
};
/// The code's name as MAX writes it ("NoFill", "AdLoadFailed", ...); an unnamed code as its number.
std::string MaxErrorCodeName(MaxErrorCode code);

struct MaxErrorInfo {
  MaxErrorCode code = MaxErrorCode::kUnspecified;
  std::string message;
};

struct MaxReward {
  std::string label;
  int amount = 0;
};

/// Where MAX places the user for consent purposes.
enum class ConsentFlowUserGeography { kUnknown, kGdpr, kOther };

struct MaxSdkConfiguration {
  bool isSuccessfullyInitialized = false;
  /// Unknown until the SDK has initialised.
  ConsentFlowUserGeography consentFlowUserGeography = ConsentFlowUserGeography::kUnknown;
};

/// One subscription's handlers for one format; unset handlers are skipped. Every handler runs on a
/// worker thread, one at a time, in the order the events happened.
struct MaxAdEvents {
  std::function<void(const std::string& adUnitId, const AdInfo&)> onAdLoaded;
  std::function<void(const std::string& adUnitId, const MaxErrorInfo&)> onAdLoadFailed;
  std::function<void(const std::string& adUnitId, const MaxErrorInfo&, const AdInfo&)> onAdDisplayFailed;
  std::function<void(const std::string& adUnitId, const AdInfo&)> onAdDisplayed;
  std::function<void(const std::string& adUnitId, const AdInfo&)> onAdClicked;
  std::function<void(const std::string& adUnitId, const AdInfo&)> onAdHidden;
  std::function<void(const std::string& adUnitId, const AdInfo&)> onAdRevenuePaid;
  std::function<void(const std::string& adUnitId, const MaxReward&, const AdInfo&)> onAdReceivedReward;
};

/// What the front end and tests can see of an ad view.
struct MaxAdViewState {
  MaxAdFormat format = MaxAdFormat::kBanner;
  MaxAdViewPosition position = MaxAdViewPosition::kBottomCenter;
  bool visible = false;
  bool loaded = false;
  std::map<std::string, std::string> extraParameters;
};

/// The full-screen ad MAX has on screen, as the front end draws it.
struct MaxScreenAd {
  std::string adUnitId;
  MaxAdFormat format = MaxAdFormat::kInterstitial;
  std::string placement;
  /// Real seconds of the hub's clock when it was displayed.
  double shownAtSeconds = 0;
};

/// Every member is thread-safe. Load results and shows are decided on the main thread in a frame pass
/// (the hub's seeded random source is the main thread's); every event is raised on a worker thread, as
/// the real SDK raises its callbacks off the main thread.
class MaxSdk {
 public:
  /// Made by the hub on the main thread (it reaches the consent data through hub.AdMob()).
  explicit MaxSdk(ServiceHub& hub);
  MaxSdk(const MaxSdk&) = delete;
  MaxSdk& operator=(const MaxSdk&) = delete;

  void SetSdkKey(std::string sdkKey);
  /// Starts the SDK once; later calls do nothing. The initialised event follows after the profile's
  /// latency.
  void InitializeSdk();
  bool IsInitialized() const { return initialized_; }

  /// Handlers run on a worker thread when the SDK has initialised; the event is raised once, so a
  /// subscription made after it is never called. Returns an id for Unsubscribe.
  int SubscribeSdkInitialized(std::function<void()> handler);
  void UnsubscribeSdkInitialized(int id);

  void SetVerboseLogging(bool enabled);
  /// Recorded as a count only: advertising identifiers never reach the trace.
  void SetTestDeviceAdvertisingIdentifiers(std::vector<std::string> identifiers);
  void SetHasUserConsent(bool consent);
  /// Absent until SetHasUserConsent.
  std::optional<bool> HasUserConsent() const;
  MaxSdkConfiguration GetSdkConfiguration() const;
  /// The TCF consent of one purpose as the consent SDK left it on the device; absent when not stored.
  std::optional<bool> GetPurposeConsentStatus(int purpose) const;

  /// Adds handlers for every ad unit of `format`. Returns an id for UnsubscribeAdEvents.
  int SubscribeAdEvents(MaxAdFormat format, MaxAdEvents events);
  void UnsubscribeAdEvents(int id);

  /// Ad views (banners and MRECs): created hidden at a position; MAX loads them at once and reloads
  /// them every refresh period of the format. A visible loaded view pays for each creative once.
  void CreateAdView(MaxAdFormat format, const std::string& adUnitId, MaxAdViewPosition position);
  void ShowAdView(const std::string& adUnitId);
  void HideAdView(const std::string& adUnitId);
  void UpdateAdViewPosition(const std::string& adUnitId, MaxAdViewPosition position);
  void SetAdViewExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value);
  void DestroyAdView(const std::string& adUnitId);
  std::optional<MaxAdViewState> AdView(const std::string& adUnitId) const;
  /// The ad units of the ad views made and not destroyed, in name order.
  std::vector<std::string> AdViewUnitIds() const;
  /// The full-screen ad displayed now, if any.
  std::optional<MaxScreenAd> AdOnScreen() const;

  void CreateBanner(const std::string& id, MaxAdViewPosition at) {
    CreateAdView(MaxAdFormat::kBanner, id, at);
  }
  void CreateMRec(const std::string& id, MaxAdViewPosition at) { CreateAdView(MaxAdFormat::kMRec, id, at); }

  /// Full-screen ads: a load while the unit is loading or ready does nothing; an ad serves one show
  /// (displayed and revenue at once, reward and hidden after the display time or on Dismiss). Showing
  /// a unit that is not ready, or while another full-screen ad is on screen, fails the display.
  void LoadAd(MaxAdFormat format, const std::string& adUnitId);
  bool IsAdReady(const std::string& adUnitId) const;
  void ShowAd(const std::string& adUnitId, const std::string& placement = "");

  void LoadInterstitial(const std::string& id) { LoadAd(MaxAdFormat::kInterstitial, id); }
  void LoadRewardedAd(const std::string& id) { LoadAd(MaxAdFormat::kRewarded, id); }
  void LoadAppOpenAd(const std::string& id) { LoadAd(MaxAdFormat::kAppOpen, id); }

  /// The user taps the ad on screen (front end, tests): the clicked event.
  void Click(const std::string& adUnitId);
  /// The user closes a full-screen ad before its display time is over (a rewarded ad grants nothing).
  void Dismiss(const std::string& adUnitId);

  /// Records the debugger's dump in the run trace ("mediation-debugger").
  void ShowMediationDebugger();
  /// What the debugger lists: the SDK's state and per ad unit its format, network, loads and last result.
  nlohmann::json MediationDebuggerDump() const;

  /// MAX's text for a format: "BANNER", "MREC", "INTER", "REWARDED", "APPOPEN".
  static const char* FormatName(MaxAdFormat format);

 private:
  struct Unit {
    MaxAdFormat format = MaxAdFormat::kBanner;
    bool adView = false;
    MaxAdViewPosition position = MaxAdViewPosition::kBottomCenter;
    bool visible = false;
    std::map<std::string, std::string> extras;
    bool loading = false;
    bool ready = false;
    bool paidForCreative = false;  // ad views: the current creative has made its impression
    bool onScreen = false;
    double shownAt = -1;           // displayed at (hub seconds); negative while not displayed
    std::uint64_t generation = 0;  // bumped by destroy, so pending work for the old view drops
    std::string placement;
    int requests = 0;
    int fills = 0;
    int failures = 0;
    std::string lastResult = "none";
    std::optional<MaxErrorInfo> lastError;
  };
  using Call = std::function<void()>;

  void RaiseInitialized();
  const AdFormatProfile& FormatProfile(MaxAdFormat format) const;
  AdInfo Info(const std::string& adUnitId, const Unit& unit) const;
  /// Snapshot of the handlers of `format`; caller holds mutex_.
  std::vector<MaxAdEvents> HandlersLocked(MaxAdFormat format) const;
  /// `refresh`: the ad view's own timed reload, which no caller asked for (recorded as such).
  void StartLoadLocked(const std::string& adUnitId, Unit& unit, bool refresh = false);
  void ResolveLoad(const std::string& adUnitId, std::uint64_t generation);
  void ResolveShow(const std::string& adUnitId, std::uint64_t generation);
  void Finish(const std::string& adUnitId, std::uint64_t generation, bool watched);
  void Raise(std::vector<Call> calls);

  ServiceHub& hub_;
  ConsentInformation& consent_;
  EventDelivery delivery_;
  std::atomic<bool> initialized_{false};
  mutable std::mutex mutex_;  // guards everything below
  std::string sdkKey_;
  bool started_ = false;
  bool verbose_ = false;
  std::optional<bool> hasUserConsent_;
  std::map<int, std::function<void()>> subscribers_;
  int nextSubscription_ = 1;
  std::map<int, std::pair<MaxAdFormat, MaxAdEvents>> adSubscribers_;
  std::map<std::string, Unit> units_;
};

}  // namespace lancer::services
