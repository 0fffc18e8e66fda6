/*
 * Simulates a mediation SDK: start-up, ad views that load and refresh by themselves, and
 * full-screen ads that are loaded and shown on request. Every ad unit id has one entry in units_,
 * guarded by mutex_. A load runs from StartLoadLocked through a hub timer to ResolveLoad; a
 * full-screen show runs from ShowAd through ResolveShow to Finish. Timers carry the unit's
 * generation and give up when it no longer matches. Ad handlers are copied and queued as calls
 * under the lock, then passed to Raise after it is released.
 */
#include "platform/services/max_sdk.h"

#include <vector>

#include "platform/services/admob_sdk.h"
#include "platform/services/consent_sdk.h"
#include "platform/services/service_hub.h"

namespace lancer::services {
namespace {

// These formats start loading in CreateAdView and refresh on a timer; the others wait for LoadAd
// and ShowAd.
bool IsAdViewFormat(MaxAdFormat format) {
  return format == MaxAdFormat::kBanner || format == MaxAdFormat::kMRec;
}

}  // namespace

std::string MaxErrorCodeName(MaxErrorCode code) {
  switch (code) {
    case MaxErrorCode::kUnspecified:
      return "Unspecified";
    case MaxErrorCode::kNoFill:
      return "NoFill";
    case MaxErrorCode::kAdLoadFailed:
      return "AdLoadFailed";
    case MaxErrorCode::kAdDisplayFailed:
      return "AdDisplayFailed";
    case MaxErrorCode::kNetworkError:
      return "NetworkError";
    case MaxErrorCode::kNetworkTimeout:
      return "NetworkTimeout";
    case MaxErrorCode::kNoNetwork:
      return "NoNetwork";
    case MaxErrorCode::kFullscreenAdAlreadyShowing:
      return "FullscreenAdAlreadyShowing";
    case MaxErrorCode::kFullscreenAdNotReady:
      return "FullscreenAdNotReady";
  }
  // Reached by codes that have no enumerator, which can happen because ResolveLoad casts a plain
  // number from the profile. They are printed as that number.
  return std::to_string(static_cast<int>(code));
}

// Takes the consent object from the hub's AdMob service, so the hub must already be able to hand
// that service out when this constructor runs.
MaxSdk::MaxSdk(ServiceHub& hub) : hub_(hub), consent_(hub.AdMob().Consent()), delivery_(hub) {}

void MaxSdk::SetSdkKey(std::string sdkKey) {
  std::lock_guard lock(mutex_);
  sdkKey_ = std::move(sdkKey);
  // The key is a secret of the build: the trace says only that one was set.
  hub_.Record("max", "set-sdk-key", {{"length", sdkKey_.size()}});
}

void MaxSdk::InitializeSdk() {
  std::lock_guard lock(mutex_);
  // started_ marks the request and initialized_ the finished start-up. A second call during the
  // latency therefore stops here instead of scheduling a second announcement.
  if (started_) return;
  started_ = true;
  hub_.Record("max", "initialize", {{"sdkKeySet", !sdkKey_.empty()}});
  // Waits on the hub's timer first and only then moves to a worker, so the initialized handlers
  // run on a worker thread. The start-up goes ahead whether or not a key was set.
  hub_.After(hub_.Profile().max.initializeLatencySeconds,
             [this] { hub_.RunOnWorker([this] { RaiseInitialized(); }); });
}

int MaxSdk::SubscribeSdkInitialized(std::function<void()> handler) {
  std::lock_guard lock(mutex_);
  // Both kinds of subscription draw ids from this one counter, so an id belongs to just one table,
  // and passing it to the other unsubscribe method removes nothing.
  const int id = nextSubscription_++;
  subscribers_.emplace(id, std::move(handler));
  return id;
}

void MaxSdk::UnsubscribeSdkInitialized(int id) {
  std::lock_guard lock(mutex_);
  subscribers_.erase(id);
}

void MaxSdk::RaiseInitialized() {
  std::vector<std::function<void()>> handlers;
  {
    // Sets the flag and copies the handlers in one locked step. A handler can then already read a
    // successful configuration, and one that unsubscribes itself does not disturb the loop. A
    // handler removed after the copy is still called this once; one added after it is not called.
    std::lock_guard lock(mutex_);
    initialized_ = true;
    for (const auto& entry : subscribers_) handlers.push_back(entry.second);
  }
  hub_.Record("max", "initialized");
  // Called outside the lock so that a handler may call back into the SDK.
  for (const auto& handler : handlers) {
    if (handler) handler();
  }
}

void MaxSdk::SetVerboseLogging(bool enabled) {
  std::lock_guard lock(mutex_);
  verbose_ = enabled;
  hub_.Record("max", "verbose-logging", {{"value", enabled}});
}

void MaxSdk::SetTestDeviceAdvertisingIdentifiers(std::vector<std::string> identifiers) {
  // Only the number of identifiers is recorded; nothing is stored, and later loads do not depend
  // on it.
  hub_.Record("max", "test-devices", {{"count", identifiers.size()}});
}

void MaxSdk::SetHasUserConsent(bool consent) {
  std::lock_guard lock(mutex_);
  hasUserConsent_ = consent;
  hub_.Record("max", "has-user-consent", {{"value", consent}});
}

std::optional<bool> MaxSdk::HasUserConsent() const {
  std::lock_guard lock(mutex_);
  // An empty result means that no answer was given, which differs from false; the debugger dump
  // keeps the difference by writing null.
  return hasUserConsent_;
}

MaxSdkConfiguration MaxSdk::GetSdkConfiguration() const {
  MaxSdkConfiguration configuration;
  // Before start-up finishes the caller gets a default configuration, without the geography.
  // initialized_ is atomic, so this needs no lock and can be called from an initialized handler.
  if (!initialized_) return configuration;
  configuration.isSuccessfullyInitialized = true;
  configuration.consentFlowUserGeography =
      hub_.Profile().consent.gdprRegion ? ConsentFlowUserGeography::kGdpr : ConsentFlowUserGeography::kOther;
  return configuration;
}

std::optional<bool> MaxSdk::GetPurposeConsentStatus(int purpose) const {
  // Reads the consent object shared with AdMob. The flag from SetHasUserConsent plays no part
  // here.
  return consent_.PurposeConsent(purpose);
}

int MaxSdk::SubscribeAdEvents(MaxAdFormat format, MaxAdEvents events) {
  std::lock_guard lock(mutex_);
  const int id = nextSubscription_++;
  adSubscribers_.emplace(id, std::make_pair(format, std::move(events)));
  return id;
}

void MaxSdk::UnsubscribeAdEvents(int id) {
  std::lock_guard lock(mutex_);
  adSubscribers_.erase(id);
}

// The caller must hold mutex_. Returns copies, so the calls built from them stay valid if a
// subscriber leaves before they are delivered.
std::vector<MaxAdEvents> MaxSdk::HandlersLocked(MaxAdFormat format) const {
  std::vector<MaxAdEvents> handlers;
  for (const auto& [id, entry] : adSubscribers_) {
    if (entry.first == format) handlers.push_back(entry.second);
  }
  return handlers;
}

// ---- Ad views ----

void MaxSdk::CreateAdView(MaxAdFormat format, const std::string& adUnitId, MaxAdViewPosition position) {
  std::lock_guard lock(mutex_);
  Unit& unit = units_[adUnitId];
  // Cuts off timers left from an earlier view under the same id: a load scheduled at generation 1
  // finds 2 when it resolves and returns. The request, fill and failure counters are kept and go
  // on counting across views.
  ++unit.generation;
  unit.format = format;
  unit.adView = true;
  unit.position = position;
  // A new view starts hidden, yet its first load begins at once below. If ShowAdView comes before
  // the fill, the revenue is paid by ResolveLoad instead.
  unit.visible = false;
  unit.ready = false;
  unit.loading = false;
  unit.extras.clear();
  hub_.Record(
      "max", "ad-view-create",
      {{"format", FormatName(format)}, {"adUnitId", adUnitId}, {"position", static_cast<int>(position)}});
  StartLoadLocked(adUnitId, unit);
}

void MaxSdk::ShowAdView(const std::string& adUnitId) {
  std::vector<Call> calls;
  {
    std::lock_guard lock(mutex_);
    auto found = units_.find(adUnitId);
    if (found == units_.end() || !found->second.adView) return;
    Unit& unit = found->second;
    unit.visible = true;
    hub_.Record("max", "ad-view-show", {{"format", FormatName(unit.format)}, {"adUnitId", adUnitId}});
    // Each creative pays once, when it is both loaded and visible. Show, hide and show again with
    // the same creative gives one revenue event; a later fill clears the flag and can pay again.
    if (unit.ready && !unit.paidForCreative) {
      unit.paidForCreative = true;
      const AdInfo info = Info(adUnitId, unit);
      hub_.Record("max", "revenue",
                  {{"format", info.adFormat}, {"adUnitId", adUnitId}, {"revenue", info.revenue}});
      for (const MaxAdEvents& events : HandlersLocked(unit.format)) {
        if (events.onAdRevenuePaid)
          calls.push_back([handler = events.onAdRevenuePaid, adUnitId, info] { handler(adUnitId, info); });
      }
    }
  }
  Raise(std::move(calls));
}

void MaxSdk::HideAdView(const std::string& adUnitId) {
  std::lock_guard lock(mutex_);
  auto found = units_.find(adUnitId);
  if (found == units_.end() || !found->second.adView) return;
  // Hiding only clears the flag. The creative stays ready and the refresh timer goes on, so a
  // hidden view still makes requests and can fill without paying.
  found->second.visible = false;
  hub_.Record("max", "ad-view-hide", {{"format", FormatName(found->second.format)}, {"adUnitId", adUnitId}});
}

void MaxSdk::UpdateAdViewPosition(const std::string& adUnitId, MaxAdViewPosition position) {
  std::lock_guard lock(mutex_);
  auto found = units_.find(adUnitId);
  if (found == units_.end() || !found->second.adView) return;
  found->second.position = position;
  hub_.Record("max", "ad-view-move", {{"adUnitId", adUnitId}, {"position", static_cast<int>(position)}});
}

void MaxSdk::SetAdViewExtraParameter(const std::string& adUnitId, const std::string& key,
                                     const std::string& value) {
  std::lock_guard lock(mutex_);
  auto found = units_.find(adUnitId);
  if (found == units_.end() || !found->second.adView) return;
  found->second.extras[key] = value;
  hub_.Record("max", "ad-view-extra", {{"adUnitId", adUnitId}, {"key", key}, {"value", value}});
}

void MaxSdk::DestroyAdView(const std::string& adUnitId) {
  std::lock_guard lock(mutex_);
  auto found = units_.find(adUnitId);
  if (found == units_.end() || !found->second.adView) return;
  Unit& unit = found->second;
  // Makes the pending load and refresh of this view give up when they fire. The entry stays in
  // units_ so that its counters still appear in the debugger dump; with adView false, the other
  // ad-view methods treat the id as unknown.
  ++unit.generation;
  unit.adView = false;
  unit.visible = false;
  unit.ready = false;
  unit.loading = false;
  hub_.Record("max", "ad-view-destroy", {{"adUnitId", adUnitId}});
}

std::optional<MaxAdViewState> MaxSdk::AdView(const std::string& adUnitId) const {
  std::lock_guard lock(mutex_);
  auto found = units_.find(adUnitId);
  if (found == units_.end() || !found->second.adView) return std::nullopt;
  const Unit& unit = found->second;
  return MaxAdViewState{unit.format, unit.position, unit.visible, unit.ready, unit.extras};
}

std::vector<std::string> MaxSdk::AdViewUnitIds() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> ids;
  for (const auto& [adUnitId, unit] : units_) {
    if (unit.adView) ids.push_back(adUnitId);
  }
  return ids;
}

std::optional<MaxScreenAd> MaxSdk::AdOnScreen() const {
  std::lock_guard lock(mutex_);
  for (const auto& [adUnitId, unit] : units_) {
    // Both tests are needed: ShowAd claims the screen through onScreen, but shownAt gets its time
    // only in ResolveShow, and Finish sets it back to -1. An ad view never sets onScreen, so it is
    // not reported here.
    if (unit.onScreen && unit.shownAt >= 0)
      return MaxScreenAd{adUnitId, unit.format, unit.placement, unit.shownAt};
  }
  return std::nullopt;
}

// ---- Loads ----

void MaxSdk::LoadAd(MaxAdFormat format, const std::string& adUnitId) {
  if (IsAdViewFormat(format)) return;  // ad views load by themselves
  std::lock_guard lock(mutex_);
  Unit& unit = units_[adUnitId];
  unit.format = format;
  // One load at a time and one ad in stock per unit. ShowAd clears ready, so the next ad may be
  // requested while the current one is still on screen.
  if (unit.loading || unit.ready) {
    hub_.Record("max", "load-ignored", {{"format", FormatName(format)}, {"adUnitId", adUnitId}});
    return;
  }
  StartLoadLocked(adUnitId, unit);
}

// The caller must hold mutex_. Leaves ready alone, so an ad view keeps its present creative while
// a refresh is under way.
void MaxSdk::StartLoadLocked(const std::string& adUnitId, Unit& unit, bool refresh) {
  unit.loading = true;
  ++unit.requests;
  unit.lastResult = "pending";
  nlohmann::json fields = {{"format", FormatName(unit.format)}, {"adUnitId", adUnitId}};
  if (refresh) fields["refresh"] = true;
  hub_.Record("max", "load", std::move(fields));
  // The generation is captured by value now, so ResolveLoad can compare the one the load started
  // with against the unit's current one.
  hub_.After(FormatProfile(unit.format).loadLatencySeconds,
             [this, adUnitId, generation = unit.generation] { ResolveLoad(adUnitId, generation); });
}

void MaxSdk::ResolveLoad(const std::string& adUnitId, std::uint64_t generation) {
  std::vector<Call> calls;
  {
    std::lock_guard lock(mutex_);
    auto found = units_.find(adUnitId);
    // Drops a load whose view was destroyed or created anew in the meantime. This comes before the
    // random draw, so a dropped load does not shift the results of later ones.
    if (found == units_.end() || found->second.generation != generation || !found->second.loading) return;
    Unit& unit = found->second;
    const AdFormatProfile& profile = FormatProfile(unit.format);
    // One draw per load, on the main thread, so a seed repeats the run.
    const double draw = static_cast<double>(hub_.Random()() >> 11) * 0x1.0p-53;
    unit.loading = false;
    const std::vector<MaxAdEvents> handlers = HandlersLocked(unit.format);
    // Shifting a 64-bit number right by 11 leaves 53 bits, which a double holds exactly, and
    // scaling by 2^-53 puts the draw in [0, 1). A fill rate of 1 therefore always fills and 0
    // never does; with 0.25, a draw of 0.2 fills and one of 0.25 fails.
    if (draw < profile.fillRate) {
      unit.ready = true;
      // A new creative has not earned anything yet, even when the one it replaces was already
      // paid.
      unit.paidForCreative = false;
      ++unit.fills;
      unit.lastResult = "filled";
      unit.lastError.reset();
      const AdInfo info = Info(adUnitId, unit);
      hub_.Record("max", "loaded",
                  {{"format", info.adFormat}, {"adUnitId", adUnitId}, {"network", info.networkName}});
      for (const MaxAdEvents& events : handlers) {
        if (events.onAdLoaded)
          calls.push_back([handler = events.onAdLoaded, adUnitId, info] { handler(adUnitId, info); });
      }
      // A view that is already visible shows the new creative straight away, so it pays here; a
      // hidden one waits for ShowAdView. All loaded calls are queued before the revenue calls.
      if (unit.adView && unit.visible) {
        unit.paidForCreative = true;
        hub_.Record("max", "revenue",
                    {{"format", info.adFormat}, {"adUnitId", adUnitId}, {"revenue", info.revenue}});
        for (const MaxAdEvents& events : handlers) {
          if (events.onAdRevenuePaid)
            calls.push_back([handler = events.onAdRevenuePaid, adUnitId, info] { handler(adUnitId, info); });
        }
      }
    } else {
      // The profile holds the code as a plain number, so it need not match a named enumerator.
      const MaxErrorInfo error{static_cast<MaxErrorCode>(profile.noFillErrorCode),
                               profile.noFillErrorMessage};
      ++unit.failures;
      unit.lastResult = "failed";
      unit.lastError = error;
      // An ad view keeps showing its last creative when a refresh fails; a full-screen unit has none.
      if (!unit.adView) unit.ready = false;
      hub_.Record("max", "load-failed",
                  {{"format", FormatName(unit.format)},
                   {"adUnitId", adUnitId},
                   {"code", MaxErrorCodeName(error.code)},
                   {"message", error.message}});
      for (const MaxAdEvents& events : handlers) {
        if (events.onAdLoadFailed)
          calls.push_back([handler = events.onAdLoadFailed, adUnitId, error] { handler(adUnitId, error); });
      }
    }
    // Runs after a fill and a failure alike, so a failed view tries again. The wait starts when
    // the load resolves: with a refresh of 10 seconds and a latency of 0.5, loads begin 10.5
    // seconds apart. Zero or less turns refreshing off.
    if (unit.adView && profile.refreshSeconds > 0) {
      hub_.After(profile.refreshSeconds, [this, adUnitId, generation] {
        std::lock_guard relock(mutex_);
        auto again = units_.find(adUnitId);
        // The view may have been destroyed or recreated during the wait, and a load already
        // running must not be doubled.
        if (again == units_.end() || again->second.generation != generation || again->second.loading) return;
        StartLoadLocked(adUnitId, again->second, true);
      });
    }
  }
  Raise(std::move(calls));
}

bool MaxSdk::IsAdReady(const std::string& adUnitId) const {
  std::lock_guard lock(mutex_);
  auto found = units_.find(adUnitId);
  // False for ad views even when they hold a creative, since ShowAd cannot show them.
  return found != units_.end() && !found->second.adView && found->second.ready;
}

// ---- Shows ----

void MaxSdk::ShowAd(const std::string& adUnitId, const std::string& placement) {
  std::vector<Call> calls;
  {
    std::lock_guard lock(mutex_);
    auto found = units_.find(adUnitId);
    if (found == units_.end() || found->second.adView) return;
    Unit& unit = found->second;
    bool anotherOnScreen = false;
    // Looks at every unit, this one included: it may have loaded its next ad while the current one
    // is still up.
    for (const auto& [id, other] : units_) anotherOnScreen = anotherOnScreen || other.onScreen;
    // When both reasons apply, "not ready" is the one reported. A show refused because of another
    // ad leaves ready set, so the loaded ad can still be shown later.
    if (!unit.ready || anotherOnScreen) {
      const MaxErrorInfo error =
          !unit.ready
              ? MaxErrorInfo{MaxErrorCode::kFullscreenAdNotReady, "Ad not ready"}
              : MaxErrorInfo{MaxErrorCode::kFullscreenAdAlreadyShowing, "Another fullscreen ad is showing"};
      hub_.Record("max", "display-failed",
                  {{"format", FormatName(unit.format)},
                   {"adUnitId", adUnitId},
                   {"code", MaxErrorCodeName(error.code)}});
      const AdInfo info = Info(adUnitId, unit);
      for (const MaxAdEvents& events : HandlersLocked(unit.format)) {
        if (events.onAdDisplayFailed)
          calls.push_back([handler = events.onAdDisplayFailed, adUnitId, error, info] {
            handler(adUnitId, error, info);
          });
      }
    } else {
      // On screen from now, so a second show before the ad appears fails too.
      unit.ready = false;
      unit.onScreen = true;
      unit.placement = placement;
      hub_.Record("max", "show",
                  {{"format", FormatName(unit.format)}, {"adUnitId", adUnitId}, {"placement", placement}});
      // The outcome is settled in a separate callback, which takes mutex_ itself. ShowAd raises an
      // event of its own only when it refuses the show.
      hub_.After(0, [this, adUnitId, generation = unit.generation] { ResolveShow(adUnitId, generation); });
    }
  }
  Raise(std::move(calls));
}

void MaxSdk::ResolveShow(const std::string& adUnitId, std::uint64_t generation) {
  std::vector<Call> calls;
  {
    std::lock_guard lock(mutex_);
    auto found = units_.find(adUnitId);
    if (found == units_.end() || found->second.generation != generation || !found->second.onScreen) return;
    Unit& unit = found->second;
    const AdFormatProfile& profile = FormatProfile(unit.format);
    const AdInfo info = Info(adUnitId, unit);
    const std::vector<MaxAdEvents> handlers = HandlersLocked(unit.format);
    // A non-empty text in the profile makes every show of this format fail. The screen is freed,
    // but ready was cleared by ShowAd, so the ad is used up and the unit needs a new LoadAd. No
    // revenue is recorded.
    if (!profile.showError.empty()) {
      unit.onScreen = false;
      const MaxErrorInfo error{MaxErrorCode::kAdDisplayFailed, profile.showError};
      hub_.Record(
          "max", "display-failed",
          {{"format", info.adFormat}, {"adUnitId", adUnitId}, {"code", MaxErrorCodeName(error.code)}});
      for (const MaxAdEvents& events : handlers) {
        if (events.onAdDisplayFailed)
          calls.push_back([handler = events.onAdDisplayFailed, adUnitId, error, info] {
            handler(adUnitId, error, info);
          });
      }
    } else {
      unit.shownAt = hub_.Now();
      hub_.Record("max", "displayed", {{"format", info.adFormat}, {"adUnitId", adUnitId}});
      hub_.Record("max", "revenue",
                  {{"format", info.adFormat}, {"adUnitId", adUnitId}, {"revenue", info.revenue}});
      for (const MaxAdEvents& events : handlers) {
        if (events.onAdDisplayed)
          calls.push_back([handler = events.onAdDisplayed, adUnitId, info] { handler(adUnitId, info); });
      }
      for (const MaxAdEvents& events : handlers) {
        if (events.onAdRevenuePaid)
          calls.push_back([handler = events.onAdRevenuePaid, adUnitId, info] { handler(adUnitId, info); });
      }
      // A negative duration schedules no end: the ad then stays up until Dismiss is called. Zero
      // still goes through the timer.
      if (profile.displaySeconds >= 0) {
        hub_.After(profile.displaySeconds,
                   [this, adUnitId, generation] { Finish(adUnitId, generation, true); });
      }
    }
  }
  Raise(std::move(calls));
}

void MaxSdk::Finish(const std::string& adUnitId, std::uint64_t generation, bool watched) {
  std::vector<Call> calls;
  {
    std::lock_guard lock(mutex_);
    auto found = units_.find(adUnitId);
    // Nothing to end if the ad has already left the screen, so the hidden event is not raised a
    // second time for it.
    if (found == units_.end() || found->second.generation != generation || !found->second.onScreen) return;
    Unit& unit = found->second;
    unit.onScreen = false;
    unit.shownAt = -1;
    const AdInfo info = Info(adUnitId, unit);
    const std::vector<MaxAdEvents> handlers = HandlersLocked(unit.format);
    // Only a rewarded ad that ran its full time pays a reward; Dismiss passes false for watched.
    // The reward calls are queued before the hidden ones, so a handler knows of the reward by the
    // time the ad closes.
    if (watched && unit.format == MaxAdFormat::kRewarded) {
      const MaxReward reward{hub_.Profile().max.rewardLabel, hub_.Profile().max.rewardAmount};
      hub_.Record("max", "reward",
                  {{"adUnitId", adUnitId}, {"label", reward.label}, {"amount", reward.amount}});
      for (const MaxAdEvents& events : handlers) {
        if (events.onAdReceivedReward)
          calls.push_back([handler = events.onAdReceivedReward, adUnitId, reward, info] {
            handler(adUnitId, reward, info);
          });
      }
    }
    hub_.Record("max", "hidden", {{"format", info.adFormat}, {"adUnitId", adUnitId}});
    for (const MaxAdEvents& events : handlers) {
      if (events.onAdHidden)
        calls.push_back([handler = events.onAdHidden, adUnitId, info] { handler(adUnitId, info); });
    }
  }
  Raise(std::move(calls));
}

void MaxSdk::Dismiss(const std::string& adUnitId) {
  std::uint64_t generation = 0;
  {
    std::lock_guard lock(mutex_);
    auto found = units_.find(adUnitId);
    if (found == units_.end()) return;
    generation = found->second.generation;
  }
  // Called after the lock above is released, because Finish takes mutex_ itself and checks again
  // that the ad is on screen. The generation read above lets it match the unit's present state.
  Finish(adUnitId, generation, false);
}

void MaxSdk::Click(const std::string& adUnitId) {
  std::vector<Call> calls;
  {
    std::lock_guard lock(mutex_);
    auto found = units_.find(adUnitId);
    if (found == units_.end()) return;
    const Unit& unit = found->second;
    // An ad view can be clicked only while it is visible and holds a creative. A full-screen ad
    // counts from the moment ShowAd claims the screen. Other clicks are ignored without a record.
    const bool onScreen = unit.adView ? unit.visible && unit.ready : unit.onScreen;
    if (!onScreen) return;
    const AdInfo info = Info(adUnitId, unit);
    hub_.Record("max", "click", {{"format", info.adFormat}, {"adUnitId", adUnitId}});
    for (const MaxAdEvents& events : HandlersLocked(unit.format)) {
      if (events.onAdClicked)
        calls.push_back([handler = events.onAdClicked, adUnitId, info] { handler(adUnitId, info); });
    }
  }
  Raise(std::move(calls));
}

// ---- Debugger and helpers ----

void MaxSdk::ShowMediationDebugger() {
  // The dump takes and releases mutex_ itself, so this method must not hold it around the call.
  hub_.Record("max", "mediation-debugger", MediationDebuggerDump());
}

nlohmann::json MaxSdk::MediationDebuggerDump() const {
  std::lock_guard lock(mutex_);
  nlohmann::json units = nlohmann::json::array();
  for (const auto& [adUnitId, unit] : units_) {
    nlohmann::json entry = {{"adUnitId", adUnitId},
                            {"format", FormatName(unit.format)},
                            {"network", FormatProfile(unit.format).networkName},
                            {"requests", unit.requests},
                            {"fills", unit.fills},
                            {"failures", unit.failures},
                            {"lastResult", unit.lastResult},
                            {"ready", unit.ready}};
    // Both branches have to be json values for the conditional to compile. ResolveLoad clears the
    // error on a fill, so null means no failure since the last fill.
    entry["lastError"] = unit.lastError ? nlohmann::json{{"code", MaxErrorCodeName(unit.lastError->code)},
                                                         {"message", unit.lastError->message}}
                                        : nlohmann::json(nullptr);
    units.push_back(std::move(entry));
  }
  nlohmann::json consent = hasUserConsent_ ? nlohmann::json(*hasUserConsent_) : nlohmann::json(nullptr);
  // Reports whether a key is set, never the key itself. The atomic is read with load() to give
  // json a plain bool.
  return {{"initialized", initialized_.load()},
          {"sdkKeySet", !sdkKey_.empty()},
          {"hasUserConsent", consent},
          {"adUnits", std::move(units)}};
}

const char* MaxSdk::FormatName(MaxAdFormat format) {
  switch (format) {
    case MaxAdFormat::kBanner:
      return "BANNER";
    case MaxAdFormat::kMRec:
      return "MREC";
    case MaxAdFormat::kInterstitial:
      return "INTER";
    case MaxAdFormat::kRewarded:
      return "REWARDED";
    case MaxAdFormat::kAppOpen:
      return "APPOPEN";
  }
  // A value outside the enum is treated as a banner, and FormatProfile below falls back the same
  // way, so name and settings agree.
  return "BANNER";
}

// Returns a reference into the hub's profile, not a copy, so callers use it at once and do not
// store it.
const AdFormatProfile& MaxSdk::FormatProfile(MaxAdFormat format) const {
  const MaxProfile& profile = hub_.Profile().max;
  switch (format) {
    case MaxAdFormat::kBanner:
      return profile.banner;
    case MaxAdFormat::kMRec:
      return profile.mrec;
    case MaxAdFormat::kInterstitial:
      return profile.interstitial;
    case MaxAdFormat::kRewarded:
      return profile.rewarded;
    case MaxAdFormat::kAppOpen:
      return profile.appOpen;
  }
  return profile.banner;
}

// Builds a self-contained copy, so queued calls can carry it after the lock is gone and the unit
// has changed. Network and revenue come from the format's profile, so units of one format report
// the same amounts; only the id and the placement differ.
AdInfo MaxSdk::Info(const std::string& adUnitId, const Unit& unit) const {
  const AdFormatProfile& profile = FormatProfile(unit.format);
  AdInfo info;
  info.adUnitIdentifier = adUnitId;
  info.adFormat = FormatName(unit.format);
  info.networkName = profile.networkName;
  info.networkPlacement = adUnitId;
  info.placement = unit.placement;
  info.revenue = profile.revenueUsd;
  info.revenuePrecision = "exact";
  return info;
}

// Must be called after mutex_ is released, as the queued handlers may call back into this class.
// An empty list is passed on as well.
void MaxSdk::Raise(std::vector<Call> calls) {
  delivery_.Deliver(std::move(calls));
}

}  // namespace lancer::services
