/*
 * Reports ad revenue from AdMob and MAX to Adjust, along with the consent flags for Google's DMA
 * options. Each revenue method fills a fresh record and sends it at once. The consent method also
 * keeps its two flags in the handler's fields.
 */
#include "analytics/adjust_handler.h"

#include <string>

#include "platform/engine/world.h"
#include "platform/services/adjust.h"
#include "platform/services/service_hub.h"

namespace lancer::analytics {
namespace {

services::AdjustService& Adjust(engine::World& world) {
  return world.GetSystem<services::ServiceHub>().Adjust();
}

}  // namespace

// Clears the shared slot first, so the claim does not meet an earlier holder.
void AdjustHandler::Awake() {
  Instance.Clear();
  Instance.Claim(*this);
}

void AdjustHandler::SendAdmobRevEvent(const services::AdValue& impressionData, std::string_view adUnit) {
  services::AdjustAdRevenue revenue;
  revenue.source = "admob_sdk";
  // The value arrives in millionths of a currency unit: 2500000 becomes 2.5.
  revenue.SetRevenue(static_cast<float>(impressionData.valueMicros) / 1000000.0f, "USD");
  revenue.adRevenueNetwork = "Admob_Native";
  revenue.adRevenueUnit = std::string(adUnit);
  Adjust(GetWorld()).TrackAdRevenue(revenue);
}

void AdjustHandler::SendMaxRevEvent(std::string_view /*adUnitId*/, const services::AdInfo& impressionData) {
  services::AdjustAdRevenue revenue;
  revenue.source = "applovin_max_sdk";
  revenue.SetRevenue(impressionData.revenue, "USD");
  revenue.adRevenueNetwork = impressionData.networkName;
  // Joins format and unit, as in "BANNER_unit1"; both also travel separately as partner
  // parameters.
  revenue.adRevenueUnit = impressionData.adFormat + "_" + impressionData.adUnitIdentifier;
  revenue.AddPartnerParameter("ad_format", impressionData.adFormat);
  revenue.AddPartnerParameter("ad_unit_id", impressionData.adUnitIdentifier);
  Adjust(GetWorld()).TrackAdRevenue(revenue);
}

void AdjustHandler::AdjustUpdateOption(std::string_view isEurArea, char isAdsPersonalized,
                                       char isAdUserData) {
  // Only the character '1' counts as consent; anything else, including a numeric 1, is stored and
  // sent as 0.
  AdUserData = isAdUserData == '1' ? 1 : 0;
  AdsPersonalized = isAdsPersonalized == '1' ? 1 : 0;
  services::AdjustThirdPartySharing sharing;
  sharing.AddGranularOption("google_dma", "eea", std::string(isEurArea));
  sharing.AddGranularOption("google_dma", "ad_personalization", std::to_string(AdsPersonalized));
  sharing.AddGranularOption("google_dma", "ad_user_data", std::to_string(AdUserData));
  Adjust(GetWorld()).TrackThirdPartySharing(sharing);
}

}  // namespace lancer::analytics
