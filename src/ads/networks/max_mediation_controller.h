#pragma once
// The AppLovin MAX side of the framework: starts the SDK, gathers consent then, creates and preloads
// every format, retries failed loads with a growing delay, shows ads on request, fails over to AdMob, and
// reports revenue.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/instance.h"
#include "platform/engine/ref.h"

namespace lancer::services {
struct AdInfo;
struct MaxAdEvents;
struct MaxErrorInfo;
struct MaxReward;
class MaxSdk;
class ServiceHub;
enum class MaxAdFormat;
}  // namespace lancer::services

namespace lancer::ads {

/// MAX's screen positions, with MAX's numbering.
enum class MRECBannerPosition {
  TopLeft = 0,
  TopCenter = 1,
  TopRight = 2,
  Centered = 3,
  CenterLeft = 4,
  CenterRight = 5,
  BottomLeft = 6,
  BottomCenter = 7,
  BottomRight = 8,
};

/// Main thread only: MAX raises its events on worker threads, and the controller brings every one of
/// them to the main thread before it touches anything.
class MaxMediationController : public engine::Component {
 public:
  using Action = std::function<void()>;

  MaxMediationController();
  ~MaxMediationController() override;

  static inline engine::InstanceSlot<MaxMediationController> Instance;

  /// The SDK key; a setting, never logged.
  std::string MaxSdkKey;
  /// MAX ad unit ids (16 lowercase hexadecimal digits); defaults from the build's settings, replaced by
  /// the document's non-empty ids.
  std::string AppOpenAdUnitId;
  std::string BannerAdUnitId;
  std::string InterstitialAdUnitId;
  std::string RewardedAdUnitId;
  std::string MRecAdUnitId;
  /// Where the MREC is created.
  MRECBannerPosition MREC_Banner_Pos = MRECBannerPosition::TopLeft;

  /// The game's reward action for the rewarded ad being shown; run once on the reward event.
  Action RewardedCallBack;
  bool isBannerShowing = false;
  std::int32_t interstitialRetryAttempt = 0;
  std::int32_t rewardedRetryAttempt = 0;
  /// The MAX banner has loaded and its latest load did not fail.
  bool BannerLoaded = false;
  /// The SDK initialisation has been started.
  bool MAXSdkInitialized = false;

  /// Starts the SDK once; a second call only logs.
  void InitializeAppLovin();
  /// Runs when the SDK reports itself initialised: consent, then every format created and loading. MAX is
  /// told the user consented only when the user did (or is outside the GDPR region).
  void CallMaxAfterDelay();
  /// Tells MAX the user's consent as the consent SDK now holds it (given when the user granted it or is
  /// outside the GDPR region). Run by CallMaxAfterDelay and again whenever the consent form is answered
  /// after that, so a later answer reaches MAX at once.
  void PassUserConsent();
  /// CallMaxAfterDelay has run: MAX holds a consent flag that later answers must replace.
  bool consentPassed = false;

  /// Moves the banner to `BannerPos` and shows it; an AdMob banner that is loaded is destroyed. Asked
  /// before MAX has created the banner's view, the show waits for the view.
  void Show_MAX_Banner(MRECBannerPosition BannerPos);
  /// Hides the banner if it is showing.
  void Hide_MAX_Banner();
  /// Moves the MREC to `MRecPos` and shows it.
  void ShowMaxSqaureBanner(MRECBannerPosition MRecPos);
  void HideMaxSqaureBanner();

  /// Applies the hub's delay gate; shows the interstitial if ready, else fails over to AdMob when allowed.
  void ShowInterstitial();
  /// Shows the rewarded ad if ready, else fails over to AdMob with the same action when allowed, and
  /// loads. The action runs once, on the network's reward.
  void ShowRewardedAd(Action RewardCallback);
  /// MAX has a rewarded ad ready.
  bool CanShowRewardedAd() const;
  /// Through the main-thread queue: shows the app-open ad if ready, else loads one. Nothing when the
  /// app-open ad unit id is empty.
  void Show_MAX_AppOpenAd();
  /// The app-open ad was hidden: queues clearing ShowingAd and loading the next app-open ad. Main thread.
  void OnAppOpenDismissedEvent(const std::string& adUnitId, const services::AdInfo& adInfo);

  /// Load the format's ad unit; also the targets of the delayed calls of the retry schedule.
  void LoadInterstitial();
  void LoadRewardedAd();

  /// Opens MAX's mediation debugger (its dump goes to the run trace).
  void Show_Max_Debugger();

 protected:
  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  void InitializeBannerAds();
  /// Places and shows the banner's view (nothing while MAX has created none).
  void ShowBannerView(MRECBannerPosition BannerPos);
  void InitializeInterstitialAds();
  void InitializeMRecAds();
  void InitializeRewardedAds();

  // SDK event handlers; every one runs on the main thread, brought there through the action queue.
  void OnSdkInitialized();
  void OnBannerLoaded(const std::string& adUnitId, const services::AdInfo& adInfo);
  void OnBannerLoadFailed(const std::string& adUnitId, const services::MaxErrorInfo& error);
  void OnBannerClicked(const std::string& adUnitId, const services::AdInfo& adInfo);
  void OnMRecLoaded(const std::string& adUnitId, const services::AdInfo& adInfo);
  void OnMRecLoadFailed(const std::string& adUnitId, const services::MaxErrorInfo& error);
  void OnMRecClicked(const std::string& adUnitId, const services::AdInfo& adInfo);
  void OnInterstitialLoaded(const std::string& adUnitId, const services::AdInfo& adInfo);
  void OnInterstitialLoadFailed(const std::string& adUnitId, const services::MaxErrorInfo& error);
  void OnInterstitialDisplayFailed(const std::string& adUnitId, const services::MaxErrorInfo& error,
                                   const services::AdInfo& adInfo);
  void OnInterstitialHidden(const std::string& adUnitId, const services::AdInfo& adInfo);
  void OnRewardedLoaded(const std::string& adUnitId, const services::AdInfo& adInfo);
  void OnRewardedLoadFailed(const std::string& adUnitId, const services::MaxErrorInfo& error);
  void OnRewardedDisplayFailed(const std::string& adUnitId, const services::MaxErrorInfo& error,
                               const services::AdInfo& adInfo);
  void OnRewardedDisplayed(const std::string& adUnitId, const services::AdInfo& adInfo);
  void OnRewardedClicked(const std::string& adUnitId, const services::AdInfo& adInfo);
  void OnRewardedHidden(const std::string& adUnitId, const services::AdInfo& adInfo);
  void OnRewardedReceivedReward(const std::string& adUnitId, const services::MaxReward& reward,
                                const services::AdInfo& adInfo);
  /// One revenue event of `format`: log, Firebase, Adjust, AppMetrica; queued for MREC and app open.
  void OnAdRevenuePaid(services::MaxAdFormat format, const services::AdInfo& adInfo);
  void ReportRevenue(services::MaxAdFormat format, const services::AdInfo& adInfo);
  using RevenueHandler = std::function<void(const std::string&, const services::AdInfo&)>;
  /// The SDK-thread revenue handler of `format`: hands the event to OnAdRevenuePaid on the main thread.
  static RevenueHandler RevenueOnMainThread(services::ServiceHub& services,
                                            engine::Ref<MaxMediationController> self,
                                            services::MaxAdFormat format);

  /// Replaces the subscription `previous` by `events` (so a second initialisation never doubles a
  /// handler); returns the new id.
  int Resubscribe(int previous, services::MaxAdFormat format, services::MaxAdEvents events);
  /// Seconds before the next load after `attempt` consecutive failures: 2^min(6, attempt).
  static float RetryDelay(std::int32_t attempt);
  services::MaxSdk& Sdk() const;

  int sdkInitializedSubscription_ = 0;
  int appOpenSubscription_ = 0;
  int bannerSubscription_ = 0;
  std::optional<MRECBannerPosition> pendingBannerShow_;  // asked before the view existed
  int mrecSubscription_ = 0;
  int interstitialSubscription_ = 0;
  int rewardedSubscription_ = 0;
};

}  // namespace lancer::ads
