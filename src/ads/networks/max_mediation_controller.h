#pragma once
// The AppLovin MAX side of the framework: starts the SDK, gathers consent then, creates and preloads
// every format, retries failed loads with a growing delay, shows ads on request, fails over to AdMob, and
// reports revenue.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/instance.h"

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
  /// Runs when the SDK reports itself initialised: consent, then every format created and loading.
  void CallMaxAfterDelay();

  void Show_MAX_Banner(MRECBannerPosition BannerPos);
  void Hide_MAX_Banner();
  void ShowMaxSqaureBanner(MRECBannerPosition MRecPos);
  void HideMaxSqaureBanner();

  /// Applies the hub's delay gate; shows the interstitial if ready, else fails over to AdMob when allowed.
  void ShowInterstitial();
  /// Shows the rewarded ad if ready, else fails over to AdMob with the same action when allowed.
  void ShowRewardedAd(Action RewardCallback);
  bool CanShowRewardedAd() const;
  void Show_MAX_AppOpenAd();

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
  void InitializeInterstitialAds();
  void InitializeMRecAds();
  void InitializeRewardedAds();

  int sdkInitializedSubscription_ = 0;
  int appOpenSubscription_ = 0;
  int bannerSubscription_ = 0;
  int mrecSubscription_ = 0;
  int interstitialSubscription_ = 0;
  int rewardedSubscription_ = 0;
};

}  // namespace lancer::ads
