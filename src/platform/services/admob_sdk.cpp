/*
 * Plays out simulated ads from request to close: delayed hub calls stand for network and display
 * time, and a random draw against the format's profile decides each load. A BannerView is reused
 * across loads, while a full-screen ad object is made only once its load has filled. Both pass
 * their events to AdMobSdk::Raise, which picks the main thread or a worker. Delayed calls into an
 * ad hold weak pointers and check its state again, as it may be gone by then; those into the SDK
 * hold a plain pointer, so the SDK must outlive them. AppStateEventNotifier stands apart and calls
 * its handlers directly.
 */
#include "platform/services/admob_sdk.h"

#include <cmath>

#include "platform/engine/world.h"
#include "platform/services/service_hub.h"

namespace lancer::services {
namespace {

constexpr double kLandingPageSeconds = 1.0;

const char* PositionName(AdPosition position) {
  switch (position) {
    case AdPosition::kTop:
      return "top";
    case AdPosition::kBottom:
      return "bottom";
    case AdPosition::kTopLeft:
      return "top-left";
    case AdPosition::kTopRight:
      return "top-right";
    case AdPosition::kBottomLeft:
      return "bottom-left";
    case AdPosition::kBottomRight:
      return "bottom-right";
    case AdPosition::kCenter:
      return "center";
  }
  return "bottom";
}

// The match is exact and case-sensitive; any other text, the empty string included, gives
// kUnknown.
AdValue::PrecisionType Precision(const std::string& name) {
  if (name == "estimated") return AdValue::PrecisionType::kEstimated;
  if (name == "publisher-provided") return AdValue::PrecisionType::kPublisherProvided;
  if (name == "precise") return AdValue::PrecisionType::kPrecise;
  return AdValue::PrecisionType::kUnknown;
}

// Binds a handler and its argument now, so a worker later calls a copy and never reads the object.
template <class F, class... Args>
std::function<void()> Bind(const F& handler, Args... args) {
  // An event without a handler becomes an empty function, which Guarded passes over and Raise
  // removes.
  if (!handler) return nullptr;
  return [handler, args...] { handler(args...); };
}

// Drops a call whose ad was destroyed or released after the event was raised: the call may run a frame
// later or on a worker.
template <class Ad>
std::vector<std::function<void()>> Guarded(const std::shared_ptr<Ad>& ad,
                                           std::vector<std::function<void()>> calls) {
  for (auto& call : calls) {
    // An empty call must stay empty: once wrapped it would no longer compare equal to nullptr, and
    // Raise would keep it.
    if (!call) continue;
    // The weak pointer keeps a queued event from prolonging the ad's life, and the destroyed flag
    // covers an ad that the app destroyed but still holds.
    call = [weak = std::weak_ptr<Ad>(ad), call = std::move(call)] {
      const std::shared_ptr<Ad> alive = weak.lock();
      if (alive && !alive->IsDestroyed()) call();
    };
  }
  return calls;
}

// The paid event reaches the app only if its ad still lives when the event is delivered; one that does
// not is recorded as lost, so that only impressions the app received count as shown.
template <class Ad>
std::function<void()> PaidDelivery(ServiceHub& hub, const std::shared_ptr<Ad>& ad,
                                   std::function<void(const AdValue&)> handler, AdValue value,
                                   const char* format, std::string adUnitId) {
  // The result is never empty, even without a handler, so Raise keeps it and a loss is still
  // recorded. The hub is held by reference and must outlive the delivery; everything else is
  // copied or moved in.
  return [&hub, weak = std::weak_ptr<Ad>(ad), handler = std::move(handler), value, format,
          adUnitId = std::move(adUnitId)] {
    const std::shared_ptr<Ad> alive = weak.lock();
    if (alive && !alive->IsDestroyed()) {
      if (handler) handler(value);
      return;
    }
    hub.Record("admob", "paid-lost",
               {{"format", format},
                {"adUnitId", adUnitId},
                {"valueMicros", value.valueMicros},
                {"currencyCode", value.currencyCode}});
  };
}

}  // namespace

// ---- BannerView ----

BannerView::BannerView(AdMobSdk& sdk, std::string adUnitId, AdSize size, AdPosition position)
    : sdk_(sdk),
      adUnitId_(std::move(adUnitId)),
      size_(size),
      format_(size == AdSize::MediumRectangle() ? AdMobFormat::kSquareBanner : AdMobFormat::kBanner),
      position_(position) {}

void BannerView::LoadAd(const AdRequest& request) {
  if (destroyed_) return;
  // The old creative stops counting at once, so until the result arrives Show makes no impression
  // and Click does nothing. Visibility is left as it was.
  loaded_ = false;
  collapsible_ = false;
  // Each load takes a new number and its delayed step runs only if that number is still current.
  // If load 2 starts while load 1 is pending, load 1 finds 1 against 2 and returns before
  // DecideLoad: it stays counted as a request, with no fill, no failure and no random draw.
  const std::uint64_t generation = ++loadGeneration_;
  // Read now because the request is only borrowed for this call. The presence of the key is what
  // matters here, not its value.
  const bool askedCollapsible = request.extras.count("collapsible") > 0;
  sdk_.CountRequest(format_, adUnitId_);
  sdk_.hub_.Record(
      "admob", "load",
      {{"format", AdMobSdk::FormatName(format_)}, {"adUnitId", adUnitId_}, {"extras", request.extras}});
  const AdFormatProfile& profile = sdk_.FormatProfile(format_);
  // weak_from_this gives an empty pointer unless a shared_ptr owns the view, and the load would
  // then end without a result. CreateBannerView ensures that ownership.
  sdk_.hub_.After(profile.loadLatencySeconds, [weak = weak_from_this(), generation, askedCollapsible] {
    const std::shared_ptr<BannerView> self = weak.lock();
    if (!self || self->destroyed_ || generation != self->loadGeneration_) return;
    AdMobSdk& sdk = self->sdk_;
    if (std::optional<AdError> error = sdk.DecideLoad(self->format_, self->adUnitId_)) {
      // Handlers are bound when the result is known, so ones set while the load was pending
      // receive it.
      sdk.Raise(Guarded(self, {Bind(self->events_.onBannerAdLoadFailed, *error)}));
      return;
    }
    self->loaded_ = true;
    // Needs both the request's extra and the profile's consent; asking alone is not enough.
    self->collapsible_ = askedCollapsible && sdk.FormatProfile(self->format_).collapsible;
    // Raised before the impression so that the app hears of the load first. A hidden banner skips
    // the impression here and leaves it to Show.
    sdk.Raise(Guarded(self, {Bind(self->events_.onBannerAdLoaded)}));
    if (self->visible_) self->Impression();
  });
}

// Needs a view owned by a shared_ptr, since shared_from_this throws otherwise. The "paid" record
// is written at once, while the handlers run later through Raise.
void BannerView::Impression() {
  const AdValue value = sdk_.PaidValue(format_);
  sdk_.hub_.Record("admob", "paid",
                   {{"format", AdMobSdk::FormatName(format_)},
                    {"adUnitId", adUnitId_},
                    {"valueMicros", value.valueMicros},
                    {"currencyCode", value.currencyCode}});
  std::vector<std::function<void()>> calls =
      Guarded(shared_from_this(), {Bind(events_.onAdImpressionRecorded)});
  // Added after Guarded on purpose: PaidDelivery makes its own check, and a guard around it would
  // swallow the call that records a lost event.
  calls.push_back(PaidDelivery(sdk_.hub_, shared_from_this(), events_.onAdPaid, value,
                               AdMobSdk::FormatName(format_), adUnitId_));
  sdk_.Raise(std::move(calls));
}

// A new view starts out visible, so Show on it only writes a record and the impression comes from
// the load. Repeated calls on a visible banner add no impression either.
void BannerView::Show() {
  if (destroyed_) return;
  sdk_.hub_.Record("admob", "banner-show", {{"adUnitId", adUnitId_}});
  // A loaded banner that was hidden makes its impression when it first appears.
  if (!visible_.exchange(true) && loaded_) Impression();
}

// The creative stays loaded, so a later Show needs no new load.
void BannerView::Hide() {
  if (destroyed_) return;
  visible_ = false;
  sdk_.hub_.Record("admob", "banner-hide", {{"adUnitId", adUnitId_}});
}

void BannerView::SetPosition(AdPosition position) {
  if (destroyed_) return;
  position_ = position;
  sdk_.hub_.Record("admob", "banner-move", {{"adUnitId", adUnitId_}, {"position", PositionName(position)}});
}

void BannerView::Destroy() {
  // The exchange lets only the first call through, so a view is recorded as destroyed once.
  // Pending loads are not cancelled; they see the flag when they run and stop.
  if (destroyed_.exchange(true)) return;
  loaded_ = false;
  visible_ = false;
  sdk_.hub_.Record("admob", "banner-destroy",
                   {{"format", AdMobSdk::FormatName(format_)}, {"adUnitId", adUnitId_}});
}

void BannerView::Click() {
  if (destroyed_ || !loaded_ || !visible_) return;
  sdk_.hub_.Record("admob", "click", {{"format", AdMobSdk::FormatName(format_)}, {"adUnitId", adUnitId_}});
  // Both events go in one batch, which keeps clicked ahead of opened.
  sdk_.Raise(
      Guarded(shared_from_this(), {Bind(events_.onAdClicked), Bind(events_.onAdFullScreenContentOpened)}));
  // The landing page closes on its own timer: hiding the banner or starting a new load in the
  // meantime does not stop the closed event, but destroying the view does.
  sdk_.hub_.After(kLandingPageSeconds, [weak = weak_from_this()] {
    const std::shared_ptr<BannerView> self = weak.lock();
    if (self && !self->destroyed_)
      self->sdk_.Raise(Guarded(self, {Bind(self->events_.onAdFullScreenContentClosed)}));
  });
}

// ---- FullScreenAd ----

FullScreenAd::FullScreenAd(AdMobSdk& sdk, AdMobFormat format, std::string adUnitId)
    : sdk_(sdk), format_(format), adUnitId_(std::move(adUnitId)) {}

void FullScreenAd::Destroy() {
  if (destroyed_.exchange(true)) return;
  // Clearing this turns the pending display timer into a no-op, so a destroyed ad gets neither a
  // "closed" record nor a reward, and AdOnScreen no longer returns it.
  onScreen_ = false;
  sdk_.hub_.Record("admob", "destroy", {{"format", AdMobSdk::FormatName(format_)}, {"adUnitId", adUnitId_}});
}

void FullScreenAd::StartShow(std::function<void(const Reward&)> onUserEarnedReward) {
  if (destroyed_) return;
  const char* format = AdMobSdk::FormatName(format_);
  // Claims the ad's single show. The flag is never cleared, so CanShowAd stays false even if the
  // profile then makes the show fail. A repeated show reports code 1, a failure set by the profile
  // code 0.
  if (shown_.exchange(true)) {
    sdk_.hub_.Record("admob", "show-failed", {{"format", format}, {"adUnitId", adUnitId_}, {"code", 1}});
    sdk_.hub_.After(0, [weak = weak_from_this()] {
      const std::shared_ptr<FullScreenAd> self = weak.lock();
      if (!self || self->destroyed_) return;
      self->sdk_.Raise(Guarded(self, {Bind(self->events_.onAdFullScreenContentFailed,
                                           AdError{1, "The ad has already been shown."})}));
    });
    return;
  }
  // Set only after the claim, so a failed second show cannot replace the reward handler of the
  // first.
  onReward_ = std::move(onUserEarnedReward);
  sdk_.hub_.Record("admob", "show", {{"format", format}, {"adUnitId", adUnitId_}});
  sdk_.hub_.After(0, [weak = weak_from_this()] {
    const std::shared_ptr<FullScreenAd> self = weak.lock();
    if (!self || self->destroyed_) return;
    AdMobSdk& sdk = self->sdk_;
    const AdFormatProfile& profile = sdk.FormatProfile(self->format_);
    const char* name = AdMobSdk::FormatName(self->format_);
    // Such an ad never goes on screen, so it earns no paid value and starts no display timer.
    if (!profile.showError.empty()) {
      sdk.hub_.Record("admob", "show-failed", {{"format", name}, {"adUnitId", self->adUnitId_}, {"code", 0}});
      sdk.Raise(
          Guarded(self, {Bind(self->events_.onAdFullScreenContentFailed, AdError{0, profile.showError})}));
      return;
    }
    // Stored before onScreen_, so a thread that sees the ad on screen also sees its start time and
    // not the initial -1.
    self->shownAt_ = sdk.hub_.Now();
    self->onScreen_ = true;
    // Computed once so that the record and the paid event carry the same amount.
    const AdValue value = sdk.PaidValue(self->format_);
    sdk.hub_.Record("admob", "paid",
                    {{"format", name},
                     {"adUnitId", self->adUnitId_},
                     {"valueMicros", value.valueMicros},
                     {"currencyCode", value.currencyCode}});
    std::vector<std::function<void()>> calls = Guarded(
        self, {Bind(self->events_.onAdFullScreenContentOpened), Bind(self->events_.onAdImpressionRecorded)});
    calls.push_back(PaidDelivery(sdk.hub_, self, self->events_.onAdPaid, value, name, self->adUnitId_));
    sdk.Raise(std::move(calls));
    // A negative display time means no timer: the ad then stays up until Dismiss or Destroy.
    if (profile.displaySeconds >= 0) {
      sdk.hub_.After(profile.displaySeconds, [weak = self->weak_from_this()] {
        // The one place that passes true, so only a full display time can earn a reward. Dismiss
        // does not cancel the timer: with 30 seconds of display and a dismissal at 5, the call at
        // 30 finds the ad off screen and does nothing.
        if (const std::shared_ptr<FullScreenAd> ad = weak.lock()) ad->Finish(true);
      });
    }
  });
}

void FullScreenAd::Click() {
  if (destroyed_ || !onScreen_) return;
  sdk_.hub_.Record("admob", "click", {{"format", AdMobSdk::FormatName(format_)}, {"adUnitId", adUnitId_}});
  sdk_.Raise(Guarded(shared_from_this(), {Bind(events_.onAdClicked)}));
}

void FullScreenAd::Dismiss() {
  Finish(false);
}

void FullScreenAd::Finish(bool watched) {
  // Whichever of the timer and Dismiss comes first wins the exchange, so an ad closes once and
  // cannot grant its reward twice.
  if (destroyed_ || !onScreen_.exchange(false)) return;
  std::vector<std::function<void()>> calls;
  if (watched && format_ == AdMobFormat::kRewarded) {
    // The cast holds because LoadRewardedAd pairs kRewarded with the RewardedAd type. Building
    // another ad type with that format would make it undefined behaviour.
    const Reward reward = static_cast<const RewardedAd*>(this)->GetRewardItem();
    sdk_.hub_.Record("admob", "reward",
                     {{"adUnitId", adUnitId_}, {"type", reward.type}, {"amount", reward.amount}});
    // Queued ahead of the closed event so that the app learns of the reward first. If the ad is
    // destroyed before delivery both calls are dropped, though the "reward" record stays.
    calls.push_back(Bind(onReward_, reward));
  }
  sdk_.hub_.Record("admob", "closed", {{"format", AdMobSdk::FormatName(format_)}, {"adUnitId", adUnitId_}});
  calls.push_back(Bind(events_.onAdFullScreenContentClosed));
  sdk_.Raise(Guarded(shared_from_this(), std::move(calls)));
}

// Reads the profile on each call, so the item asked for before a show matches the one granted only
// while the profile is unchanged.
Reward RewardedAd::GetRewardItem() const {
  const AdMobProfile& profile = Sdk().hub_.Profile().admob;
  return {profile.rewardType, static_cast<double>(profile.rewardAmount)};
}

// ---- AdMobSdk ----

AdMobSdk::AdMobSdk(ServiceHub& hub) : hub_(hub), delivery_(hub), consent_(hub) {}

// Before completion callbacks collect in waiting_, and only the first call schedules Complete.
// Afterwards each callback is posted, so it does not run inside this call. An empty callback is
// accepted and still starts the SDK.
void AdMobSdk::Initialize(std::function<void()> onComplete) {
  if (completed_) {
    if (onComplete) hub_.PostToMainThread(std::move(onComplete));
    return;
  }
  if (onComplete) waiting_.push_back(std::move(onComplete));
  if (started_) return;
  started_ = true;
  hub_.Record("admob", "initialize");
  hub_.After(hub_.Profile().admob.initializeLatencySeconds, [this] { Complete(); });
}

std::string AdMobSdk::PlatformVersion() const {
  return "23.0.0";
}

void AdMobSdk::Complete() {
  // Set before the callbacks run, so an Initialize made from one of them is posted instead of
  // joining a list that nothing would run again.
  completed_ = true;
  hub_.Record("admob", "initialized");
  std::vector<std::function<void()>> waiting;
  // Empties the member before any callback runs, so the loop works on a list that callbacks cannot
  // change.
  waiting.swap(waiting_);
  for (const auto& onComplete : waiting) onComplete();
}

// Raise reads the flag for each batch, so a change affects later batches and leaves those already
// handed over on their old path.
void AdMobSdk::SetRaiseAdEventsOnMainThread(bool onMainThread) {
  eventsOnMainThread_ = onMainThread;
  hub_.Record("admob", "raise-events-on-main-thread", {{"value", onMainThread}});
}

void AdMobSdk::SetiOSAppPauseOnBackground(bool pause) {
  hub_.Record("admob", "ios-app-pause-on-background", {{"value", pause}});
}

void AdMobSdk::SetRequestConfiguration(const nlohmann::json& configuration) {
  hub_.Record("admob", "request-configuration", {{"configuration", configuration}});
}

// A 300 by 250 size makes a square banner with its own profile; every other size, the smart
// banner's -1 by -2 included, uses the banner profile.
std::shared_ptr<BannerView> AdMobSdk::CreateBannerView(std::string adUnitId, AdSize size,
                                                       AdPosition position) {
  auto view = std::make_shared<BannerView>(*this, std::move(adUnitId), size, position);
  // Expired entries are removed on each creation, which keeps the list from growing. The SDK holds
  // weak pointers only, so the caller's pointer is what keeps a view alive.
  std::erase_if(banners_, [](const std::weak_ptr<BannerView>& weak) { return weak.expired(); });
  banners_.push_back(view);
  hub_.Record("admob", "banner-create",
              {{"format", FormatName(view->format_)},
               {"adUnitId", view->GetAdUnitId()},
               {"width", size.width},
               {"height", size.height},
               {"position", PositionName(position)}});
  return view;
}

template <class Ad>
void AdMobSdk::LoadFullScreen(AdMobFormat format, std::string adUnitId, const AdRequest& request,
                              LoadCallback<Ad> onLoaded) {
  // Counting and recording come first because the ad unit id is moved into the delayed call below.
  CountRequest(format, adUnitId);
  hub_.Record("admob", "load",
              {{"format", FormatName(format)}, {"adUnitId", adUnitId}, {"extras", request.extras}});
  hub_.After(FormatProfile(format).loadLatencySeconds,
             [this, format, adUnitId = std::move(adUnitId), onLoaded = std::move(onLoaded)] {
               // No ad object exists until this point, so a pending load cannot be cancelled. The
               // callback gets either an ad and no error, or a null ad and an error.
               std::optional<AdError> error = DecideLoad(format, adUnitId);
               std::shared_ptr<Ad> ad;
               if (!error) {
                 ad = std::make_shared<Ad>(*this, format, adUnitId);
                 std::erase_if(fullScreenAds_, [](const auto& weak) { return weak.expired(); });
                 fullScreenAds_.push_back(ad);
               }
               // Called directly and not through Raise, so the event-thread setting has no effect
               // on it. The callback must keep the pointer: the SDK's list is weak, and an ad
               // nobody holds is freed when this step ends.
               if (onLoaded) onLoaded(std::move(ad), std::move(error));
             });
}

void AdMobSdk::LoadInterstitialAd(std::string adUnitId, const AdRequest& request,
                                  LoadCallback<InterstitialAd> onLoaded) {
  LoadFullScreen<InterstitialAd>(AdMobFormat::kInterstitial, std::move(adUnitId), request,
                                 std::move(onLoaded));
}

void AdMobSdk::LoadRewardedAd(std::string adUnitId, const AdRequest& request,
                              LoadCallback<RewardedAd> onLoaded) {
  LoadFullScreen<RewardedAd>(AdMobFormat::kRewarded, std::move(adUnitId), request, std::move(onLoaded));
}

void AdMobSdk::LoadAppOpenAd(std::string adUnitId, const AdRequest& request,
                             LoadCallback<AppOpenAd> onLoaded) {
  LoadFullScreen<AppOpenAd>(AdMobFormat::kAppOpen, std::move(adUnitId), request, std::move(onLoaded));
}

void AdMobSdk::OpenAdInspector(std::function<void(std::optional<AdError>)> onClosed) {
  // The figures are those at opening time, while the profile's error is read later, when the
  // inspector reports back.
  hub_.Record("admob", "ad-inspector", InspectorDump());
  hub_.After(0, [this, onClosed = std::move(onClosed)] {
    const std::string& error = hub_.Profile().admob.inspectorError;
    if (!onClosed) return;
    if (error.empty()) {
      onClosed(std::nullopt);
    } else {
      onClosed(AdError{0, error});
    }
  });
}

std::vector<std::shared_ptr<BannerView>> AdMobSdk::BannerViews() const {
  std::vector<std::shared_ptr<BannerView>> live;
  for (const std::weak_ptr<BannerView>& weak : banners_) {
    // A destroyed view that the app still holds has not expired, so the flag is checked as well.
    if (std::shared_ptr<BannerView> view = weak.lock(); view && !view->IsDestroyed()) live.push_back(view);
  }
  return live;
}

// If several ads are on screen, the one that loaded first is returned. Destroy clears the
// on-screen flag, so destroyed ads need no check of their own.
std::shared_ptr<FullScreenAd> AdMobSdk::AdOnScreen() const {
  for (const std::weak_ptr<FullScreenAd>& weak : fullScreenAds_) {
    if (std::shared_ptr<FullScreenAd> ad = weak.lock(); ad && ad->IsOnScreen()) return ad;
  }
  return nullptr;
}

// Units come out sorted by id, as the map keeps them. Requests can exceed fills plus failures: two
// quick loads of one banner end as 2 requests and 1 result, since the first was superseded.
nlohmann::json AdMobSdk::InspectorDump() const {
  nlohmann::json units = nlohmann::json::array();
  for (const auto& [adUnitId, stats] : units_) {
    nlohmann::json unit = {{"adUnitId", adUnitId},
                           {"format", FormatName(stats.format)},
                           {"network", FormatProfile(stats.format).networkName},
                           {"requests", stats.requests},
                           {"fills", stats.fills},
                           {"failures", stats.failures},
                           {"lastResult", stats.lastResult}};
    unit["lastError"] = stats.lastError ? nlohmann::json{{"code", stats.lastError->code},
                                                         {"message", stats.lastError->message}}
                                        : nlohmann::json(nullptr);
    units.push_back(std::move(unit));
  }
  return {{"initialized", completed_}, {"adUnits", std::move(units)}};
}

const char* AdMobSdk::FormatName(AdMobFormat format) {
  switch (format) {
    case AdMobFormat::kBanner:
      return "banner";
    case AdMobFormat::kSquareBanner:
      return "square-banner";
    case AdMobFormat::kInterstitial:
      return "interstitial";
    case AdMobFormat::kRewarded:
      return "rewarded";
    case AdMobFormat::kAppOpen:
      return "app-open";
  }
  return "banner";
}

// Looks in the hub's profile on each call, so a fill rate changed while a load is pending applies
// to that load.
const AdFormatProfile& AdMobSdk::FormatProfile(AdMobFormat format) const {
  const AdMobProfile& profile = hub_.Profile().admob;
  switch (format) {
    case AdMobFormat::kBanner:
      return profile.banner;
    case AdMobFormat::kSquareBanner:
      return profile.squareBanner;
    case AdMobFormat::kInterstitial:
      return profile.interstitial;
    case AdMobFormat::kRewarded:
      return profile.rewarded;
    case AdMobFormat::kAppOpen:
      return profile.appOpen;
  }
  return profile.banner;
}

// Figures are kept per ad unit id, and a new id gets its entry here. An id used with two formats
// shares one entry showing the latest format. The last error stays until a load fills.
void AdMobSdk::CountRequest(AdMobFormat format, const std::string& adUnitId) {
  UnitStats& stats = units_[adUnitId];
  stats.format = format;
  ++stats.requests;
  stats.lastResult = "pending";
}

std::optional<AdError> AdMobSdk::DecideLoad(AdMobFormat format, const std::string& adUnitId) {
  const AdFormatProfile& profile = FormatProfile(format);
  // Always one draw per load, so a profile change in one format leaves the others' sequence alone.
  const double draw = static_cast<double>(hub_.Random()() >> 11) * 0x1.0p-53;
  UnitStats& stats = units_[adUnitId];
  stats.format = format;
  // With a 64-bit random source the draw lies in [0, 1), so a rate of 1 always fills and 0 never
  // does. At a rate of 0.25 a draw of 0.2 fills and a draw of exactly 0.25 fails.
  if (draw < profile.fillRate) {
    ++stats.fills;
    stats.lastResult = "filled";
    stats.lastError.reset();
    hub_.Record("admob", "loaded",
                {{"format", FormatName(format)}, {"adUnitId", adUnitId}, {"network", profile.networkName}});
    return std::nullopt;
  }
  AdError error{profile.noFillErrorCode, profile.noFillErrorMessage};
  ++stats.failures;
  stats.lastResult = "failed";
  stats.lastError = error;
  hub_.Record("admob", "load-failed",
              {{"format", FormatName(format)},
               {"adUnitId", adUnitId},
               {"code", error.code},
               {"message", error.message}});
  return error;
}

AdValue AdMobSdk::PaidValue(AdMobFormat format) const {
  AdValue value;
  // One unit of currency is a million micros, so 0.0025 becomes 2500. Rounding instead of
  // truncating keeps a product that lands just below a whole number from losing a micro.
  value.valueMicros = std::llround(FormatProfile(format).revenueUsd * 1e6);
  value.currencyCode = hub_.Profile().admob.currencyCode;
  value.precision = Precision(hub_.Profile().admob.precision);
  return value;
}

void AdMobSdk::Raise(std::vector<std::function<void()>> calls) {
  // Removes the events without a handler, so a batch nobody listens to costs no delivery.
  std::erase(calls, nullptr);
  if (calls.empty()) return;
  if (eventsOnMainThread_) {
    // Like the real SDK's marshalling: a later frame pass, never inside the call that caused the event.
    hub_.After(0, [calls = std::move(calls)] {
      for (const auto& call : calls) call();
    });
    return;
  }
  // The batch is handed over whole, which keeps the events of one step together and in order.
  delivery_.Deliver(std::move(calls));
}

// ---- AppStateEventNotifier ----

AppStateEventNotifier::AppStateEventNotifier(engine::World& world)
    : world_(world), state_(world.ApplicationPaused() ? AppState::Background : AppState::Foreground) {}

void AppStateEventNotifier::OnApplicationPause(bool paused) {
  const AppState state = paused ? AppState::Background : AppState::Foreground;
  // Only changes are reported: a second pause in a row ends here, as does a pause in a run that
  // began paused.
  if (state == state_) return;
  // Updated before the handlers run, so a nested call with the same state is ignored.
  state_ = state;
  world_.GetSystem<ServiceHub>().Record("admob", "app-state",
                                        {{"state", paused ? "background" : "foreground"}});
  appStateChanged_.Raise(state);
}

}  // namespace lancer::services
