/*
 * Takes AdMob's full-screen formats through a cycle of request, load callback, event handlers,
 * show, close and next request; banners are requested and destroyed on call. Handlers that touch
 * the controller are wrapped by WhileAlive, and some work is queued on ThreadDispatcher as well.
 * The full-screen formats share ShowingAd, which keeps an app-open ad from appearing when the
 * player comes back from another ad. The hub's remote values choose the ad units, the collapsible
 * banners and what a return to the foreground shows. InitializeAdmob starts the first loads, while
 * Start sets up the SDK's options and the app state subscription.
 */
#include "ads/networks/google_admob_controller.h"

#include <utility>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "ads/networks/ad_network_settings.h"
#include "ads/networks/google_admob_controller_formats.h"
#include "ads/networks/interstitial_ad_handler.h"
#include "ads/networks/max_mediation_controller.h"
#include "ads/networks/thread_dispatcher.h"
#include "ads/placements/remote_values.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/log/log.h"
#include "platform/services/adjust.h"
#include "platform/services/android_bridge.h"
#include "platform/services/service_hub.h"

namespace lancer::ads {
namespace {

using services::AdError;
using services::AdMobFormat;
using services::AdPosition;
using services::AdValue;
using services::GAAdAction;
using services::GAAdType;

constexpr const char* kNoAdToast = "No Ad Available!";
// Seconds that ShowingAd stays set after ShowingAdStatus is called, so a foreground event within
// that time still counts as part of the ad.
constexpr float kShowingAdClearSeconds = 0.8f;

// Null while no hub is registered, so callers carry their own fallback: no log line, the
// configured ad unit, no collapsible banner.
RemoteValues* Hub() {
  return RemoteValues::Instance.Get();
}

void DebugLog(const std::string& message) {
  if (RemoteValues* hub = Hub()) hub->DebugLog(message);
}

// The sample unit while the hub is in test mode, else the configured id.
std::string RequestedId(const GoogleAdMobController& controller, AdMobFormat format) {
  const RemoteValues* hub = Hub();
  const AdmobFormatInfo& info = AdmobFormatInfoOf(format);
  // The format table holds two member pointers, one into the build's settings and one into the
  // controller, which lets this line serve the banner and full-screen formats alike. Without a hub
  // the configured id is used.
  return hub && hub->TestAds ? BuildAdNetworkSettings().admob.*info.sampleId : controller.*info.configuredId;
}

const char* TrueFalse(bool value) {
  return value ? "True" : "False";
}

// The document's rule that banners are collapsible from some level on, and whether it applies now.
bool CollapsibleAfterLevelsReached() {
  // The level itself counts: with Collapsible_Banner_Level at 5, level 4 gives false and level 5
  // gives true.
  const RemoteValues* hub = Hub();
  if (!hub) return false;
  const remote_config::OtherVaribles& other = hub->LoadRemoteValues.Other_Varibles;
  return other.Collapsible_Banner_AfterLevels && hub->User_Current_Level() >= other.Collapsible_Banner_Level;
}

// Null for a position other than top or bottom; RequestBannerAd then leaves the "collapsible"
// extra out and asks for an ordinary banner.
const char* CollapsibleSide(AdPosition position) {
  if (position == AdPosition::kBottom) return "bottom";
  if (position == AdPosition::kTop) return "top";
  return nullptr;
}

// Adjust, GameAnalytics' impression tracking, AppMetrica's placement event, then AppMetrica's revenue.
template <class Ad>
void ReportPaid(GoogleAdMobController& controller, AdMobFormat format, const AdValue& value,
                const std::string& requestedId, const std::shared_ptr<Ad>& ad) {
  engine::World& world = controller.GetWorld();
  services::ServiceHub& services = world.GetSystem<services::ServiceHub>();
  const AdmobFormatInfo& report = AdmobFormatInfoOf(format);

  services::AdjustAdRevenue revenue;
  revenue.source = "admob_sdk";
  // The SDK counts in millionths of the currency unit: 2500 micros become 0.0025.
  revenue.SetRevenue(static_cast<float>(value.valueMicros) / 1000000.0f, "USD");
  revenue.adRevenueNetwork = "Admob_Native";
  revenue.adRevenueUnit = requestedId;
  revenue.AddPartnerParameter("ad_format", report.adjustFormat);
  revenue.AddPartnerParameter("ad_unit_id", requestedId);
  services.Adjust().TrackAdRevenue(revenue);

  // The event handlers hold the ad weakly, so it may be gone by now. Only this subscription needs
  // the object; the other reports work from the id and the value.
  if (ad) services.GameAnalytics().SubscribeAdMobImpressions(requestedId, *ad);

  const RemoteValues* hub = Hub();
  // Read when the payment arrives, not when the ad was requested, so it is the hub's placement
  // name at that moment, or empty without a hub.
  const std::string placement = hub ? hub->*report.placementName : std::string();
  analytics::AppMatricaEvents::Log_AppMatrica_Ad_Event(world, report.appMatricaFormat, placement);
  if (report.reportsAppMetricaRevenue) {
    analytics::AppmetricaAnalytics::ReportRevenue_Admob(world, &value, report.appMetricaFormat,
                                                        controller.*report.configuredId, placement);
  }
}

}  // namespace

GoogleAdMobController::GoogleAdMobController() {
  const AdNetworkSettings::Admob& ids = BuildAdNetworkSettings().admob;
  Admob_Banner_Id = ids.bannerId;
  Admob_SquareBanner_Id = ids.squareBannerId;
  Admob_Interstitial_Id = ids.interstitialId;
  Admob_Rewarded_Id = ids.rewardedId;
  Admob_AppOpen_Id = ids.appOpenId;
  // Ties the text name to the method. ShowingAdStatus schedules it through Invoke by this same
  // text, so the two must be changed together.
  BindMethod("OffAdNow", &GoogleAdMobController::OffAdNow);
}
GoogleAdMobController::~GoogleAdMobController() = default;

// Wraps a handler so that it runs only if this controller still exists when the callback arrives.
// The engine reference is resolved at each call, where a captured `this` could dangle. Arguments
// are passed on as lvalues, so a handler taking a shared_ptr by value receives its own copy.
template <class F>
auto GoogleAdMobController::WhileAlive(F handler) {
  return [self = engine::Ref<GoogleAdMobController>(*this), handler](auto&&... args) {
    if (GoogleAdMobController* controller = self.Get()) handler(*controller, args...);
  };
}

// ---- Lifecycle ----

void GoogleAdMobController::Awake() {
  // A second controller removes itself; the registered one stays.
  if (!Instance.Claim(*this)) GetWorld().Destroy(*this);
}

void GoogleAdMobController::Start() {
  // A duplicate still starts in the frame before its removal; it must not take the SDK's events.
  if (Instance.Get() != this) return;
  services::AdMobSdk& sdk = Sdk();
  sdk.SetiOSAppPauseOnBackground(true);
  // The test devices of the settings are left out: test mode uses the sample units instead.
  sdk.SetRequestConfiguration(nlohmann::json::object());
  // The handlers below change plain fields such as ShowingAd and the ad pointers without a lock,
  // so they rely on ad events arriving on the main thread.
  sdk.SetRaiseAdEventsOnMainThread(true);
  appStateSubscription_ = GetWorld().GetSystem<services::AppStateEventNotifier>().SubscribeAppStateChanged(
      WhileAlive([](GoogleAdMobController& self, AppState state) { self.OnAppStateChanged(state); }));
}

void GoogleAdMobController::OnDestroy() {
  // Zero means no subscription. A duplicate leaves Start before it subscribes, so its removal does
  // not disturb the registered controller's events.
  if (appStateSubscription_ != 0) {
    GetWorld().GetSystem<services::AppStateEventNotifier>().UnsubscribeAppStateChanged(appStateSubscription_);
    appStateSubscription_ = 0;
  }
}

// ---- Helpers ----

services::AdMobSdk& GoogleAdMobController::Sdk() const {
  return GetWorld().GetSystem<services::ServiceHub>().AdMob();
}

// The clock, in seconds, for app-open expiry; OnAppOpenLoaded and IsAppOpenAdAvailable must both
// use it for their comparison to hold.
double GoogleAdMobController::Now() const {
  return GetWorld().GetTime().RealTime();
}

void GoogleAdMobController::AdEvent(GAAdAction action, GAAdType type, const char* placement) {
  // A null placement means nothing is sent to GameAnalytics, so the event handlers can pass the
  // format table's entry without checking it.
  if (!placement) return;
  GetWorld().GetSystem<services::ServiceHub>().GameAnalytics().NewAdEvent(action, type, "Admob", placement);
}

// ---- Start-up ----

void GoogleAdMobController::InitializeAdmob() {
  if (SdkInitialized) {
    DebugLog("Admob SDK Already Initialized");
    return;
  }
  services::AdMobSdk& sdk = Sdk();
  sdk.Initialize(WhileAlive([](GoogleAdMobController& self) {
    // The first loads are queued instead of running inside the SDK's callback. The inner
    // WhileAlive is needed as well as the outer one, because the controller can be destroyed
    // between the callback and the queued run.
    ThreadDispatcher::Enqueue(self.WhileAlive([](GoogleAdMobController& controller) {
      DebugLog("Admob Initialization completed.");
      controller.RequestAndLoadInterstitialAd();
      controller.RequestAndLoadAppOpenAd();
      controller.RequestAndLoadRewardedAd();
    }));
  }));
  // Set as soon as initialization is asked for, not when it completes, so a second call made while
  // the SDK is still starting is turned away too.
  SdkInitialized = true;
  DebugLog("Platform SDK Version: " + sdk.PlatformVersion());
}

// ---- Banners ----

void GoogleAdMobController::RequestBannerAd(services::AdSize AdType, AdPosition adPosition) {
  isAdmobBannerLoaded = false;
  const std::string requestedId = RequestedId(*this, AdMobFormat::kBanner);
  DebugLog("Requesting Admob Banner ad");
  // The old view has to go before its pointer is overwritten below, or it would be dropped without
  // its Destroy call.
  DestroyBannerAd();
  bannerView = Sdk().CreateBannerView(requestedId, AdType, adPosition);
  // Attached before LoadAd, so that no result of the load can arrive without a handler.
  AttachBannerEvents(*bannerView, AdMobFormat::kBanner, requestedId, adPosition);

  services::AdRequest request;
  const char* side = CollapsibleSide(adPosition);
  const RemoteValues* hub = Hub();
  // The hub's own flag is looked at first, and the level rule only when that flag is off. With the
  // flag off, the rule starting at level 5, the player at level 7 and a bottom banner, the second
  // branch sets "collapsible" to "bottom".
  if (hub && hub->Collapsible_Banner) {
    DebugLog("Call For Admob collapsible Banner");
    if (side) request.extras["collapsible"] = side;
  } else if (side && CollapsibleAfterLevelsReached()) {
    request.extras["collapsible"] = side;
  }
  bannerView->LoadAd(request);
}

void GoogleAdMobController::DestroyBannerAd() {
  if (!bannerView) return;
  isAdmobBannerLoaded = false;
  bannerView->Destroy();
  bannerView.reset();
}

// Square banners are requested without extras, so they are never asked to collapse, and they leave
// isAdmobBannerLoaded alone: that flag follows the ordinary banner only.
void GoogleAdMobController::RequestSquareBannerAd(AdPosition SquareBannerPos) {
  DebugLog("Requesting Admob Square Banner ad");
  const std::string requestedId = RequestedId(*this, AdMobFormat::kSquareBanner);
  DestroySquareBannerAd();
  SquarebannerView =
      Sdk().CreateBannerView(requestedId, services::AdSize::MediumRectangle(), SquareBannerPos);
  AttachBannerEvents(*SquarebannerView, AdMobFormat::kSquareBanner, requestedId, SquareBannerPos);
  SquarebannerView->LoadAd({});
}

void GoogleAdMobController::DestroySquareBannerAd() {
  if (!SquarebannerView) return;
  SquarebannerView->Destroy();
  SquarebannerView.reset();
}

// Keeps or replaces a banner that has just loaded. While the level rule is off, whatever loaded
// stays. While it applies, only a collapsible banner stays; another is destroyed, and MAX's banner
// takes over at the same edge if it has one loaded.
void GoogleAdMobController::OnBannerLoaded(const std::weak_ptr<services::BannerView>& view,
                                           AdPosition position) {
  isAdmobBannerLoaded = true;
  if (!CollapsibleAfterLevelsReached()) return;
  const std::shared_ptr<services::BannerView> loaded = view.lock();
  if (loaded && loaded->IsCollapsible()) {
    DebugLog("Collapsible Banner ad loaded.");
    return;
  }
  DebugLog("Collapsible Banner ad NOT loaded.");
  // This also puts isAdmobBannerLoaded back to false. The local `loaded` keeps the view object
  // alive until this method returns, which matters because the call comes from that view's own
  // event.
  DestroyBannerAd();
  MaxMediationController* max = MaxMediationController::Instance.Get();
  if (!max || !max->BannerLoaded) return;
  DebugLog("Collapsible Banner ad NOT loaded. Showing MAX Banner.");
  if (position == AdPosition::kBottom) {
    max->Show_MAX_Banner(MRECBannerPosition::BottomCenter);
  } else if (position == AdPosition::kTop) {
    max->Show_MAX_Banner(MRECBannerPosition::TopCenter);
  }
}

void GoogleAdMobController::AttachBannerEvents(services::BannerView& view, AdMobFormat format,
                                               const std::string& requestedId, AdPosition position) {
  // The handlers keep this pointer for the life of the view, so the table entry must outlive them.
  const AdmobFormatInfo* info = &AdmobFormatInfoOf(format);
  const bool banner = format == AdMobFormat::kBanner;
  // The handlers are stored in the view itself; a shared_ptr captured there would make the view
  // own itself and never be freed.
  const std::weak_ptr<services::BannerView> weak = view.weak_from_this();
  services::BannerViewEvents events;
  events.onBannerAdLoaded = WhileAlive([info, banner, weak, position](GoogleAdMobController& self) {
    self.AdEvent(GAAdAction::Loaded, info->gaType, info->gaPlacement);
    DebugLog(info->loaded);
    if (banner) self.OnBannerLoaded(weak, position);
  });
  events.onBannerAdLoadFailed = WhileAlive([info, banner](GoogleAdMobController& self, const AdError& error) {
    self.AdEvent(GAAdAction::FailedShow, info->gaType, info->gaPlacement);
    DebugLog(info->loadFailed + error.message);
    if (banner) self.isAdmobBannerLoaded = false;
  });
  // Uses neither the controller nor its fields, so it needs no WhileAlive.
  events.onAdImpressionRecorded = [info] { DebugLog(info->impression); };
  events.onAdClicked = WhileAlive([info](GoogleAdMobController& self) {
    self.AdEvent(GAAdAction::Clicked, info->gaType, info->gaPlacement);
    DebugLog(info->clicked);
  });
  events.onAdFullScreenContentOpened = [info] { DebugLog(info->opened); };
  events.onAdFullScreenContentClosed = [info] { DebugLog(info->closed); };
  // Banners have no show call in this class, so their Show event for analytics is sent here, with
  // the payment.
  events.onAdPaid =
      WhileAlive([info, format, weak, requestedId](GoogleAdMobController& self, const AdValue& value) {
        self.AdEvent(GAAdAction::Show, info->gaType, info->gaPlacement);
        // fmt::runtime is needed because the pattern comes from the table and is unknown at
        // compile time. It receives the currency code, then the micros; a pattern that does not
        // fit these throws when the event arrives, not when the code is built.
        DebugLog(fmt::format(fmt::runtime(info->paid), value.currencyCode, value.valueMicros));
        ReportPaid(self, format, value, requestedId, weak.lock());
      });
  view.SetEvents(std::move(events));
}

// ---- Interstitial ----

void GoogleAdMobController::RequestAndLoadInterstitialAd() {
  DebugLog("Requesting Admob Interstitial ad");
  // Captured by the load callback and passed on to the event handlers, so revenue is reported
  // under the unit that was requested even if TestAds changes in the meantime.
  const std::string requestedId = RequestedId(*this, AdMobFormat::kInterstitial);
  DestroyInterstitialAd();
  Sdk().LoadInterstitialAd(
      requestedId, {},
      WhileAlive([requestedId](GoogleAdMobController& self, std::shared_ptr<services::InterstitialAd> ad,
                               const std::optional<AdError>& error) {
        self.OnInterstitialLoaded(std::move(ad), error, requestedId);
      }));
}

void GoogleAdMobController::OnInterstitialLoaded(std::shared_ptr<services::InterstitialAd> ad,
                                                 const std::optional<AdError>& error,
                                                 const std::string& requestedId) {
  // Starts no retry. The interstitial slot was emptied by the request, so the next show that
  // passes the delay check finds nothing ready and queues a new load.
  if (error) {
    DebugLog("Admob Interstitial ad failed to load with error: " + error->message);
    AdEvent(GAAdAction::FailedShow, GAAdType::Interstitial, "Interstitial");
    return;
  }
  if (!ad) return;
  DebugLog("Admob Interstitial ad loaded.");
  AdEvent(GAAdAction::Loaded, GAAdType::Interstitial, "Interstitial");
  DestroyInterstitialAd();  // another load may have finished first
  interstitialAd = std::move(ad);
  AttachFullScreenEvents(*interstitialAd, AdMobFormat::kInterstitial, requestedId);
}

void GoogleAdMobController::ShowInterstitialAd() {
  RemoteValues* hub = Hub();
  const bool delayTimer = hub && hub->LoadRemoteValues.DelayAds_Work.DelayTimer;
  // With the delay timer on, a call passes only if ShowAdNow or Direct_Interstitial_Call is set;
  // with it off, every call passes. delayTimer can be true only when there is a hub, which is why
  // `hub` is used without a check here and at the end.
  if (delayTimer && !hub->ShowAdNow && !hub->Direct_Interstitial_Call) return;

  if (interstitialAd && interstitialAd->CanShowAd()) {
    AdEvent(GAAdAction::Show, GAAdType::Interstitial, "Interstitial");
    interstitialAd->Show();
    ShowingAd = true;
  } else {
    GetWorld().GetSystem<services::ServiceHub>().Android().ShowToast(kNoAdToast);
    DebugLog("Admob Interstitial ad is not ready yet.");
    ShowingAd = true;
    ThreadDispatcher::Enqueue(
        WhileAlive([](GoogleAdMobController& self) { self.RequestAndLoadInterstitialAd(); }));
  }

  // Uses up the permission given by ShowAdNow and restarts the delay at 0, whether or not an ad
  // was ready above. A call let through by Direct_Interstitial_Call alone changes none of these
  // three values.
  if (delayTimer && hub->ShowAdNow) {
    hub->ShowAdNow = false;
    hub->currentTimeDelayAdTimer = 0;
    hub->Direct_Interstitial_Call = false;
  }
}

// Does nothing when the slot is empty, so the request and load paths call it without checking
// first.
void GoogleAdMobController::DestroyInterstitialAd() {
  if (!interstitialAd) return;
  interstitialAd->Destroy();
  interstitialAd.reset();
}

// ---- Rewarded ----

void GoogleAdMobController::RequestAndLoadRewardedAd() {
  DebugLog("Requesting Admob Rewarded ad");
  const std::string requestedId = RequestedId(*this, AdMobFormat::kRewarded);
  DestroyRewardedAd();
  Sdk().LoadRewardedAd(
      requestedId, {},
      WhileAlive([requestedId](GoogleAdMobController& self, std::shared_ptr<services::RewardedAd> ad,
                               const std::optional<AdError>& error) {
        self.OnRewardedLoaded(std::move(ad), error, requestedId);
      }));
}

void GoogleAdMobController::OnRewardedLoaded(std::shared_ptr<services::RewardedAd> ad,
                                             const std::optional<AdError>& error,
                                             const std::string& requestedId) {
  // A null ad without an error counts as a failure here, whereas OnInterstitialLoaded just ignores
  // it.
  if (error || !ad) {
    AdEvent(GAAdAction::FailedShow, GAAdType::RewardedVideo, "Rewarded");
    DebugLog(error ? "Admob Rewarded ad failed to load with error: " + error->message
                   : std::string("Admob Rewarded ad failed to load"));
    // ShowRewardedNow sets ShowingAd before it asks for a missing ad. If that load fails, no close
    // event will follow to clear the flag, so the clearing is scheduled here; otherwise app-open
    // ads would stay blocked on return.
    ShowingAdStatus();
    return;
  }
  AdEvent(GAAdAction::Loaded, GAAdType::RewardedVideo, "Rewarded");
  DebugLog("Admob Reward ad loaded.");
  DestroyRewardedAd();  // another load may have finished first
  rewardedAd = std::move(ad);
  AttachFullScreenEvents(*rewardedAd, AdMobFormat::kRewarded, requestedId);
}

// Stores the reward action and queues the show. There is one slot, so a later call replaces an
// action that has not run yet. The action is run by the paid event set up in
// AttachFullScreenEvents, not by the show itself.
void GoogleAdMobController::ShowRewardedAd(Action RewardCallback) {
  RewardedCallBack = std::move(RewardCallback);
  ThreadDispatcher::Enqueue(WhileAlive([](GoogleAdMobController& self) { self.ShowRewardedNow(); }));
}

void GoogleAdMobController::ShowRewardedNow() {
  if (CanShowRewardedAd()) {
    AdEvent(GAAdAction::Show, GAAdType::RewardedVideo, "Rewarded");
    ShowingAd = true;
    // Only a log: the game's reward comes with the paid event.
    rewardedAd->Show([](const services::Reward& reward) {
      DebugLog(fmt::format("Admob User earned Rewarded ad a reward: {0} {1} ", reward.amount, reward.type));
    });
    return;
  }
  DebugLog("Rewarded ad is not ready yet.");
  GetWorld().GetSystem<services::ServiceHub>().Android().ShowToast(kNoAdToast);
  ShowingAd = true;
  RequestAndLoadRewardedAd();
}

bool GoogleAdMobController::CanShowRewardedAd() const {
  return rewardedAd && rewardedAd->CanShowAd();
}

void GoogleAdMobController::DestroyRewardedAd() {
  if (!rewardedAd) return;
  rewardedAd->Destroy();
  rewardedAd.reset();
}

// ---- App open ----

void GoogleAdMobController::RequestAndLoadAppOpenAd() {
  DebugLog("Requesting Admob App Open ad");
  DestroyAppOpenAd();
  const std::string requestedId = RequestedId(*this, AdMobFormat::kAppOpen);
  Sdk().LoadAppOpenAd(
      requestedId, {},
      WhileAlive([requestedId](GoogleAdMobController& self, std::shared_ptr<services::AppOpenAd> ad,
                               const std::optional<AdError>& error) {
        self.OnAppOpenLoaded(std::move(ad), error, requestedId);
      }));
}

void GoogleAdMobController::OnAppOpenLoaded(std::shared_ptr<services::AppOpenAd> ad,
                                            const std::optional<AdError>& error,
                                            const std::string& requestedId) {
  if (error) {
    DebugLog("Admob App open ad failed to load with error: " + error->message);
    isShowingAppOpenAd = false;
    ShowingAd = false;
    return;
  }
  if (!ad) {
    DebugLog("Admob App open ad failed to load.");
    return;
  }
  DebugLog("Admob App Open ad loaded. Please background the app and return.");
  DestroyAppOpenAd();  // another load may have finished first
  appOpenAd = std::move(ad);
  // The timeout is turned into seconds to match Now(). With a timeout of one hour, for example, an
  // ad loaded at 100 s expires at 3700 s.
  appOpenExpireTime = Now() + std::chrono::duration<double>(APPOPEN_TIMEOUT).count();
  AttachFullScreenEvents(*appOpenAd, AdMobFormat::kAppOpen, requestedId);
}

// False while an app-open ad is on screen, and false from the very second of expiry, as the
// comparison is strict.
bool GoogleAdMobController::IsAppOpenAdAvailable() const {
  if (isShowingAppOpenAd) return false;
  return appOpenAd && appOpenAd->CanShowAd() && Now() < appOpenExpireTime;
}

void GoogleAdMobController::ShowAppOpenAd() {
  const bool available = IsAppOpenAdAvailable();
  // Either reason refuses the show: no usable ad, or ShowingAd still set. Both flags are then
  // cleared and a new load is started, which destroys the ad held so far, even an unexpired one.
  if (!available || ShowingAd) {
    DebugLog(std::string("The Varible !IsAppOpenAdAvailable value is =") + TrueFalse(!available));
    DebugLog(std::string("The Varible ShowingAd value is =") + TrueFalse(ShowingAd));
    DebugLog("Showing Ad Thats Why No Admob App Open Shown");
    isShowingAppOpenAd = false;
    ShowingAd = false;
    RequestAndLoadAppOpenAd();
    return;
  }
  // Set before Show, so that IsAppOpenAdAvailable refuses a second show while this one is up. The
  // closed and failed events clear it; ShowingAd is set later, by the opened event.
  isShowingAppOpenAd = true;
  appOpenAd->Show();
}

void GoogleAdMobController::DestroyAppOpenAd() {
  if (!appOpenAd) return;
  appOpenAd->Destroy();
  appOpenAd.reset();
}

// ---- Full-screen events ----

void GoogleAdMobController::AttachFullScreenEvents(services::FullScreenAd& ad, AdMobFormat format,
                                                   const std::string& requestedId) {
  const AdmobFormatInfo* info = &AdmobFormatInfoOf(format);
  const bool rewarded = format == AdMobFormat::kRewarded;
  // Weak for the same reason as with banners: the ad owns these handlers.
  const std::weak_ptr<services::FullScreenAd> weak = ad.weak_from_this();
  services::FullScreenContentEvents events;
  events.onAdFullScreenContentOpened = WhileAlive([info, rewarded](GoogleAdMobController& self) {
    // An opened event that arrives after the rewarded slot was emptied is ignored, so it cannot
    // set ShowingAd for an ad the controller no longer holds.
    if (rewarded && !self.rewardedAd) return;
    self.AdEvent(GAAdAction::Clicked, info->gaType, info->gaPlacement);
    DebugLog(info->opened);
    self.ShowingAd = true;
  });
  events.onAdFullScreenContentClosed = WhileAlive([info, format](GoogleAdMobController& self) {
    DebugLog(info->closed);
    self.OnFullScreenClosed(format);
  });
  events.onAdImpressionRecorded = [info] { DebugLog(info->impression); };
  events.onAdClicked = WhileAlive([info, rewarded](GoogleAdMobController& self) {
    self.AdEvent(GAAdAction::Clicked, info->gaType, info->gaPlacement);
    DebugLog(info->clicked);
    if (rewarded) self.ShowingAd = true;
  });
  events.onAdFullScreenContentFailed =
      WhileAlive([info, format](GoogleAdMobController& self, const AdError& error) {
        DebugLog(info->failed + error.message);
        if (format != AdMobFormat::kAppOpen) return;
        // Reached for app-open ads only; the other formats just log the failure. The failed ad is
        // replaced at once, and both flags are cleared so that the next return to the foreground
        // can show the new one.
        self.isShowingAppOpenAd = false;
        self.DestroyAppOpenAd();
        self.RequestAndLoadAppOpenAd();
        self.ShowingAd = false;
      });
  events.onAdPaid = WhileAlive(
      [info, format, rewarded, weak, requestedId](GoogleAdMobController& self, const AdValue& value) {
        DebugLog(fmt::format(fmt::runtime(info->paid), value.currencyCode, value.valueMicros));
        // Cleared before it runs, so a reward action that asks for the next rewarded ad keeps its own.
        if (Action reward = rewarded ? std::exchange(self.RewardedCallBack, nullptr) : nullptr) reward();
        // Runs after the reward action. If that action led to the ad being destroyed, lock() gives
        // null and ReportPaid skips just the impression subscription.
        ReportPaid(self, format, value, requestedId, weak.lock());
      });
  ad.SetEvents(std::move(events));
}

// Loads the next ad of the format that closed. Interstitial and rewarded ads leave ShowingAd set
// for a moment longer through ShowingAdStatus, so a foreground event that comes with the closing
// is still turned away in OnAppStateChanged. An app-open ad clears it at once.
void GoogleAdMobController::OnFullScreenClosed(AdMobFormat format) {
  switch (format) {
    case AdMobFormat::kInterstitial:
      if (InterstitialAdHandler* holder = InterstitialAdHandler::Instance.Get()) {
        // The panel is reached through a reference that can be empty, hence the second check.
        if (engine::GameObject* panel = holder->InterBreakPanel.Get()) panel->SetActive(false);
      }
      RequestAndLoadInterstitialAd();
      ShowingAdStatus();
      break;
    case AdMobFormat::kRewarded:
      ShowingAdStatus();
      ThreadDispatcher::Enqueue(
          WhileAlive([](GoogleAdMobController& self) { self.RequestAndLoadRewardedAd(); }));
      break;
    case AdMobFormat::kAppOpen:
      isShowingAppOpenAd = false;
      RequestAndLoadAppOpenAd();
      ShowingAd = false;
      break;
    default:
      break;
  }
}

// ---- Return to the foreground ----

void GoogleAdMobController::OnAppStateChanged(AppState state) {
  const bool foreground = state == AppState::Foreground;
  DebugLog(std::string("Admob App State is ") + (foreground ? "Foreground" : "Background"));
  if (!foreground) return;
  DebugLog(std::string("Admob Status of Ad = ") + TrueFalse(ShowingAd));
  // Coming back from a full-screen ad can also raise a foreground event; without this check,
  // closing one ad could bring up another.
  if (ShowingAd) {
    DebugLog("Showing Ad Thats Why Admob App Open Not Shown");
    return;
  }
  RemoteValues* hub = Hub();
  if (!hub) return;
  if (!hub->AppOpenFromBackGroundStatus()) {
    DebugLog("Admob App Open is Off From Remote Setting.");
    return;
  }
  const std::string& type = hub->LoadRemoteValues.AppOpen.OnPause_AppOpen.AdType;
  if (type == "Admob") {
    DebugLog("Showing app open");
    // All_AppOpen_Status holds back this branch only. The "AdmobInter" branch instead meets the
    // delay check inside ShowInterstitialAd, so it too may end without showing an ad.
    if (hub->All_AppOpen_Status) ShowAppOpenAd();
  } else if (type == "AdmobInter") {
    DebugLog("Showing InterAd in app open");
    ShowInterstitialAd();
  }
  // Any other network handles the return itself.
}

// ---- ShowingAd ----

void GoogleAdMobController::ShowingAdStatus() {
  // Scheduled by name: an ad closed at 10.0 s has its flag cleared at about 10.8 s.
  Invoke("OffAdNow", kShowingAdClearSeconds);
}

void GoogleAdMobController::OffAdNow() {
  ShowingAd = false;
}

// ---- Ad inspector ----

void GoogleAdMobController::AdmobInspector() {
  log::Info("Opening ad Inspector.");
  // The callback captures nothing, so it may arrive after the controller is gone.
  Sdk().OpenAdInspector([](const std::optional<AdError>& error) {
    if (error) {
      DebugLog("Ad Inspector failed to open with error: " + error->message);
    } else {
      DebugLog("Ad Inspector opened successfully.");
    }
  });
}

}  // namespace lancer::ads
