#pragma once
// The AdMob side of the framework: loads, shows, hides and reloads the five formats, reports their
// revenue, keeps the shared ShowingAd flag, and shows an app-open ad (or an interstitial) when the app
// returns to the foreground.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/instance.h"
#include "platform/services/admob_sdk.h"
#include "platform/services/game_analytics.h"

namespace lancer::ads {

/// Main thread only. Lives on the persistent monetization object for the whole run.
class GoogleAdMobController : public engine::Component {
 public:
  using Action = std::function<void()>;

  GoogleAdMobController();
  ~GoogleAdMobController() override;

  static inline engine::InstanceSlot<GoogleAdMobController> Instance;

  /// AdMob ad unit ids; defaults from the build's settings, replaced by the document's non-empty ids
  /// outside test mode.
  std::string Admob_Banner_Id;
  std::string Admob_SquareBanner_Id;
  std::string Admob_Interstitial_Id;
  std::string Admob_Rewarded_Id;
  std::string Admob_AppOpen_Id;

  /// How long a loaded app-open ad may be shown.
  static constexpr std::chrono::hours APPOPEN_TIMEOUT{4};
  /// Load time of the held app-open ad plus APPOPEN_TIMEOUT, in seconds of the world's real clock (the
  /// host's clock in the desktop app, simulated time in the scenario runner).
  double appOpenExpireTime = 0;

  /// The current ad of each format (null when none).
  std::shared_ptr<services::AppOpenAd> appOpenAd;
  std::shared_ptr<services::BannerView> bannerView;
  std::shared_ptr<services::BannerView> SquarebannerView;
  std::shared_ptr<services::InterstitialAd> interstitialAd;
  std::shared_ptr<services::RewardedAd> rewardedAd;

  /// An AdMob banner has loaded and not been destroyed since. Read by the MAX controller.
  bool isAdmobBannerLoaded = false;
  /// An app-open ad has been asked to show and has not yet closed or failed.
  bool isShowingAppOpenAd = false;
  /// A full-screen ad is (or is taken to be) on screen; keeps app-open ads back. Shared by both
  /// controllers.
  bool ShowingAd = false;
  /// The game's reward action for the rewarded ad being shown; run once on its paid event.
  Action RewardedCallBack;
  /// The SDK initialisation has been started.
  bool SdkInitialized = false;

  /// Starts the SDK once; a second call only logs.
  void InitializeAdmob();

  /// Replaces the banner with a new one of `AdType` at `adPosition` and loads it, asking for a
  /// collapsible banner at the top or bottom when the hub or the document says so.
  void RequestBannerAd(services::AdSize AdType, services::AdPosition adPosition);
  /// Removes the banner (if any) and clears isAdmobBannerLoaded.
  void DestroyBannerAd();
  /// Replaces the square banner (300x250) with a new one at `SquareBannerPos` and loads it.
  void RequestSquareBannerAd(services::AdPosition SquareBannerPos);
  /// Removes the square banner, if any.
  void DestroySquareBannerAd();

  /// Replaces the interstitial with a new load; no retry when it fails.
  void RequestAndLoadInterstitialAd();
  /// Applies the hub's delay gate; shows the interstitial if ready, else toasts and reloads.
  void ShowInterstitialAd();
  /// Destroys the SDK object (if any) and clears the field; likewise for the other two formats.
  void DestroyInterstitialAd();

  /// Replaces the rewarded ad with a new load; no retry when it fails.
  void RequestAndLoadRewardedAd();
  /// Stores `RewardCallback` and shows the rewarded ad through the main-thread queue; with none ready,
  /// toasts and reloads. The stored action runs on the next rewarded paid event, once.
  void ShowRewardedAd(Action RewardCallback);
  /// A rewarded ad is held and the SDK says it can be shown.
  bool CanShowRewardedAd() const;
  void DestroyRewardedAd();

  /// Replaces the app-open ad with a new load; a loaded one expires APPOPEN_TIMEOUT later.
  void RequestAndLoadAppOpenAd();
  /// An app-open ad is held, can be shown, has not expired, and none is being shown.
  bool IsAppOpenAdAvailable() const;
  /// Shows the app-open ad when available and no full-screen ad is on screen; otherwise clears
  /// ShowingAd and loads a fresh one.
  void ShowAppOpenAd();
  void DestroyAppOpenAd();

  using AppState = services::AppState;
  /// Foreground handling: on return to the foreground shows the app-open ad (or an interstitial) that
  /// the document's on-pause record names, unless a full-screen ad is (or was just) on screen. Subscribed
  /// to the SDK's application-state notifier from Start to OnDestroy.
  void OnAppStateChanged(AppState state);

  /// Clears ShowingAd 0.8 s (game time) later, through the delayed call "OffAdNow".
  void ShowingAdStatus();
  /// Clears ShowingAd (the target of the delayed call).
  void OffAdNow();

  /// Opens AdMob's ad inspector (its dump goes to the run trace).
  void AdmobInspector();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  services::AdMobSdk& Sdk() const;
  /// Seconds of the world's real clock.
  double Now() const;
  /// `handler` wrapped so that it runs only while this controller lives (SDK answers may come late).
  template <class F>
  auto WhileAlive(F handler);
  /// A GameAnalytics ad event of network "Admob"; nothing when `placement` is null.
  void AdEvent(services::GAAdAction action, services::GAAdType type, const char* placement);

  // The events of each ad. Every ad's handlers carry the id it was requested with (a test unit in test
  // mode), which its revenue reports use.
  void AttachBannerEvents(services::BannerView& view, services::AdMobFormat format,
                          const std::string& requestedId, services::AdPosition position);
  void AttachFullScreenEvents(services::FullScreenAd& ad, services::AdMobFormat format,
                              const std::string& requestedId);
  void OnFullScreenClosed(services::AdMobFormat format);
  void OnBannerLoaded(const std::weak_ptr<services::BannerView>& view, services::AdPosition position);
  void OnInterstitialLoaded(std::shared_ptr<services::InterstitialAd> ad,
                            const std::optional<services::AdError>& error, const std::string& requestedId);
  void OnRewardedLoaded(std::shared_ptr<services::RewardedAd> ad,
                        const std::optional<services::AdError>& error, const std::string& requestedId);
  void OnAppOpenLoaded(std::shared_ptr<services::AppOpenAd> ad, const std::optional<services::AdError>& error,
                       const std::string& requestedId);
  /// The queued part of ShowRewardedAd.
  void ShowRewardedNow();

  int appStateSubscription_ = 0;  // 0: not subscribed
};

}  // namespace lancer::ads
