#pragma once
// Simulation of GameAnalytics: remote configs and events (design, progression, resource, business, ad,
// error). Every event is recorded as service "gameanalytics".

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/event.h"

namespace lancer::services {

class ServiceHub;
class BannerView;
class FullScreenAd;

enum class GAProgressionStatus { Start, Complete, Fail };
enum class GAResourceFlowType { Source, Sink };
enum class GAAdAction { Clicked, Show, FailedShow, RewardReceived, Request, Loaded };
enum class GAAdType { Video, RewardedVideo, Playable, Interstitial, OfferWall, Banner };
enum class GAErrorSeverity { Debug, Info, Warning, Error, Critical };

/// The enumerators' names as written above ("Start", "Sink", "FailedShow", "RewardedVideo", ...).
const char* GAName(GAProgressionStatus status);
const char* GAName(GAResourceFlowType flow);
const char* GAName(GAAdAction action);
const char* GAName(GAAdType type);
const char* GAName(GAErrorSeverity severity);

/// Main thread only; updates are announced on the main thread, at the profile's times after Initialize.
class GameAnalyticsService {
 public:
  explicit GameAnalyticsService(ServiceHub& hub) : hub_(hub) {}

  /// Starts the SDK once; later calls do nothing.
  void Initialize();
  bool IsInitialized() const { return initialized_; }
  bool IsRemoteConfigsReady() const { return ready_; }
  std::string GetRemoteConfigsValueAsString(std::string_view key, std::string_view fallback = "") const;

  int SubscribeRemoteConfigsUpdated(std::function<void()> handler);
  void UnsubscribeRemoteConfigsUpdated(int id);

  // Events. Ids are sent as given (colons separate the levels of a design id). Records:
  // "design-event" {eventId[, value]}, "progression-event" {status, progression01[, progression02]
  // [, score]}, "resource-event" {flowType, currency, amount, itemType, itemId}, "business-event"
  // {currency, amount, itemType, itemId, cartType}, "ad-event" {adAction, adType, adSdkName, adPlacement},
  // "error-event" {severity, message}.
  void NewDesignEvent(std::string_view eventId, std::optional<float> value = std::nullopt);
  void NewProgressionEvent(GAProgressionStatus status, std::string_view progression01);
  void NewProgressionEvent(GAProgressionStatus status, std::string_view progression01, int score);
  void NewProgressionEvent(GAProgressionStatus status, std::string_view progression01,
                           std::string_view progression02);
  void NewResourceEvent(GAResourceFlowType flowType, std::string_view currency, float amount,
                        std::string_view itemType, std::string_view itemId);
  /// `amount` in the currency's smallest unit (cents for real money).
  void NewBusinessEvent(std::string_view currency, int amount, std::string_view itemType,
                        std::string_view itemId, std::string_view cartType);
  void NewAdEvent(GAAdAction adAction, GAAdType adType, std::string_view adSdkName,
                  std::string_view adPlacement);
  void NewErrorEvent(GAErrorSeverity severity, std::string_view message);

  // Impression-level ad revenue, which the GameAnalytics SDK then reports by itself. Records:
  // "admob-impressions" {adUnitId, format} per registered AdMob ad, "max-impressions" per subscription.
  /// Registers an AdMob ad under the ad unit id it was requested with.
  void SubscribeAdMobImpressions(std::string_view adUnitId, const BannerView& ad);
  void SubscribeAdMobImpressions(std::string_view adUnitId, const FullScreenAd& ad);
  /// Subscribes to MAX's impression data.
  void SubscribeMaxImpressions();

 private:
  void Apply(const std::map<std::string, std::string>& values);

  ServiceHub& hub_;
  bool initialized_ = false;
  bool ready_ = false;
  std::map<std::string, std::string> values_;
  engine::Event<> remoteConfigsUpdated_;
};

}  // namespace lancer::services
