#pragma once
// What differs between the AdMob formats, as one table: the test unit, the GameAnalytics type and
// placement, the log texts of the ad events, and how a paid event is reported. Only the AdMob controller
// reads it.

#include <string>

#include "ads/networks/ad_network_settings.h"
#include "ads/networks/google_admob_controller.h"
#include "ads/placements/remote_values.h"
#include "analytics/app_matrica_events.h"
#include "analytics/appmetrica_analytics.h"
#include "platform/services/admob_sdk.h"
#include "platform/services/game_analytics.h"

namespace lancer::ads {

/// One format's row.
struct AdmobFormatInfo {
  /// AdMob's published sample unit (a setting), which serves test ads to any app; used in test mode.
  std::string AdNetworkSettings::Admob::*sampleId;
  services::GAAdType gaType;
  /// GameAnalytics placement; null: the format sends no GameAnalytics ad events.
  const char* gaPlacement;
  // Log texts. Banners log their loads here; the full-screen loads log their own results.
  const char* loaded;
  const char* loadFailed;  // + the error's message
  const char* impression;
  const char* clicked;
  const char* opened;
  const char* closed;
  const char* failed;  // full-screen shows; + the error's message
  const char* paid;    // {0}: currency code, {1}: value in micros
  // Revenue reports of a paid event.
  const char* adjustFormat;
  analytics::AppMatricaEvents::AdFormat appMatricaFormat;
  bool reportsAppMetricaRevenue;
  analytics::AppmetricaAnalytics::AdFormat appMetricaFormat;
  std::string GoogleAdMobController::*configuredId;
  std::string RemoteValues::*placementName;
};

/// The row of `format`. Any thread (constant data).
inline const AdmobFormatInfo& AdmobFormatInfoOf(services::AdMobFormat format) {
  using Matrica = analytics::AppMatricaEvents::AdFormat;
  using Metrica = analytics::AppmetricaAnalytics::AdFormat;
  using services::GAAdType;
  static const AdmobFormatInfo kFormats[] = {
      {.sampleId = &AdNetworkSettings::Admob::testBannerId,
       .gaType = GAAdType::Banner,
       .gaPlacement = "Banner",
       .loaded = "Admob Banner ad loaded.",
       .loadFailed = "Admob Banner ad failed to load with error: ",
       .impression = "Admob Banner ad recorded an impression.",
       .clicked = "Admob Banner ad recorded a click.",
       .opened = "Admob Banner ad opening.",
       .closed = "Admob Banner ad closed.",
       .failed = "",
       .paid = "Banner view paid {0} {1}.",
       .adjustFormat = "Native",
       .appMatricaFormat = Matrica::Admob_Banner,
       .reportsAppMetricaRevenue = true,
       .appMetricaFormat = Metrica::Banner,
       .configuredId = &GoogleAdMobController::Admob_Banner_Id,
       .placementName = &RemoteValues::Banner_PlacementName},
      {.sampleId = &AdNetworkSettings::Admob::testBannerId,
       .gaType = GAAdType::Banner,
       .gaPlacement = "SquareBanner",
       .loaded = "Admob Square Banner ad loaded.",
       .loadFailed = "Admob Square Banner ad failed to load with error: ",
       .impression = "Admob Square Banner ad recorded an impression.",
       .clicked = "Admob Square Banner ad recorded a click.",
       .opened = "Admob Square Banner ad opening.",
       .closed = "Admob Square Banner ad closed.",
       .failed = "",
       .paid = "Square Banner view paid {0} {1}.",
       .adjustFormat = "Native",
       .appMatricaFormat = Matrica::Admob_SquareBanner,
       .reportsAppMetricaRevenue = true,
       .appMetricaFormat = Metrica::MREC,
       .configuredId = &GoogleAdMobController::Admob_SquareBanner_Id,
       .placementName = &RemoteValues::SquareBanner_PlacementName},
      {.sampleId = &AdNetworkSettings::Admob::testInterstitialId,
       .gaType = GAAdType::Interstitial,
       .gaPlacement = "Interstitial",
       .loaded = "",
       .loadFailed = "",
       .impression = "Admob Interstitial ad recorded an impression.",
       .clicked = "Admob Interstitial ad recorded a click.",
       .opened = "Admob Interstitial ad opening.",
       .closed = "Admob Interstitial ad closed.",
       .failed = "Interstitial ad failed to show with error: ",
       .paid = "Interstitial ad received a paid event. (currency: {0}, value: {1}",
       .adjustFormat = "Interstitial",
       .appMatricaFormat = Matrica::Admob_Interstitial,
       .reportsAppMetricaRevenue = true,
       .appMetricaFormat = Metrica::Interstitial,
       .configuredId = &GoogleAdMobController::Admob_Interstitial_Id,
       .placementName = &RemoteValues::Intersitital_PlacementName},
      {.sampleId = &AdNetworkSettings::Admob::testRewardedId,
       .gaType = GAAdType::RewardedVideo,
       .gaPlacement = "Rewarded",
       .loaded = "",
       .loadFailed = "",
       .impression = "Admob Reward ad recorded an impression.",
       .clicked = "Admob Reward ad opening.",
       .opened = "Admob Reward ad opening.",
       .closed = "Admob Reward ad closed.",
       .failed = "Rewarded ad failed to show with error: ",
       .paid = "Rewarded ad paid {0} {1}.",
       .adjustFormat = "Rewarded Ad",
       .appMatricaFormat = Matrica::Admob_Rewarded,
       .reportsAppMetricaRevenue = true,
       .appMetricaFormat = Metrica::Rewarded,
       .configuredId = &GoogleAdMobController::Admob_Rewarded_Id,
       .placementName = &RemoteValues::Rewarded_PlacementName},
      {.sampleId = &AdNetworkSettings::Admob::testAppOpenId,
       .gaType = GAAdType::Interstitial,
       .gaPlacement = nullptr,
       .loaded = "",
       .loadFailed = "",
       .impression = "Admob App Open ad recorded an impression.",
       .clicked = "App open ad recorded a click.",
       .opened = "Admob App Open ad opened.",
       .closed = "Admob App Open ad Closed.",
       .failed = "Admob App Open ad failed to present with error: ",
       .paid = "App open ad received a paid event. (currency: {0}, value: {1}",
       .adjustFormat = "App Open",
       .appMatricaFormat = Matrica::AppOpen,
       .reportsAppMetricaRevenue = false,
       .appMetricaFormat = Metrica::AppOpen,
       .configuredId = &GoogleAdMobController::Admob_AppOpen_Id,
       .placementName = &RemoteValues::AppOpen_PlacementName},
  };
  return kFormats[static_cast<int>(format)];
}

}  // namespace lancer::ads
