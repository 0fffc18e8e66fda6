/*
 * Loads, shows and hides AppLovin MAX ads and reports their revenue. Start registers the key and
 * the first subscriptions, InitializeAppLovin starts the SDK, and the SDK's initialised event then
 * passes the consent on and sets up the banner, interstitial, square banner and rewarded ads. SDK
 * events arrive on a worker thread and travel through the hub's frame pass into the
 * ThreadDispatcher queue before they touch the controller. The "ad on screen" flag lives on the
 * AdMob controller, so both networks hold app-open ads back together. AdMob also steps in when an
 * interstitial or rewarded ad is not ready and the hub allows fail-over.
 */
#include "ads/networks/max_mediation_controller.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include "ads/networks/ad_network_settings.h"
#include "ads/networks/google_admob_controller.h"
#include "ads/networks/interstitial_ad_handler.h"
#include "ads/networks/thread_dispatcher.h"
#include "ads/placements/remote_values.h"
#include "analytics/app_matrica_events.h"
#include "analytics/appmetrica_analytics.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/services/adjust.h"
#include "platform/services/firebase.h"
#include "platform/services/max_sdk.h"
#include "platform/services/service_hub.h"
#include "services/consent_manager.h"

namespace lancer::ads {
namespace {

using analytics::AppMatricaEvents;
using analytics::AppmetricaAnalytics;
using services::AdInfo;
using services::MaxAdFormat;

// Messages are dropped while no hub exists, so callers may log at any point without checking for
// one.
void HubLog(const std::string& message) {
  if (const RemoteValues* hub = RemoteValues::Instance.Get()) hub->DebugLog(message);
}

// Null when no AdMob controller holds the slot; the callers here test the result and carry on
// without AdMob.
GoogleAdMobController* Admob() {
  return GoogleAdMobController::Instance.Get();
}

// The flag belongs to the AdMob controller. Without one there is nowhere to keep it, the call does
// nothing, and OnApplicationPause then treats the screen as free.
void SetShowingAd(bool showing) {
  if (GoogleAdMobController* admob = Admob()) admob->ShowingAd = showing;
}

// Both steps can come up empty: the scene may have no holder, and the holder's panel reference may
// not be set or may no longer resolve.
void HideLoadingPanel() {
  if (InterstitialAdHandler* holder = InterstitialAdHandler::Instance.Get()) {
    if (engine::GameObject* panel = holder->InterBreakPanel.Get()) panel->SetActive(false);
  }
}

std::string ErrorName(const services::MaxErrorInfo& error) {
  return services::MaxErrorCodeName(error.code);
}

// A queued action of this controller that must never reach the dispatcher's own error report.
ThreadDispatcher::Action Guarded(std::function<void()> body) {
  // The body is moved into the closure, so it stays alive until the dispatcher runs it, long after
  // the caller has returned.
  return [body = std::move(body)] {
    try {
      body();
    } catch (const std::exception& e) {
      // C++ exceptions carry no stack trace: the line after the message stays empty.
      HubLog(std::string("Error in queued action: ") + e.what() + "\n");
    } catch (...) {
      // Catches thrown values that do not derive from std::exception, which would otherwise still
      // reach the dispatcher.
      HubLog("Error in queued action: unknown exception\n");
    }
  };
}

// MAX raises its events on a worker thread. The handler copies the event's data and hands the call over
// through the hub's next frame pass, which starts only once the SDK's workers are idle, into the action
// queue: so every event is handled in the frame after it was raised, whatever the threads' timing, and
// a seeded run repeats exactly.
void HandOver(services::ServiceHub& services, ThreadDispatcher::Action action) {
  // The lambda is mutable so that the captured action can be moved on into the queue; a const
  // capture could only be copied.
  services.PostToMainThread(
      [action = std::move(action)]() mutable { ThreadDispatcher::Enqueue(std::move(action)); });
}

// The SDK-thread handler that runs `handler` on the main thread, if the controller still exists.
template <class... Args>
auto OnMainThread(services::ServiceHub& services, engine::Ref<MaxMediationController> self,
                  void (MaxMediationController::*handler)(Args...)) {
  // The outer closure runs on the SDK's thread and only copies: `args...` is captured by value
  // because the references it receives need not outlive the event. The hub is held by reference,
  // so it must outlive the subscription.
  return [&services, self, handler](const std::decay_t<Args>&... args) {
    HandOver(services, [self, handler, args...] {
      // The reference is resolved here, on the main thread, and not when the event is raised: the
      // controller may be destroyed while the call waits in the queue.
      if (MaxMediationController* controller = self.Get()) (controller->*handler)(args...);
    });
  };
}

// How each format's revenue is reported.
struct RevenueReport {
  // The key that ReportOf searches for; each format has one row.
  MaxAdFormat format;
  const char* logMessage;
  bool queued;                                               // through the action queue, guarded
  bool hidePanelFirst;                                       // the interstitial loading panel
  std::optional<AppMatricaEvents::AdFormat> placementEvent;  // interstitial and rewarded send it at show time
  AppmetricaAnalytics::AdFormat revenueFormat;
  // A pointer to the hub's field, not a copy of the name, so each report reads the placement name
  // that the hub holds at that moment.
  std::string RemoteValues::*placement;
};

using Event = AppMatricaEvents::AdFormat;
using Revenue = AppmetricaAnalytics::AdFormat;
// Rows are found by their format and not by position, so they may be reordered, except that the
// first one is also ReportOf's fallback. The interstitial and rewarded rows hold nullopt because
// their show methods already send that event.
const RevenueReport kRevenueReports[] = {
    {MaxAdFormat::kBanner, "MAX Banner ad revenue paid", false, false, Event::Max_Banner, Revenue::Banner,
     &RemoteValues::Banner_PlacementName},
    {MaxAdFormat::kMRec, "MAX MRec ad revenue paid", true, false, Event::Max_MREC, Revenue::MREC,
     &RemoteValues::SquareBanner_PlacementName},
    {MaxAdFormat::kInterstitial, "MAX Interstitial revenue paid", false, true, std::nullopt,
     Revenue::Interstitial, &RemoteValues::Intersitital_PlacementName},
    {MaxAdFormat::kRewarded, "MAX Rewarded ad revenue paid", false, false, std::nullopt, Revenue::Rewarded,
     &RemoteValues::Rewarded_PlacementName},
    {MaxAdFormat::kAppOpen, "MAX AppOpen ad revenue paid", true, false, Event::AppOpen, Revenue::AppOpen,
     &RemoteValues::AppOpen_PlacementName},
};

// A linear search through five rows. It returns a reference into the static table, which callers
// may keep.
const RevenueReport& ReportOf(MaxAdFormat format) {
  for (const RevenueReport& report : kRevenueReports) {
    if (report.format == format) return report;
  }
  // A format without a row is reported as a banner, so the function has a valid reference to
  // return in every case.
  return kRevenueReports[0];
}

}  // namespace

MaxMediationController::MaxMediationController() {
  const AdNetworkSettings::Max& settings = BuildAdNetworkSettings().max;
  MaxSdkKey = settings.sdkKey;
  AppOpenAdUnitId = settings.appOpenAdUnitId;
  BannerAdUnitId = settings.bannerAdUnitId;
  InterstitialAdUnitId = settings.interstitialAdUnitId;
  RewardedAdUnitId = settings.rewardedAdUnitId;
  MRecAdUnitId = settings.mrecAdUnitId;
  // These names are what Invoke looks up when a failed load is retried. They must stay equal to
  // the strings in OnInterstitialLoadFailed and OnRewardedLoadFailed, which the compiler cannot
  // check.
  BindMethod("LoadInterstitial", &MaxMediationController::LoadInterstitial);
  BindMethod("LoadRewardedAd", &MaxMediationController::LoadRewardedAd);
}
MaxMediationController::~MaxMediationController() = default;

services::MaxSdk& MaxMediationController::Sdk() const {
  return GetWorld().GetSystem<services::ServiceHub>().Max();
}

// ---- Start-up ----

void MaxMediationController::Awake() {
  // A second controller (the start-up scene loaded again) removes itself: it would take the SDK's
  // events too, and report each revenue and answer each resume twice.
  if (!Instance.Claim(*this)) GetWorld().Destroy(*this);
}

void MaxMediationController::Start() {
  // A duplicate still starts in the frame before its removal.
  if (Instance.Get() != this) return;
  services::ServiceHub& serviceHub = GetWorld().GetSystem<services::ServiceHub>();
  services::MaxSdk& sdk = serviceHub.Max();
  const RemoteValues* hub = RemoteValues::Instance.Get();
  // The key reaches the SDK as the build's MAX settings would: before anything else talks to it.
  sdk.SetSdkKey(MaxSdkKey);
  // Needs both the hub's test setting and an advertising id; if either is missing, no test device
  // is registered.
  if (hub && hub->TestAds) {
    if (std::optional<std::string> advertisingId = RemoteValues::GetAdvertisingID(GetWorld()))
      sdk.SetTestDeviceAdvertisingIdentifiers({std::move(*advertisingId)});
  }

  // Handlers capture this reference instead of `this`, so an event that arrives after the
  // controller is destroyed finds null instead of a dangling pointer.
  const engine::Ref<MaxMediationController> self(*this);
  sdkInitializedSubscription_ =
      sdk.SubscribeSdkInitialized(OnMainThread(serviceHub, self, &MaxMediationController::OnSdkInitialized));

  // App-open ads subscribe only to closing and revenue. No load result is listened to, so there is
  // no timed retry: the next load is requested when an ad closes or when a show finds none ready.
  services::MaxAdEvents appOpen;
  appOpen.onAdHidden = OnMainThread(serviceHub, self, &MaxMediationController::OnAppOpenDismissedEvent);
  appOpen.onAdRevenuePaid = RevenueOnMainThread(serviceHub, self, MaxAdFormat::kAppOpen);
  appOpenSubscription_ = Resubscribe(appOpenSubscription_, MaxAdFormat::kAppOpen, std::move(appOpen));

  sdk.SetVerboseLogging(hub && hub->ShowDebugLogs);
}

// Unsubscribing stops new events only. Calls already handed over or queued still run, and do
// nothing to the controller once their reference resolves to null.
void MaxMediationController::OnDestroy() {
  services::MaxSdk& sdk = Sdk();
  sdk.UnsubscribeSdkInitialized(sdkInitializedSubscription_);
  for (int id : {appOpenSubscription_, bannerSubscription_, mrecSubscription_, interstitialSubscription_,
                 rewardedSubscription_})
    sdk.UnsubscribeAdEvents(id);
}

// The event's signature does not carry the MAX format, so it is bound here. The unit id argument
// is ignored because AdInfo holds it too, and the info is copied for the trip to the main thread.
MaxMediationController::RevenueHandler MaxMediationController::RevenueOnMainThread(
    services::ServiceHub& services, engine::Ref<MaxMediationController> self, MaxAdFormat format) {
  return [&services, self, format](const std::string&, const AdInfo& info) {
    HandOver(services, [self, format, info] {
      if (MaxMediationController* controller = self.Get()) controller->OnAdRevenuePaid(format, info);
    });
  };
}

// Replaces a format's subscription instead of adding one: if the set-up runs again, two live
// subscriptions would handle each event twice. An id of 0 means there is none yet. The caller must
// store the returned id, since OnDestroy unsubscribes by it.
int MaxMediationController::Resubscribe(int previous, MaxAdFormat format, services::MaxAdEvents events) {
  services::MaxSdk& sdk = Sdk();
  if (previous != 0) sdk.UnsubscribeAdEvents(previous);
  return sdk.SubscribeAdEvents(format, std::move(events));
}

void MaxMediationController::InitializeAppLovin() {
  if (MAXSdkInitialized) {
    HubLog("MAX SDK Already Initialized");
    return;
  }
  HubLog("MAX SDK Initializing Started");
  Sdk().InitializeSdk();
  // Set as soon as the initialisation is started, not when it finishes, so a second call while the
  // SDK is still starting is turned away too.
  MAXSdkInitialized = true;
}

// The four formats set up below wait for this event, so none of them is requested from an SDK that
// is still starting.
void MaxMediationController::OnSdkInitialized() {
  HubLog("MAX SDK Initialized");
  CallMaxAfterDelay();
}

// Runs straight through without waiting. The order matters: consent is gathered and passed on
// before the first ad is created or loaded, so that those requests already go out under the user's
// choice.
void MaxMediationController::CallMaxAfterDelay() {
  engine::World& world = GetWorld();
  player_services::ConsentManager::GatherConsent(world);
  PassUserConsent();
  HubLog("MAX calling All Ads Started");
  InitializeBannerAds();
  InitializeInterstitialAds();
  InitializeMRecAds();
  InitializeRewardedAds();
  HubLog("MAX calling All Ads Finished");
}

// MAX gets true outside the region without the consent answer being looked at; inside it, true
// only when consent was granted. In the region with consent refused, the expression is !true ||
// false, which gives false.
void MaxMediationController::PassUserConsent() {
  engine::World& world = GetWorld();
  // Consent the user refused must not reach MAX as given; outside the GDPR region none is asked for.
  Sdk().SetHasUserConsent(!player_services::ConsentManager::isEurArea(world) ||
                          player_services::ConsentManager::ConsentGranted(world));
  consentPassed = true;
}

// ---- Banner ----

void MaxMediationController::InitializeBannerAds() {
  services::ServiceHub& serviceHub = GetWorld().GetSystem<services::ServiceHub>();
  const engine::Ref<MaxMediationController> self(*this);
  Sdk().CreateBanner(BannerAdUnitId, services::MaxAdViewPosition::kBottomCenter);
  services::MaxAdEvents events;
  events.onAdLoaded = OnMainThread(serviceHub, self, &MaxMediationController::OnBannerLoaded);
  events.onAdLoadFailed = OnMainThread(serviceHub, self, &MaxMediationController::OnBannerLoadFailed);
  events.onAdClicked = OnMainThread(serviceHub, self, &MaxMediationController::OnBannerClicked);
  events.onAdRevenuePaid = RevenueOnMainThread(serviceHub, self, MaxAdFormat::kBanner);
  bannerSubscription_ = Resubscribe(bannerSubscription_, MaxAdFormat::kBanner, std::move(events));
  // A show asked for before the view existed: the view appears when it loads, and only then does it take
  // the place of an AdMob fail-over banner.
  if (pendingBannerShow_) {
    // The exchange empties the stored request while reading it, so a later set-up does not replay
    // it. ShowBannerView is used instead of Show_MAX_Banner because the latter would remove a
    // loaded AdMob banner now, before this view has anything to show.
    const MRECBannerPosition position = *std::exchange(pendingBannerShow_, std::nullopt);
    if (isBannerShowing) ShowBannerView(position);
  }
}

void MaxMediationController::OnBannerLoaded(const std::string&, const AdInfo&) {
  HubLog("MAX Banner ad loaded");
  // One banner on screen at a time: a shown MAX banner also replaces an AdMob banner still loading.
  if (GoogleAdMobController* admob = Admob();
      admob && (admob->isAdmobBannerLoaded || (isBannerShowing && admob->bannerView)))
    admob->DestroyBannerAd();
  BannerLoaded = true;
}

// Only the flag changes; no retry is scheduled here, unlike for the interstitial and rewarded ads.
void MaxMediationController::OnBannerLoadFailed(const std::string&, const services::MaxErrorInfo& error) {
  HubLog("MAX Banner ad failed to load with error code: " + ErrorName(error));
  BannerLoaded = false;
}

void MaxMediationController::OnBannerClicked(const std::string&, const AdInfo&) {
  HubLog("MAX Banner ad clicked");
}

void MaxMediationController::Show_MAX_Banner(MRECBannerPosition BannerPos) {
  // With no view created for the unit yet, the position is kept for InitializeBannerAds to replay.
  // Asking twice before then keeps the later position.
  if (!Sdk().AdView(BannerAdUnitId)) pendingBannerShow_ = BannerPos;
  isBannerShowing = true;
  if (GoogleAdMobController* admob = Admob(); admob && admob->isAdmobBannerLoaded) admob->DestroyBannerAd();
  HubLog("MAX Banner Called");
  ShowBannerView(BannerPos);
}

void MaxMediationController::ShowBannerView(MRECBannerPosition BannerPos) {
  services::MaxSdk& sdk = Sdk();
  // The cast carries the number across unchanged, so the two enums must give each position the
  // same value.
  sdk.UpdateAdViewPosition(BannerAdUnitId, static_cast<services::MaxAdViewPosition>(BannerPos));
  // Adaptive sizing is asked for only at the top and bottom centre; in other positions the
  // parameter is left as it was.
  if (BannerPos == MRECBannerPosition::BottomCenter || BannerPos == MRECBannerPosition::TopCenter)
    sdk.SetAdViewExtraParameter(BannerAdUnitId, "adaptive_banner", "true");
  sdk.ShowAdView(BannerAdUnitId);
}

// Clearing the stored request first cancels a show that was asked for before the view existed, so
// the banner does not appear later. The flag then keeps repeated hides away from the SDK.
void MaxMediationController::Hide_MAX_Banner() {
  pendingBannerShow_.reset();
  if (!isBannerShowing) return;
  isBannerShowing = false;
  Sdk().HideAdView(BannerAdUnitId);
}

// ---- MREC ----

void MaxMediationController::InitializeMRecAds() {
  services::ServiceHub& serviceHub = GetWorld().GetSystem<services::ServiceHub>();
  const engine::Ref<MaxMediationController> self(*this);
  Sdk().CreateMRec(MRecAdUnitId, static_cast<services::MaxAdViewPosition>(MREC_Banner_Pos));
  services::MaxAdEvents events;
  events.onAdLoaded = OnMainThread(serviceHub, self, &MaxMediationController::OnMRecLoaded);
  events.onAdLoadFailed = OnMainThread(serviceHub, self, &MaxMediationController::OnMRecLoadFailed);
  events.onAdClicked = OnMainThread(serviceHub, self, &MaxMediationController::OnMRecClicked);
  events.onAdRevenuePaid = RevenueOnMainThread(serviceHub, self, MaxAdFormat::kMRec);
  mrecSubscription_ = Resubscribe(mrecSubscription_, MaxAdFormat::kMRec, std::move(events));
}

// Moves the view before showing it, so it does not appear in its old place first. Unlike the
// banner, this keeps neither a pending request nor a showing flag, and a hide goes to the SDK each
// time.
void MaxMediationController::ShowMaxSqaureBanner(MRECBannerPosition MRecPos) {
  services::MaxSdk& sdk = Sdk();
  sdk.UpdateAdViewPosition(MRecAdUnitId, static_cast<services::MaxAdViewPosition>(MRecPos));
  sdk.ShowAdView(MRecAdUnitId);
}

void MaxMediationController::HideMaxSqaureBanner() {
  Sdk().HideAdView(MRecAdUnitId);
}

void MaxMediationController::OnMRecLoaded(const std::string&, const AdInfo&) {
  HubLog("MAX MRec ad loaded");
}

void MaxMediationController::OnMRecLoadFailed(const std::string&, const services::MaxErrorInfo& error) {
  HubLog("MAX MRec ad failed to load with error code: " + ErrorName(error));
}

void MaxMediationController::OnMRecClicked(const std::string&, const AdInfo&) {
  HubLog("MAX MRec ad clicked");
}

// ---- Interstitial ----

float MaxMediationController::RetryDelay(std::int32_t attempt) {
  // Doubles the wait in seconds with each failure, up to a limit: attempt 1 gives 2, attempt 3
  // gives 8, attempt 6 gives 64, and attempt 7 still gives 64. The clamp also keeps the shift
  // defined for negative or very large counts. Callers increment first, so the shortest wait in
  // use is 2 seconds.
  return static_cast<float>(1 << std::clamp(attempt, 0, 6));
}

// Subscribes before the first load, so that load's answer cannot be missed.
void MaxMediationController::InitializeInterstitialAds() {
  services::ServiceHub& serviceHub = GetWorld().GetSystem<services::ServiceHub>();
  const engine::Ref<MaxMediationController> self(*this);
  services::MaxAdEvents events;
  events.onAdLoaded = OnMainThread(serviceHub, self, &MaxMediationController::OnInterstitialLoaded);
  events.onAdLoadFailed = OnMainThread(serviceHub, self, &MaxMediationController::OnInterstitialLoadFailed);
  events.onAdDisplayFailed =
      OnMainThread(serviceHub, self, &MaxMediationController::OnInterstitialDisplayFailed);
  events.onAdHidden = OnMainThread(serviceHub, self, &MaxMediationController::OnInterstitialHidden);
  events.onAdRevenuePaid = RevenueOnMainThread(serviceHub, self, MaxAdFormat::kInterstitial);
  interstitialSubscription_ =
      Resubscribe(interstitialSubscription_, MaxAdFormat::kInterstitial, std::move(events));
  LoadInterstitial();
}

void MaxMediationController::LoadInterstitial() {
  Sdk().LoadInterstitial(InterstitialAdUnitId);
}

void MaxMediationController::OnInterstitialLoaded(const std::string&, const AdInfo&) {
  HubLog("MAX Interstitial loaded");
  // A success restarts the back-off: the next failure waits 2 seconds again, however long the
  // earlier run of failures was.
  interstitialRetryAttempt = 0;
}

void MaxMediationController::OnInterstitialLoadFailed(const std::string&,
                                                      const services::MaxErrorInfo& error) {
  ++interstitialRetryAttempt;
  HubLog("MAX Interstitial failed to load with error code: " + ErrorName(error));
  // The next attempt is called by its bound name and only repeats the load; the subscriptions made
  // at set-up stay in place.
  Invoke("LoadInterstitial", RetryDelay(interstitialRetryAttempt));
}

void MaxMediationController::OnInterstitialDisplayFailed(const std::string&,
                                                         const services::MaxErrorInfo& error, const AdInfo&) {
  HubLog("MAX Interstitial failed to display with error code: " + ErrorName(error));
  const engine::Ref<MaxMediationController> self(*this);
  // The reload goes through the queue, so it is requested after this handler has returned.
  ThreadDispatcher::Enqueue([self] {
    if (MaxMediationController* controller = self.Get()) controller->LoadInterstitial();
  });
}

void MaxMediationController::OnInterstitialHidden(const std::string&, const AdInfo&) {
  HubLog("MAX Interstitial dismissed");
  HideLoadingPanel();
  // The flag is not cleared at once but by a delayed call 0.8 seconds later, so a return to the
  // foreground caused by closing this ad does not bring up an app-open ad.
  if (GoogleAdMobController* admob = Admob()) admob->ShowingAdStatus();
  const engine::Ref<MaxMediationController> self(*this);
  ThreadDispatcher::Enqueue([self] {
    if (MaxMediationController* controller = self.Get()) controller->LoadInterstitial();
  });
}

// Shows the MAX interstitial, or AdMob's when MAX has none ready and the hub allows it. With the
// delay timer on, a call passes only if the timer has released an ad (ShowAdNow) or the call is
// marked direct; with it off, each call passes. No load is requested here: loads follow closing, a
// failed display or the retry timer.
void MaxMediationController::ShowInterstitial() {
  RemoteValues* hub = RemoteValues::Instance.Get();
  if (!hub) return;
  const bool delayTimer = hub->LoadRemoteValues.DelayAds_Work.DelayTimer;
  if (delayTimer && !hub->ShowAdNow && !hub->Direct_Interstitial_Call) return;

  services::MaxSdk& sdk = Sdk();
  if (sdk.IsAdReady(InterstitialAdUnitId)) {
    // Raised before the SDK is asked to show, so a pause or resume caused by the ad itself already
    // finds the flag set.
    SetShowingAd(true);
    sdk.ShowAd(InterstitialAdUnitId);
    AppMatricaEvents::Log_AppMatrica_Ad_Event(GetWorld(), AppMatricaEvents::AdFormat::Max_Interstitial,
                                              hub->Intersitital_PlacementName);
  } else if (hub->Show_Intersitial_FailOver_Ads) {
    if (GoogleAdMobController* admob = Admob()) admob->ShowInterstitialAd();
    HubLog("MAX Interstitial Ad not ready. Showing Fail Over Ad");
  }

  // Restarts the delay once a released slot is used, whether or not an ad came up. It must follow
  // the fail-over call, because AdMob's ShowInterstitialAd applies the hub's delay gate too and
  // would find ShowAdNow already cleared. A direct call made while ShowAdNow is false leaves the
  // timer running.
  if (delayTimer && hub->ShowAdNow) {
    hub->ShowAdNow = false;
    hub->currentTimeDelayAdTimer = 0;
    hub->Direct_Interstitial_Call = false;
  }
}

// ---- Rewarded ----

void MaxMediationController::InitializeRewardedAds() {
  services::ServiceHub& serviceHub = GetWorld().GetSystem<services::ServiceHub>();
  const engine::Ref<MaxMediationController> self(*this);
  services::MaxAdEvents events;
  events.onAdLoaded = OnMainThread(serviceHub, self, &MaxMediationController::OnRewardedLoaded);
  events.onAdLoadFailed = OnMainThread(serviceHub, self, &MaxMediationController::OnRewardedLoadFailed);
  events.onAdDisplayFailed = OnMainThread(serviceHub, self, &MaxMediationController::OnRewardedDisplayFailed);
  events.onAdDisplayed = OnMainThread(serviceHub, self, &MaxMediationController::OnRewardedDisplayed);
  events.onAdClicked = OnMainThread(serviceHub, self, &MaxMediationController::OnRewardedClicked);
  events.onAdHidden = OnMainThread(serviceHub, self, &MaxMediationController::OnRewardedHidden);
  events.onAdReceivedReward =
      OnMainThread(serviceHub, self, &MaxMediationController::OnRewardedReceivedReward);
  events.onAdRevenuePaid = RevenueOnMainThread(serviceHub, self, MaxAdFormat::kRewarded);
  rewardedSubscription_ = Resubscribe(rewardedSubscription_, MaxAdFormat::kRewarded, std::move(events));
  // Comes last, when the subscription is in place, so the answer to this first load is received.
  LoadRewardedAd();
}

void MaxMediationController::LoadRewardedAd() {
  Sdk().LoadRewardedAd(RewardedAdUnitId);
}

// Answers for MAX alone. When it is false, ShowRewardedAd may still turn to AdMob.
bool MaxMediationController::CanShowRewardedAd() const {
  return Sdk().IsAdReady(RewardedAdUnitId);
}

void MaxMediationController::OnRewardedLoaded(const std::string&, const AdInfo&) {
  HubLog("MAX Rewarded ad loaded");
  rewardedRetryAttempt = 0;
}

// Same back-off as the interstitial but with its own counter, so failures of one format do not
// lengthen the other's waits.
void MaxMediationController::OnRewardedLoadFailed(const std::string&, const services::MaxErrorInfo& error) {
  ++rewardedRetryAttempt;
  HubLog("MAX Rewarded ad failed to load with error code: " + ErrorName(error));
  Invoke("LoadRewardedAd", RetryDelay(rewardedRetryAttempt));
}

void MaxMediationController::OnRewardedDisplayFailed(const std::string&, const services::MaxErrorInfo& error,
                                                     const AdInfo&) {
  const engine::Ref<MaxMediationController> self(*this);
  // The error's name is turned into text now, because `error` is a reference that may be gone when
  // the queued action runs.
  ThreadDispatcher::Enqueue(Guarded([self, code = ErrorName(error)] {
    MaxMediationController* controller = self.Get();
    if (!controller) return;
    HubLog("MAX Rewarded ad failed to display with error code: " + code);
    controller->LoadRewardedAd();
  }));
}

void MaxMediationController::OnRewardedDisplayed(const std::string&, const AdInfo&) {
  HubLog("MAX Rewarded ad displayed");
}

void MaxMediationController::OnRewardedClicked(const std::string&, const AdInfo&) {
  HubLog("MAX Rewarded ad clicked");
}

// Leaves the stored reward action alone: the reward has an event of its own, so it does not matter
// which of the two arrives first.
void MaxMediationController::OnRewardedHidden(const std::string&, const AdInfo&) {
  HubLog("MAX Rewarded ad dismissed");
  if (GoogleAdMobController* admob = Admob()) admob->ShowingAdStatus();
  LoadRewardedAd();
}

// A repeated reward event finds the stored action already taken and does nothing, so each action
// runs at most once from here.
void MaxMediationController::OnRewardedReceivedReward(const std::string&, const services::MaxReward&,
                                                      const AdInfo&) {
  HubLog("MAX Rewarded ad received reward");
  // Taken out before it runs, so a reward action that asks for the next ad keeps that one's action.
  Action reward = std::exchange(RewardedCallBack, nullptr);
  if (reward) reward();
}

// The action is stored before anything is shown, since the reward event and the queued fail-over
// both read it from the field later. A new call replaces an action that has not run. With an ad
// ready the method returns early, and the next load is left to OnRewardedHidden.
void MaxMediationController::ShowRewardedAd(Action RewardCallback) {
  RewardedCallBack = std::move(RewardCallback);
  services::MaxSdk& sdk = Sdk();
  RemoteValues* hub = RemoteValues::Instance.Get();
  if (sdk.IsAdReady(RewardedAdUnitId)) {
    SetShowingAd(true);
    sdk.ShowAd(RewardedAdUnitId);
    AppMatricaEvents::Log_AppMatrica_Ad_Event(GetWorld(), AppMatricaEvents::AdFormat::Max_Rewarded,
                                              hub ? hub->Rewarded_PlacementName : std::string());
    return;
  }
  if (hub && hub->Show_Rewarded_FailOver_Ads) {
    // Raised now and not inside the queued action, so app-open ads are already held back while
    // that action waits its turn.
    SetShowingAd(true);
    const engine::Ref<MaxMediationController> self(*this);
    ThreadDispatcher::Enqueue(Guarded([self] {
      MaxMediationController* controller = self.Get();
      GoogleAdMobController* admob = Admob();
      // AdMob gets a copy of the action, read when the queue runs: if ShowRewardedAd is called
      // again in between, the newer action is the one passed.
      if (controller && admob) admob->ShowRewardedAd(controller->RewardedCallBack);
    }));
    HubLog("MAX Rewarded Ad not ready. Showing Rewarded Fail Over");
  }
  // Reached only when MAX had no ad ready, with or without a fail-over, so that one may be there
  // next time.
  LoadRewardedAd();
}

// ---- App open ----

void MaxMediationController::Show_MAX_AppOpenAd() {
  if (AppOpenAdUnitId.empty()) return;
  const engine::Ref<MaxMediationController> self(*this);
  ThreadDispatcher::Enqueue(Guarded([self] {
    MaxMediationController* controller = self.Get();
    if (!controller) return;
    HubLog("Calling MAX App Open");
    services::MaxSdk& sdk = controller->Sdk();
    if (sdk.IsAdReady(controller->AppOpenAdUnitId)) {
      SetShowingAd(true);
      sdk.ShowAd(controller->AppOpenAdUnitId);
      const RemoteValues* hub = RemoteValues::Instance.Get();
      AppMatricaEvents::Log_AppMatrica_Ad_Event(controller->GetWorld(), AppMatricaEvents::AdFormat::AppOpen,
                                                hub ? hub->AppOpen_PlacementName : std::string());
    } else {
      SetShowingAd(false);
      sdk.LoadAppOpenAd(controller->AppOpenAdUnitId);
    }
  }));
}

void MaxMediationController::OnAppOpenDismissedEvent(const std::string&, const AdInfo&) {
  const engine::Ref<MaxMediationController> self(*this);
  ThreadDispatcher::Enqueue([self] {
    // Kept outside the guarded part and ahead of the controller check, so the flag is cleared even
    // if the controller is gone or the reload throws.
    SetShowingAd(false);
    // The trailing call runs the guarded body at once, within this same queued action, instead of
    // queuing it again.
    Guarded([self] {
      MaxMediationController* controller = self.Get();
      if (controller && !controller->AppOpenAdUnitId.empty())
        controller->Sdk().LoadAppOpenAd(controller->AppOpenAdUnitId);
    })();
  });
}

// Acts on the return to the foreground only. The on-pause record must name exactly "MAX",
// comparing case, and be switched on, and no full-screen ad may be flagged. A record naming
// another network is left alone here, so the two controllers do not both answer one resume.
// Without an AdMob controller the flag counts as clear.
void MaxMediationController::OnApplicationPause(bool paused) {
  if (paused) return;
  const RemoteValues* hub = RemoteValues::Instance.Get();
  if (!hub) return;
  const remote_config::OnPauseAppOpen& onPause = hub->LoadRemoteValues.AppOpen.OnPause_AppOpen;
  const GoogleAdMobController* admob = Admob();
  if (onPause.AdType != "MAX" || (admob && admob->ShowingAd) || !onPause.AdStatus) return;
  if (AppOpenAdUnitId.empty()) {
    HubLog("MAX AppOpen Ad Unit is Null");
  } else {
    Show_MAX_AppOpenAd();
  }
}

// ---- Revenue ----

void MaxMediationController::OnAdRevenuePaid(MaxAdFormat format, const AdInfo& adInfo) {
  // The table decides the route: a square banner or app-open report is queued and guarded with its
  // own copy of the info, while a banner, interstitial or rewarded one is sent within this call.
  if (!ReportOf(format).queued) {
    ReportRevenue(format, adInfo);
    return;
  }
  const engine::Ref<MaxMediationController> self(*this);
  ThreadDispatcher::Enqueue(Guarded([self, format, adInfo] {
    if (MaxMediationController* controller = self.Get()) controller->ReportRevenue(format, adInfo);
  }));
}

// Sends one paid event to Firebase, Adjust and AppMetrica, plus the placement event where the
// table names one. Without a hub the report still goes out, with an empty placement name.
void MaxMediationController::ReportRevenue(MaxAdFormat format, const AdInfo& adInfo) {
  const RevenueReport& report = ReportOf(format);
  engine::World& world = GetWorld();
  services::ServiceHub& services = world.GetSystem<services::ServiceHub>();
  const RemoteValues* hub = RemoteValues::Instance.Get();
  const std::string placement = hub ? hub->*report.placement : std::string();

  // OnInterstitialHidden hides the panel as well, so it goes away with whichever of the two events
  // comes first.
  if (report.hidePanelFirst) HideLoadingPanel();
  HubLog(report.logMessage);

  const services::AnalyticsParameter parameters[] = {
      {"ad_platform", std::string("AppLovin")},
      {"ad_source", adInfo.networkName},
      {"ad_unit_name", adInfo.adUnitIdentifier},
      {"ad_format", adInfo.adFormat},
      {"value", adInfo.revenue},
      {"currency", std::string("USD")},
  };
  // Both events carry the same parameters, so a change to the list above affects the two alike.
  services.Firebase().LogEvent("ad_impression", parameters);
  services.Firebase().LogEvent("paid_ad_impression", parameters);

  services::AdjustAdRevenue revenue;
  revenue.source = "applovin_max_sdk";
  revenue.SetRevenue(adInfo.revenue, "USD");
  revenue.adRevenueNetwork = adInfo.networkName;
  // Joins format and unit id: format "BANNER" with unit "abc" gives "BANNER_abc". The two are also
  // sent separately as partner parameters below.
  revenue.adRevenueUnit = adInfo.adFormat + "_" + adInfo.adUnitIdentifier;
  revenue.AddPartnerParameter("ad_format", adInfo.adFormat);
  revenue.AddPartnerParameter("ad_unit_id", adInfo.adUnitIdentifier);
  services.Adjust().TrackAdRevenue(revenue);

  // Empty for the interstitial and rewarded ads, whose event went out when they were shown;
  // sending it here as well would count them twice.
  if (report.placementEvent)
    AppMatricaEvents::Log_AppMatrica_Ad_Event(world, *report.placementEvent, placement);
  AppmetricaAnalytics::ReportRevenue_Applovin(world, &adInfo, report.revenueFormat, placement);
}

// ---- Debugging ----

void MaxMediationController::Show_Max_Debugger() {
  Sdk().ShowMediationDebugger();
}

}  // namespace lancer::ads
