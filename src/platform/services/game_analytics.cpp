/*
 * Turns each analytics call into a structured record on the hub and plays back remote-config
 * updates taken from the hub's profile. Initialize schedules those updates; each one passes
 * through Apply, which merges it into values_, records it and then raises the subscribers' event,
 * so a handler that reads a value back sees the new one. The event methods use none of that state
 * and are recorded even before Initialize. Enumerators become text through the GAName overloads,
 * whose tables have to follow the enums in the header.
 */
#include "platform/services/game_analytics.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/admob_sdk.h"
#include "platform/services/service_hub.h"

namespace lancer::services {

const char* GAName(GAProgressionStatus status) {
  // Indexed by the enumerator's number, so the names must stand in the enum's order: Complete is 1
  // and gives "Complete". A new enumerator needs its name here at the same position, or the index
  // runs past the table.
  static constexpr const char* kNames[] = {"Start", "Complete", "Fail"};
  return kNames[static_cast<int>(status)];
}

const char* GAName(GAResourceFlowType flow) {
  return flow == GAResourceFlowType::Source ? "Source" : "Sink";
}

const char* GAName(GAAdAction action) {
  static constexpr const char* kNames[] = {"Clicked",        "Show",    "FailedShow",
                                           "RewardReceived", "Request", "Loaded"};
  return kNames[static_cast<int>(action)];
}

const char* GAName(GAAdType type) {
  static constexpr const char* kNames[] = {"Video",        "RewardedVideo", "Playable",
                                           "Interstitial", "OfferWall",     "Banner"};
  return kNames[static_cast<int>(type)];
}

const char* GAName(GAErrorSeverity severity) {
  static constexpr const char* kNames[] = {"Debug", "Info", "Warning", "Error", "Critical"};
  return kNames[static_cast<int>(severity)];
}

void GameAnalyticsService::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  hub_.Record("gameanalytics", "initialize");
  const GameAnalyticsProfile& profile = hub_.Profile().gameAnalytics;
  // A negative time means the configs never become ready. The updates below are scheduled all the
  // same, so handlers can be raised while IsRemoteConfigsReady() is still false.
  if (profile.readyAfterSeconds >= 0) {
    // The callback reads the profile again when it runs, whereas the updates below copy their
    // values now. Both capture this, so the service must still exist when they fire.
    hub_.After(profile.readyAfterSeconds, [this] {
      ready_ = true;
      Apply(hub_.Profile().gameAnalytics.values);
    });
  }
  for (const GameAnalyticsUpdate& update : profile.updates) {
    hub_.After(update.atSeconds, [this, values = update.values] { Apply(values); });
  }
}

std::string GameAnalyticsService::GetRemoteConfigsValueAsString(std::string_view key,
                                                                std::string_view fallback) const {
  // The map is keyed by std::string, hence the temporary. The fallback stands in only for a
  // missing key; a key that holds an empty text returns that empty text.
  auto found = values_.find(std::string(key));
  return found != values_.end() ? found->second : std::string(fallback);
}

int GameAnalyticsService::SubscribeRemoteConfigsUpdated(std::function<void()> handler) {
  return remoteConfigsUpdated_.Subscribe(std::move(handler));
}

void GameAnalyticsService::UnsubscribeRemoteConfigsUpdated(int id) {
  remoteConfigsUpdated_.Unsubscribe(id);
}

void GameAnalyticsService::Apply(const std::map<std::string, std::string>& values) {
  // Merges and never removes: {a: 1, b: 2} followed by {b: 3} leaves {a: 1, b: 3}. The record
  // below carries only the values of this update, not the merged map.
  for (const auto& [key, text] : values) values_[key] = text;
  hub_.Record("gameanalytics", "remote-configs-updated", {{"ready", ready_}, {"values", values}});
  remoteConfigsUpdated_.Raise();
}

void GameAnalyticsService::NewDesignEvent(std::string_view eventId, std::optional<float> value) {
  nlohmann::json fields = {{"eventId", eventId}};
  // Left out when no value was given, so a record tells an explicit 0 from none.
  if (value) fields["value"] = *value;
  hub_.Record("gameanalytics", "design-event", std::move(fields));
}

void GameAnalyticsService::NewProgressionEvent(GAProgressionStatus status, std::string_view progression01) {
  hub_.Record("gameanalytics", "progression-event",
              {{"status", GAName(status)}, {"progression01", progression01}});
}

void GameAnalyticsService::NewProgressionEvent(GAProgressionStatus status, std::string_view progression01,
                                               int score) {
  hub_.Record("gameanalytics", "progression-event",
              {{"status", GAName(status)}, {"progression01", progression01}, {"score", score}});
}

// The type of the third argument picks the overload: an int is recorded as "score", a text as
// "progression02".
void GameAnalyticsService::NewProgressionEvent(GAProgressionStatus status, std::string_view progression01,
                                               std::string_view progression02) {
  hub_.Record(
      "gameanalytics", "progression-event",
      {{"status", GAName(status)}, {"progression01", progression01}, {"progression02", progression02}});
}

void GameAnalyticsService::NewResourceEvent(GAResourceFlowType flowType, std::string_view currency,
                                            float amount, std::string_view itemType,
                                            std::string_view itemId) {
  hub_.Record("gameanalytics", "resource-event",
              {{"flowType", GAName(flowType)},
               {"currency", currency},
               {"amount", amount},
               {"itemType", itemType},
               {"itemId", itemId}});
}

void GameAnalyticsService::NewBusinessEvent(std::string_view currency, int amount, std::string_view itemType,
                                            std::string_view itemId, std::string_view cartType) {
  hub_.Record("gameanalytics", "business-event",
              {{"currency", currency},
               {"amount", amount},
               {"itemType", itemType},
               {"itemId", itemId},
               {"cartType", cartType}});
}

void GameAnalyticsService::NewAdEvent(GAAdAction adAction, GAAdType adType, std::string_view adSdkName,
                                      std::string_view adPlacement) {
  hub_.Record("gameanalytics", "ad-event",
              {{"adAction", GAName(adAction)},
               {"adType", GAName(adType)},
               {"adSdkName", adSdkName},
               {"adPlacement", adPlacement}});
}

void GameAnalyticsService::NewErrorEvent(GAErrorSeverity severity, std::string_view message) {
  hub_.Record("gameanalytics", "error-event", {{"severity", GAName(severity)}, {"message", message}});
}

void GameAnalyticsService::SubscribeAdMobImpressions(std::string_view adUnitId, const BannerView& ad) {
  // Only the medium rectangle counts as a square banner; every other size is reported as a plain
  // banner.
  const AdMobFormat format =
      ad.Size() == AdSize::MediumRectangle() ? AdMobFormat::kSquareBanner : AdMobFormat::kBanner;
  hub_.Record("gameanalytics", "admob-impressions",
              {{"adUnitId", adUnitId}, {"format", AdMobSdk::FormatName(format)}});
}

void GameAnalyticsService::SubscribeAdMobImpressions(std::string_view adUnitId, const FullScreenAd& ad) {
  hub_.Record("gameanalytics", "admob-impressions",
              {{"adUnitId", adUnitId}, {"format", AdMobSdk::FormatName(ad.Format())}});
}

void GameAnalyticsService::SubscribeMaxImpressions() {
  hub_.Record("gameanalytics", "max-impressions");
}

}  // namespace lancer::services
