#pragma once
// AppMetrica revenue sink: ad revenue of both ad networks, and custom events with nested JSON.

#include <initializer_list>
#include <string>
#include <string_view>

#include "analytics/analytics_text.h"
#include "platform/services/ad_revenue_data.h"
#include "platform/services/appmetrica.h"

namespace lancer::engine {
class World;
}

namespace lancer::analytics {

/// The event names of AppmetricaAnalytics' custom events.
enum class AnalyticsType { Extras = 0, GameData = 1, Monetization = 2 };

/// Class-wide operations only. Main thread only (its own shared text builder, as AppMatricaEvents).
class AppmetricaAnalytics {
 public:
  AppmetricaAnalytics() = delete;

  enum class AdFormat { Banner = 0, MREC = 1, Interstitial = 2, Rewarded = 3, AppOpen = 4, NativeAd = 5 };

  static const char* Name(AnalyticsType type);

  /// One ad revenue in USD: micros converted to float and divided by 1,000,000 in float precision, network
  /// "Admob_Native", the placement name lower-cased. Nothing when `admobAd` is null.
  static void ReportRevenue_Admob(engine::World& world, const services::AdValue* admobAd, AdFormat format,
                                  std::string_view adUnit, std::string_view PlacementName);
  /// One ad revenue in USD from MAX's ad info, the placement name lower-cased. Nothing when `maxAd` is null.
  static void ReportRevenue_Applovin(engine::World& world, const services::AdInfo* maxAd, AdFormat format,
                                     std::string_view PlacementName);
  /// App-open ads have no AppMetrica type of their own: they go as "other".
  static services::AppMetricaAdType GetAdType(AdFormat format);
  /// True for interstitial and rewarded.
  static bool isValidPlacementName(AdFormat format);
  /// With texts: the event named after `type` with their nested JSON; no flush. Without: nothing.
  static void ReportCustomEvent(engine::World& world, AnalyticsType type, Texts data);
  static void ReportCustomEvent(engine::World& world, AnalyticsType type,
                                std::initializer_list<std::string_view> data) {
    ReportCustomEvent(world, type, Texts(data.begin(), data.size()));
  }
  /// The event "Monetization" with {"RemoteSettingsJson": adsJson}, `adsJson` inserted as it is (it is JSON).
  static void ReportAdsRemoteConfig(engine::World& world, std::string_view adsJson);

  /// The nested JSON of `data` (see BuildJsonFromParams), valid until the next build.
  static const std::string& GetJsonFromParams(Texts data);

 private:
  static inline std::string stringBuilder;
};

}  // namespace lancer::analytics
