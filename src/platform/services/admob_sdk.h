#pragma once
// Simulation of the Google Mobile Ads (AdMob) SDK: initialisation, banner views, interstitial, rewarded
// and app-open ads with their events and paid values, the ad inspector, and the consent SDK that ships
// with it.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/event.h"
#include "platform/engine/world_system.h"
#include "platform/services/ad_revenue_data.h"
#include "platform/services/consent_sdk.h"
#include "platform/services/event_delivery.h"

namespace lancer::services {

class ServiceHub;
class AdMobSdk;
struct AdFormatProfile;

/// An error of a load, a show or the ad inspector.
struct AdError {
  int code = 0;
  std::string message;
  std::string domain = "com.google.android.gms.ads";
};

/// The request of one load; extras such as "collapsible" = "bottom" go to the network as given.
struct AdRequest {
  std::map<std::string, std::string> extras;
};

/// A banner's size in density-independent pixels.
struct AdSize {
  /// The width of a size that fills the screen's width, and the height the SDK picks itself.
  static constexpr int kFullWidth = -1;
  static constexpr int kAutoHeight = -2;

  int width = 320;
  int height = 50;
  static constexpr AdSize Banner() { return {320, 50}; }
  static constexpr AdSize MediumRectangle() { return {300, 250}; }
  /// The smart banner: full screen width, height chosen by the SDK from the screen (kFullWidth,
  /// kAutoHeight, as the SDK encodes it).
  static constexpr AdSize SmartBanner() { return {kFullWidth, kAutoHeight}; }
  /// The landscape anchored adaptive banner for `widthDp`: 15 % of the screen's height, held between
  /// 50 and 90 dp, as the SDK sizes anchored adaptive banners.
  static constexpr AdSize LandscapeAnchoredAdaptive(int widthDp, int screenHeightDp) {
    const int height = screenHeightDp * 15 / 100;
    return {widthDp, height < 50 ? 50 : (height > 90 ? 90 : height)};
  }
  friend bool operator==(const AdSize&, const AdSize&) = default;
};

/// Where a banner sits on the screen.
enum class AdPosition { kTop, kBottom, kTopLeft, kTopRight, kBottomLeft, kBottomRight, kCenter };

/// What a rewarded ad grants.
struct Reward {
  std::string type;
  double amount = 0;
};

/// The formats, as the inspector names them: "banner", "square-banner", "interstitial", "rewarded",
/// "app-open". A banner view of the medium-rectangle size is a square banner.
enum class AdMobFormat { kBanner, kSquareBanner, kInterstitial, kRewarded, kAppOpen };

/// A banner view's events. Raised on the main thread or on a worker (see
/// AdMobSdk::SetRaiseAdEventsOnMainThread).
struct BannerViewEvents {
  std::function<void()> onBannerAdLoaded;
  std::function<void(const AdError&)> onBannerAdLoadFailed;
  std::function<void()> onAdImpressionRecorded;
  std::function<void()> onAdClicked;
  std::function<void()> onAdFullScreenContentOpened;
  std::function<void()> onAdFullScreenContentClosed;
  std::function<void(const AdValue&)> onAdPaid;
};

/// A banner view, created through AdMobSdk::CreateBannerView and shared with the SDK's pending work,
/// which drops quietly once the view is destroyed or released. Main thread, except the queries.
class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  BannerView(AdMobSdk& sdk, std::string adUnitId, AdSize size, AdPosition position);

  /// Replaces the handlers; events already raised keep the old ones.
  void SetEvents(BannerViewEvents events) { events_ = std::move(events); }
  /// Loads a new creative; the result follows after the format's latency. A visible banner that loads
  /// records an impression and a paid event at once.
  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  void SetPosition(AdPosition position);
  /// No event follows a destroy.
  void Destroy();
  /// The user taps the banner (front end, tests): clicked, then the landing page opens and, a second
  /// later, closes.
  void Click();

  /// Thread-safe queries.
  bool IsCollapsible() const { return collapsible_; }
  bool IsLoaded() const { return loaded_; }
  bool IsVisible() const { return visible_; }
  bool IsDestroyed() const { return destroyed_; }
  AdPosition Position() const { return position_; }
  AdSize Size() const { return size_; }
  const std::string& GetAdUnitId() const { return adUnitId_; }

 private:
  friend class AdMobSdk;
  void Impression();

  AdMobSdk& sdk_;
  const std::string adUnitId_;
  const AdSize size_;
  const AdMobFormat format_;
  std::atomic<AdPosition> position_;
  std::atomic<bool> visible_{true};
  std::atomic<bool> loaded_{false};
  std::atomic<bool> collapsible_{false};
  std::atomic<bool> destroyed_{false};
  std::uint64_t loadGeneration_ = 0;  // a newer load supersedes an older pending one
  BannerViewEvents events_;
};

/// The events of a full-screen ad. Raised on the main thread or on a worker (see
/// AdMobSdk::SetRaiseAdEventsOnMainThread).
struct FullScreenContentEvents {
  std::function<void()> onAdFullScreenContentOpened;
  std::function<void()> onAdFullScreenContentClosed;
  std::function<void(const AdError&)> onAdFullScreenContentFailed;
  std::function<void()> onAdImpressionRecorded;
  std::function<void()> onAdClicked;
  std::function<void(const AdValue&)> onAdPaid;
};

/// An interstitial, rewarded or app-open ad that has loaded. It serves one show: opened, impression and
/// paid at once, then closed after the format's display time (or on Dismiss); a second show fails.
/// Main thread, except the queries.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  FullScreenAd(AdMobSdk& sdk, AdMobFormat format, std::string adUnitId);
  virtual ~FullScreenAd() = default;
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;

  void SetEvents(FullScreenContentEvents events) { events_ = std::move(events); }
  /// No event follows a destroy.
  void Destroy();
  /// The user taps the ad while it is on screen.
  void Click();
  /// The user closes the ad before its display time is over (a rewarded ad then grants nothing).
  void Dismiss();

  /// Thread-safe queries. CanShowAd is true until the ad is shown or destroyed.
  bool CanShowAd() const { return !shown_ && !destroyed_; }
  bool IsOnScreen() const { return onScreen_; }
  bool IsDestroyed() const { return destroyed_; }
  AdMobFormat Format() const { return format_; }
  const std::string& GetAdUnitId() const { return adUnitId_; }
  /// Real seconds of the hub's clock when the ad went on screen; negative before.
  double ShownAtSeconds() const { return shownAt_; }

 protected:
  void StartShow(std::function<void(const Reward&)> onUserEarnedReward);
  AdMobSdk& Sdk() const { return sdk_; }

 private:
  void Finish(bool watched);

  AdMobSdk& sdk_;
  const AdMobFormat format_;
  const std::string adUnitId_;
  std::atomic<bool> shown_{false};
  std::atomic<bool> onScreen_{false};
  std::atomic<bool> destroyed_{false};
  std::atomic<double> shownAt_{-1};
  std::function<void(const Reward&)> onReward_;
  FullScreenContentEvents events_;
};

class InterstitialAd final : public FullScreenAd {
 public:
  using FullScreenAd::FullScreenAd;
  void Show() { StartShow(nullptr); }
};

class RewardedAd final : public FullScreenAd {
 public:
  using FullScreenAd::FullScreenAd;
  /// `onUserEarnedReward` runs, with the events' threading, when the ad has been watched to the end.
  void Show(std::function<void(const Reward&)> onUserEarnedReward) {
    StartShow(std::move(onUserEarnedReward));
  }
  Reward GetRewardItem() const;
};

class AppOpenAd final : public FullScreenAd {
 public:
  using FullScreenAd::FullScreenAd;
  void Show() { StartShow(nullptr); }
};

/// Main thread only unless a member says otherwise; completions and load results run on the main thread
/// in a later frame pass, after the profile's latency.
class AdMobSdk {
 public:
  template <class Ad>
  using LoadCallback = std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)>;

  explicit AdMobSdk(ServiceHub& hub);
  AdMobSdk(const AdMobSdk&) = delete;
  AdMobSdk& operator=(const AdMobSdk&) = delete;

  /// Starts the SDK on the first call. Every call's `onComplete` runs once initialisation is complete:
  /// those made before it together at completion, later ones in the next frame pass.
  void Initialize(std::function<void()> onComplete);
  bool InitializeStarted() const { return started_; }
  bool InitializeCompleted() const { return completed_; }
  /// The SDK's version as the native plugin reports it.
  std::string PlatformVersion() const;

  /// When set, ad events are raised on the main thread in a later frame pass; otherwise they are raised
  /// on worker threads, one at a time and in order. Load results and Initialize completions always
  /// run on the main thread. Off by default, as in the real SDK.
  void SetRaiseAdEventsOnMainThread(bool onMainThread);
  /// The iOS option that pauses the app while a full-screen ad is on screen; recorded only.
  void SetiOSAppPauseOnBackground(bool pause);
  /// The request configuration (test device ids and the like); recorded only.
  void SetRequestConfiguration(const nlohmann::json& configuration);

  std::shared_ptr<BannerView> CreateBannerView(std::string adUnitId, AdSize size, AdPosition position);
  void LoadInterstitialAd(std::string adUnitId, const AdRequest& request,
                          LoadCallback<InterstitialAd> onLoaded);
  void LoadRewardedAd(std::string adUnitId, const AdRequest& request, LoadCallback<RewardedAd> onLoaded);
  void LoadAppOpenAd(std::string adUnitId, const AdRequest& request, LoadCallback<AppOpenAd> onLoaded);

  /// Records the inspector's dump in the run trace ("ad-inspector") and reports back next frame, with
  /// the profile's error when it has one.
  void OpenAdInspector(std::function<void(std::optional<AdError>)> onClosed);
  /// What the inspector lists: per ad unit its format, network, loads, fills, failures and last result.
  nlohmann::json InspectorDump() const;

  /// Banner views made and not yet destroyed or released, oldest first (what the front end draws).
  std::vector<std::shared_ptr<BannerView>> BannerViews() const;
  /// The full-screen ad on screen now, if any (what the front end draws).
  std::shared_ptr<FullScreenAd> AdOnScreen() const;

  /// Google's consent SDK on this device; lives as long as the hub.
  ConsentInformation& Consent() { return consent_; }

  /// The format's text for records and the inspector.
  static const char* FormatName(AdMobFormat format);

 private:
  friend class BannerView;
  friend class FullScreenAd;
  friend class RewardedAd;
  struct UnitStats {
    AdMobFormat format = AdMobFormat::kBanner;
    int requests = 0;
    int fills = 0;
    int failures = 0;
    std::string lastResult = "none";
    std::optional<AdError> lastError;
  };

  void Complete();
  const AdFormatProfile& FormatProfile(AdMobFormat format) const;
  /// Decides a load's result with the seeded random source and keeps the inspector's figures.
  std::optional<AdError> DecideLoad(AdMobFormat format, const std::string& adUnitId);
  void CountRequest(AdMobFormat format, const std::string& adUnitId);
  AdValue PaidValue(AdMobFormat format) const;
  /// Raises one step's events in order, on the main thread in a later frame pass or on a worker.
  void Raise(std::vector<std::function<void()>> calls);
  template <class Ad>
  void LoadFullScreen(AdMobFormat format, std::string adUnitId, const AdRequest& request,
                      LoadCallback<Ad> onLoaded);

  ServiceHub& hub_;
  bool started_ = false;
  bool completed_ = false;
  bool eventsOnMainThread_ = false;
  std::vector<std::function<void()>> waiting_;
  std::map<std::string, UnitStats> units_;
  std::vector<std::weak_ptr<BannerView>> banners_;
  std::vector<std::weak_ptr<FullScreenAd>> fullScreenAds_;
  EventDelivery delivery_;
  ConsentInformation consent_;
};

/// Where the app is, as the SDK's application-state notifier reports it.
enum class AppState { Background, Foreground };

/// The SDK's application-state notifier of one run (World::GetSystem). The engine tells it of every
/// application pause; like the platform's lifecycle observer it reports changes only, each recorded as
/// "admob" "app-state" {state}. Handlers run at once, on the main thread, in subscription order. Main
/// thread only.
class AppStateEventNotifier final : public engine::WorldSystem {
 public:
  static constexpr engine::SystemOrder kStepOrder = engine::SystemOrder::kAppState;

  /// Starts from the world's current application state.
  explicit AppStateEventNotifier(engine::World& world);

  /// Returns an id for UnsubscribeAppStateChanged.
  int SubscribeAppStateChanged(std::function<void(AppState)> handler) {
    return appStateChanged_.Subscribe(std::move(handler));
  }
  void UnsubscribeAppStateChanged(int id) { appStateChanged_.Unsubscribe(id); }

  void OnApplicationPause(bool paused) override;

 private:
  engine::World& world_;
  AppState state_;
  engine::Event<AppState> appStateChanged_;
};

}  // namespace lancer::services
