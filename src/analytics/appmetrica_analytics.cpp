/*
 * Reports ad revenue and custom events to the AppMetrica service of the given world. Both revenue
 * paths fill the same AppMetricaAdRevenue record, one from AdMob's micros and one from MAX's ad
 * info, so the two networks arrive in one currency and with one set of ad types. Custom events and
 * the remote settings share one text builder, whose content lasts only until the next build.
 */
#include "analytics/appmetrica_analytics.h"

#include "platform/engine/world.h"
#include "platform/services/service_hub.h"

namespace lancer::analytics {
namespace {

services::AppMetricaService& AppMetrica(engine::World& world) {
  return world.GetSystem<services::ServiceHub>().AppMetrica();
}

// Placement names are ours and ASCII; other bytes pass unchanged.
std::string AsciiLower(std::string_view text) {
  // Changes a copy without consulting the locale: "Main_Menu" becomes "main_menu".
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

}  // namespace

const char* AppmetricaAnalytics::Name(AnalyticsType type) {
  switch (type) {
    case AnalyticsType::Extras:
      return "Extras";
    case AnalyticsType::GameData:
      return "GameData";
    case AnalyticsType::Monetization:
      return "Monetization";
  }
  // Reached only by a value that is none of the enumerators.
  return "";
}

void AppmetricaAnalytics::ReportRevenue_Admob(engine::World& world, const services::AdValue* admobAd,
                                              AdFormat format, std::string_view adUnit,
                                              std::string_view PlacementName) {
  if (!admobAd) return;
  services::AppMetricaAdRevenue revenue;
  // 2,500 micros give 0.0025. A float holds whole numbers exactly only up to 16,777,216, so larger
  // micro amounts may be rounded before the division.
  revenue.adRevenue = static_cast<float>(admobAd->valueMicros) / 1000000.0f;
  revenue.currency = "USD";
  revenue.adType = GetAdType(format);
  revenue.adNetwork = "Admob_Native";
  revenue.adUnitId = std::string(adUnit);
  revenue.adPlacementName = AsciiLower(PlacementName);
  AppMetrica(world).ReportAdRevenue(revenue);
}

void AppmetricaAnalytics::ReportRevenue_Applovin(engine::World& world, const services::AdInfo* maxAd,
                                                 AdFormat format, std::string_view PlacementName) {
  if (!maxAd) return;
  services::AppMetricaAdRevenue revenue;
  // Taken over without scaling, unlike the AdMob value, which comes in micros.
  revenue.adRevenue = maxAd->revenue;
  revenue.currency = "USD";
  revenue.adType = GetAdType(format);
  revenue.adNetwork = maxAd->networkName;
  revenue.adUnitId = maxAd->adUnitIdentifier;
  revenue.adPlacementName = AsciiLower(PlacementName);
  AppMetrica(world).ReportAdRevenue(revenue);
}

services::AppMetricaAdType AppmetricaAnalytics::GetAdType(AdFormat format) {
  using services::AppMetricaAdType;
  // There is no default case, so a compiler can warn when a new format is missing here; a value
  // outside the enumerators ends up as kOther.
  switch (format) {
    case AdFormat::Banner:
      return AppMetricaAdType::kBanner;
    case AdFormat::MREC:
      return AppMetricaAdType::kMrec;
    case AdFormat::Interstitial:
      return AppMetricaAdType::kInterstitial;
    case AdFormat::Rewarded:
      return AppMetricaAdType::kRewarded;
    case AdFormat::NativeAd:
      return AppMetricaAdType::kNative;
    case AdFormat::AppOpen:
      break;
  }
  return AppMetricaAdType::kOther;
}

bool AppmetricaAnalytics::isValidPlacementName(AdFormat format) {
  return format == AdFormat::Interstitial || format == AdFormat::Rewarded;
}

void AppmetricaAnalytics::ReportCustomEvent(engine::World& world, AnalyticsType type, Texts data) {
  if (data.empty()) return;
  AppMetrica(world).ReportEvent(Name(type), GetJsonFromParams(data));
}

void AppmetricaAnalytics::ReportAdsRemoteConfig(engine::World& world, std::string_view adsJson) {
  // Uses the same builder as GetJsonFromParams, so `adsJson` must not be a view of that function's
  // result: clearing would destroy it before it is copied.
  stringBuilder.clear();
  stringBuilder += "{\"RemoteSettingsJson\":";
  // Not quoted or escaped, so it has to be one complete JSON value: {"a":1} gives
  // {"RemoteSettingsJson":{"a":1}}.
  stringBuilder += adsJson;
  stringBuilder += '}';
  AppMetrica(world).ReportEvent(Name(AnalyticsType::Monetization), stringBuilder);
}

const std::string& AppmetricaAnalytics::GetJsonFromParams(Texts data) {
  BuildJsonFromParams(stringBuilder, data);
  return stringBuilder;
}

}  // namespace lancer::analytics
