#pragma once
// The AdMob side of the framework: loads, shows, hides and reloads the five formats, reports their
// revenue, keeps the shared ShowingAd flag, and shows an app-open ad (or an interstitial) when the app
// returns to the foreground.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/instance.h"
#include "platform/services/admob_sdk.h"

namespace lancer::ads {

/// Main thread only. Lives on the persistent monetization object for the whole run.
class GoogleAdMobController : public engine::Component {
 public:
  using Action = std::function<void()>;
  /// The local clock of app-open expiry; replaceable so that tests can move time.
  using Clock = std::function<std::chrono::system_clock::time_point()>;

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

  static constexpr std::chrono::hours APPOPEN_TIMEOUT{4};
  /// Load time of the held app-open ad plus APPOPEN_TIMEOUT, on the local clock.
  std::chrono::system_clock::time_point appOpenExpireTime{};

  /// The current ad of each format (null when none).
  std::shared_ptr<services::AppOpenAd> appOpenAd;
  std::shared_ptr<services::BannerView> bannerView;
  std::shared_ptr<services::BannerView> SquarebannerView;
  std::shared_ptr<services::InterstitialAd> interstitialAd;
  std::shared_ptr<services::RewardedAd> rewardedAd;

  /// An AdMob banner has loaded and not been destroyed since. Read by the MAX controller.
  bool isAdmobBannerLoaded = false;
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

  void RequestBannerAd(services::AdSize AdType, services::AdPosition adPosition);
  void DestroyBannerAd();
  void RequestSquareBannerAd(services::AdPosition SquareBannerPos);
  void DestroySquareBannerAd();

  void RequestAndLoadInterstitialAd();
  /// Applies the hub's delay gate; shows the interstitial if ready, else toasts and reloads.
  void ShowInterstitialAd();
  void DestroyInterstitialAd();

  void RequestAndLoadRewardedAd();
  /// Stores `RewardCallback` and shows the rewarded ad through the main-thread queue.
  void ShowRewardedAd(Action RewardCallback);
  bool CanShowRewardedAd() const;
  void DestroyRewardedAd();

  void RequestAndLoadAppOpenAd();
  bool IsAppOpenAdAvailable() const;
  void ShowAppOpenAd();
  void DestroyAppOpenAd();

  enum class AppState { Background, Foreground };
  /// Foreground handling, subscribed to the SDK's application-state notifier.
  void OnAppStateChanged(AppState state);

  /// Clears ShowingAd 0.8 s (game time) later, through the delayed call "OffAdNow".
  void ShowingAdStatus();
  void OffAdNow();

  /// Opens AdMob's ad inspector (its dump goes to the run trace).
  void AdmobInspector();

  /// Replaces the local clock (tests).
  void SetClock(Clock clock) { clock_ = std::move(clock); }

 protected:
  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  Clock clock_;
  // Ids the current ads were requested with (a test unit in test mode); their revenue reports use them.
  std::string requestedBannerId_;
  std::string requestedSquareBannerId_;
  std::string requestedInterstitialId_;
  std::string requestedRewardedId_;
  std::string requestedAppOpenId_;
  services::AdPosition requestedBannerPosition_ = services::AdPosition::kTop;
};

}  // namespace lancer::ads
