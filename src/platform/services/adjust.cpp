/*
 * Turns each ad revenue or sharing report into one "adjust" record and hands it to the hub at
 * once, keeping no state between calls. Absent optionals become JSON null, so a record has the
 * same fields whatever the caller filled in.
 */
#include "platform/services/adjust.h"

#include <nlohmann/json.hpp>

#include "platform/services/service_hub.h"

namespace lancer::services {
namespace {

// A set but empty string stays an empty string; only an unset optional becomes null.
nlohmann::json OrNull(const std::optional<std::string>& value) {
  return value ? nlohmann::json(*value) : nlohmann::json();
}

}  // namespace

void AdjustService::TrackAdRevenue(const AdjustAdRevenue& revenue) {
  // Starts as an array because a default json is null: with no parameters the record then holds []
  // instead of null.
  nlohmann::json parameters = nlohmann::json::array();
  for (const auto& [key, value] : revenue.partnerParameters)
    parameters.push_back({{"key", key}, {"value", value}});
  hub_.Record("adjust", "ad-revenue",
              {{"source", revenue.source},
               {"revenue", revenue.revenue ? nlohmann::json(*revenue.revenue) : nlohmann::json()},
               {"currency", revenue.currency},
               {"network", OrNull(revenue.adRevenueNetwork)},
               {"unit", OrNull(revenue.adRevenueUnit)},
               {"placement", OrNull(revenue.adRevenuePlacement)},
               {"partnerParameters", std::move(parameters)}});
}

void AdjustService::TrackThirdPartySharing(const AdjustThirdPartySharing& sharing) {
  nlohmann::json options = nlohmann::json::array();
  for (const AdjustThirdPartySharing::Option& option : sharing.granularOptions) {
    options.push_back({{"partner", option.partner}, {"key", option.key}, {"value", option.value}});
  }
  hub_.Record("adjust", "third-party-sharing",
              {{"enabled", sharing.enabled ? nlohmann::json(*sharing.enabled) : nlohmann::json()},
               {"granularOptions", std::move(options)}});
}

}  // namespace lancer::services
